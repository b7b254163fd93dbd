/*
 * Checks the SipHash core against published answers, then checks that the asset hash is that same
 * core with other rounds and another key. The first test fixes the algorithm at 2 and 4 rounds in
 * both output widths. The second relies on it: it compares hash13 with the core at 1 and 3 rounds
 * rather than with answers of its own.
 */
#include "siphash.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using zolan::siphash::hash128;
using zolan::siphash::hash64;

// Prints the lowest byte first, the order in which the reference code writes its output:
// 0x726fdb47dd0e0e31 becomes "310e0edd47db6f72".
std::string hex_le(std::uint64_t word) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 8; ++i) {
        auto byte = static_cast<std::uint8_t>(word >> (8 * i));
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

// The reference vectors of SipHash-2-4: key 00 01 .. 0f, message 00 01 .. (length - 1), output
// bytes as printed by the reference code.
struct Vector {
    std::size_t length;
    const char* out64;
    const char* out128;
};

// The lengths lie around the 8-byte words the hash reads: empty, just below, at and just above a
// full word.
constexpr std::array<Vector, 8> vectors = {{
    {0, "310e0edd47db6f72", "a3817f04ba25a8e66df67214c7550293"},
    {1, "fd67dc93c539f874", "da87c1d86b99af44347659119b22fc45"},
    {7, "37d1018bf50002ab", "a1f1ebbed8dbc153c0b84aa61ff08239"},
    {8, "6224939a79f5f593", "3b62a9ba6258f5610f83e264f31497b4"},
    {15, "e545be4961ca29a1", "5493e99933b0a8117e08ec0f97cfc3d9"},
    {16, "db9bc2577fcc2a3f", "6ee2a4ca67b054bbfd3315bf85230577"},
    {17, "9447be2cf5e99a69", "473d06e8738db89854c066c47ae47740"},
    {63, "724506eb4c328a95", "5150d1772f50834a503e069a973fbd7c"},
}};

// The key bytes 00 to 0f read as two little-endian words.
constexpr std::uint64_t k0 = 0x0706050403020100ULL, k1 = 0x0f0e0d0c0b0a0908ULL;

std::vector<std::uint8_t> counting_bytes(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

TEST(SipHash, TwoFourRoundsMatchThePublishedVectors) {
    for (const auto& v : vectors) {
        auto message = counting_bytes(v.length);
        EXPECT_EQ(hex_le(hash64(message.data(), message.size(), k0, k1, 2, 4)), v.out64)
            << "length " << v.length;
        auto wide = hash128(message.data(), message.size(), k0, k1, 2, 4);
        // The first word holds the first eight output bytes, so the order of the two matters.
        EXPECT_EQ(hex_le(wide.first) + hex_le(wide.second), v.out128) << "length " << v.length;
    }
}

TEST(SipHash, AssetHashIsTheCoreWithOneAndThreeRoundsKeyedZeroAndTheHashKey) {
    const std::uint64_t hash_key = 0xE207DE9EB6020399ULL;
    for (std::size_t length : {0, 5, 8, 11, 40}) {
        auto message = counting_bytes(length);
        auto asset = zolan::siphash::hash13(message.data(), message.size(), hash_key);
        auto core = hash128(message.data(), message.size(), 0, hash_key, 1, 3);
        EXPECT_EQ(asset.first, core.first);
        EXPECT_EQ(asset.second, core.second);
        auto reference = hash128(message.data(), message.size(), 0, hash_key, 2, 4);
        EXPECT_NE(asset.first, reference.first) << "the round counts must matter";
    }
}

}  // namespace
