// SipHash with a choice of rounds: 1-3 spreads the asset table's keys, 2-4 is the published
// reference the tests check the core against.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zolan::siphash {

struct Hash128 {
    std::uint64_t first;
    std::uint64_t second;
};

namespace detail {

struct State {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    void rounds(int n) {
        for (int i = 0; i < n; ++i) round();
    }
    std::uint64_t fold() const { return v0 ^ v1 ^ v2 ^ v3; }
};

inline std::uint64_t load_le(const std::uint8_t* p, std::size_t n) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < n; ++i) word |= std::uint64_t{p[i]} << (8 * i);
    return word;
}

inline State absorb(const std::uint8_t* data, std::size_t size, std::uint64_t k0, std::uint64_t k1,
                    bool wide, int c_rounds) {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    if (wide) s.v1 ^= 0xee;
    std::size_t whole = size - size % 8;
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = load_le(data + i, 8);
        s.v3 ^= m;
        s.rounds(c_rounds);
        s.v0 ^= m;
    }
    std::uint64_t last = (std::uint64_t{size} << 56) | load_le(data + whole, size % 8);
    s.v3 ^= last;
    s.rounds(c_rounds);
    s.v0 ^= last;
    return s;
}

}  // namespace detail

inline std::uint64_t hash64(const void* data, std::size_t size, std::uint64_t k0, std::uint64_t k1,
                            int c_rounds, int d_rounds) {
    auto s = detail::absorb(static_cast<const std::uint8_t*>(data), size, k0, k1, false, c_rounds);
    s.v2 ^= 0xff;
    s.rounds(d_rounds);
    return s.fold();
}

inline Hash128 hash128(const void* data, std::size_t size, std::uint64_t k0, std::uint64_t k1,
                       int c_rounds, int d_rounds) {
    auto s = detail::absorb(static_cast<const std::uint8_t*>(data), size, k0, k1, true, c_rounds);
    s.v2 ^= 0xee;
    s.rounds(d_rounds);
    Hash128 out{s.fold(), 0};
    s.v1 ^= 0xdd;
    s.rounds(d_rounds);
    out.second = s.fold();
    return out;
}

// The asset table's hash: SipHash-1-3, 128-bit output, keyed with k0 = 0 and k1 = the map's key.
inline Hash128 hash13(const void* data, std::size_t size, std::uint64_t hash_key) {
    return hash128(data, size, 0, hash_key, 1, 3);
}

}  // namespace zolan::siphash
