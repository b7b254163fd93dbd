// A perfect-hash map over constant data: one displacement pair per bucket, entries in slot order.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "siphash.hpp"

namespace zolan {

struct DisplacementPair {
    std::uint32_t d1;
    std::uint32_t d2;
};

struct HashParts {
    std::uint32_t g, f1, f2;
};

inline HashParts hash_parts(std::string_view key, std::uint64_t hash_key) {
    auto h = siphash::hash13(key.data(), key.size(), hash_key);
    return {static_cast<std::uint32_t>(h.first >> 32), static_cast<std::uint32_t>(h.first),
            static_cast<std::uint32_t>(h.second)};
}

inline std::uint32_t slot_of(const HashParts& h, DisplacementPair d, std::uint32_t entry_count) {
    std::uint32_t mixed = d.d2 + h.f1 * d.d1 + h.f2;  // wraps in 32 bits
    return mixed % entry_count;
}

template <class Value>
struct PerfectHashEntry {
    std::string_view key;
    Value value;
};

template <class Value>
struct PerfectHashMap {
    std::uint64_t hash_key = 0;
    std::span<const DisplacementPair> displacements;
    std::span<const PerfectHashEntry<Value>> entries;

    // No allocation and at most one key comparison.
    const Value* find(std::string_view key) const {
        if (displacements.empty()) return nullptr;
        HashParts h = hash_parts(key, hash_key);
        DisplacementPair d = displacements[h.g % displacements.size()];
        const auto& entry = entries[slot_of(h, d, static_cast<std::uint32_t>(entries.size()))];
        return entry.key == key ? &entry.value : nullptr;
    }
};

}  // namespace zolan
