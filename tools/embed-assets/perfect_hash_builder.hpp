// Placing keys into a perfect-hash map: a hash key, one displacement pair per bucket, and the
// slot of every key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "perfect_hash.hpp"

namespace zolan::embed {

struct PerfectHashLayout {
    std::uint64_t hash_key = 0;
    std::vector<DisplacementPair> displacements;  // ceil(keys / 5) pairs
    std::vector<std::size_t> key_at_slot;         // the index of the key that lands in each slot
};

inline constexpr std::size_t keys_per_bucket = 5;

// Searches the displacement pairs, trying further hash keys when a bucket finds no pair (as
// happens when two keys hash alike). The keys must be distinct.
std::expected<PerfectHashLayout, std::string> build_perfect_hash(
    std::span<const std::string_view> keys);

}  // namespace zolan::embed
