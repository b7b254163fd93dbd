#include "perfect_hash_builder.hpp"

#include <algorithm>
#include <numeric>
#include <optional>

namespace zolan::embed {
namespace {

// A fixed sequence of candidate hash keys, so that the same files give the same table.
std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr int hash_key_attempts = 64;

std::optional<PerfectHashLayout> place(std::span<const std::string_view> keys,
                                       std::uint64_t hash_key) {
    const auto n = static_cast<std::uint32_t>(keys.size());
    const std::size_t bucket_count = (keys.size() + keys_per_bucket - 1) / keys_per_bucket;
    std::vector<HashParts> parts(keys.size());
    std::vector<std::vector<std::size_t>> buckets(bucket_count);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        parts[i] = hash_parts(keys[i], hash_key);
        buckets[parts[i].g % bucket_count].push_back(i);
    }
    // Fullest buckets first, while most slots are still free.
    std::vector<std::size_t> order(bucket_count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return buckets[a].size() > buckets[b].size();
    });

    constexpr std::size_t free_slot = static_cast<std::size_t>(-1);
    PerfectHashLayout layout{hash_key, std::vector<DisplacementPair>(bucket_count, {0, 0}),
                             std::vector<std::size_t>(keys.size(), free_slot)};
    std::vector<std::uint32_t> tried_at(keys.size(), 0);  // marks the slots of the current try
    std::uint32_t attempt = 0;
    std::vector<std::uint32_t> slots;
    for (std::size_t bucket : order) {
        const auto& members = buckets[bucket];
        if (members.empty()) break;  // sorted: the rest are empty too
        bool placed = false;
        for (std::uint32_t d1 = 0; d1 < n && !placed; ++d1) {
            for (std::uint32_t d2 = 0; d2 < n && !placed; ++d2) {
                ++attempt;
                slots.clear();
                for (std::size_t key : members) {
                    std::uint32_t slot = slot_of(parts[key], {d1, d2}, n);
                    if (layout.key_at_slot[slot] != free_slot || tried_at[slot] == attempt) break;
                    tried_at[slot] = attempt;
                    slots.push_back(slot);
                }
                if (slots.size() != members.size()) continue;
                for (std::size_t i = 0; i < members.size(); ++i)
                    layout.key_at_slot[slots[i]] = members[i];
                layout.displacements[bucket] = {d1, d2};
                placed = true;
            }
        }
        if (!placed) return std::nullopt;
    }
    return layout;
}

}  // namespace

std::expected<PerfectHashLayout, std::string> build_perfect_hash(
    std::span<const std::string_view> keys) {
    std::uint64_t seed = 0;
    std::uint64_t hash_key = splitmix64(seed);
    if (keys.empty()) return PerfectHashLayout{hash_key, {}, {}};
    if (keys.size() > 0xFFFFFFFFu) return std::unexpected("too many files for one table");
    for (int attempt = 0; attempt < hash_key_attempts; ++attempt, hash_key = splitmix64(seed))
        if (auto layout = place(keys, hash_key)) return std::move(*layout);
    return std::unexpected("no perfect-hash layout found for the file names; are two the same?");
}

}  // namespace zolan::embed
