// Known answers for the asset table's hash and slots, made outside the build by
// tests/assets/hash_known_answers.py (its own SipHash, checked against the published vectors and
// Python's built-in SipHash-1-3): `PYTHONHASHSEED=0 python3 tests/assets/hash_known_answers.py`.
// The generator and the lookup share one hash, so only answers made elsewhere catch a fault
// that moves through both alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "perfect_hash.hpp"
#include "siphash.hpp"

namespace {

constexpr std::uint64_t hash_key = 0xE207DE9EB6020399ULL;

struct WideAnswer {
    std::string_view message;
    std::uint64_t first, second;
};

// Lengths 0, 1, 8, 11, 9, 16, 49 and a Persian path of 27 bytes.
constexpr WideAnswer wide_answers[] = {
    {"", 0x10FD2C74887D5117ULL, 0x5F63B105609DDB8DULL},
    {"a", 0x8DB240EB0546B946ULL, 0x2A5F19B07877B012ULL},
    {"/pos.txt", 0xCDF59FA4BF768EC6ULL, 0x542777ED2D30978DULL},
    {"/index.html", 0x67E90F015BA0187FULL, 0x8E34B778BE836062ULL},
    {"/404.html", 0xC82F7542965DBB88ULL, 0x0AA7CB347336720BULL},
    {"/brand/zolan.svg", 0x009BBD387237FBEAULL, 0x108869648D3DB7C0ULL},
    {"/_next/static/chunks/webpack-3f1c9a7e5b2d8046.js", 0x878B425EA4F5243FULL,
     0xBA9ACD4ABE97EE5FULL},
    {"/راهنما/فروش.txt", 0xE690B20020CB59F6ULL, 0x79114161F6AF7C9EULL},
};

TEST(HashKnownAnswers, SipHashOneThreeWideKeyedZeroAndTheHashKey) {
    for (const auto& answer : wide_answers) {
        auto hash = zolan::siphash::hash13(answer.message.data(), answer.message.size(), hash_key);
        EXPECT_EQ(hash.first, answer.first) << answer.message;
        EXPECT_EQ(hash.second, answer.second) << answer.message;
    }
}

// The map of the slot answers: 782 entries and 157 pairs, the pair of bucket b being
// (1 + b % 10, 5 * b % 782).
constexpr std::uint32_t entry_count = 782, pair_count = 157;

struct SlotAnswer {
    std::string_view key;
    std::uint32_t g, f1, f2, bucket, slot;
};

constexpr SlotAnswer slot_answers[] = {
    {"", 0x10FD2C74, 0x887D5117, 0x609DDB8D, 67, 192},
    {"a", 0x8DB240EB, 0x0546B946, 0x7877B012, 132, 740},
    {"/pos.txt", 0xCDF59FA4, 0xBF768EC6, 0x2D30978D, 123, 108},
    {"/index.html", 0x67E90F01, 0x5BA0187F, 0xBE836062, 76, 153},
    {"/404.html", 0xC82F7542, 0x965DBB88, 0x7336720B, 147, 554},
    {"/brand/zolan.svg", 0x009BBD38, 0x7237FBEA, 0x8D3DB7C0, 107, 135},
    {"/_next/static/chunks/webpack-3f1c9a7e5b2d8046.js", 0x878B425E, 0xA4F5243F, 0xBE97EE5F, 11,
     536},
    {"/راهنما/فروش.txt", 0xE690B200, 0x20CB59F6, 0xF6AF7C9E, 130, 698},
};

TEST(HashKnownAnswers, EachKeyIsLookedUpAtItsOwnSlot) {
    std::vector<zolan::DisplacementPair> pairs;
    for (std::uint32_t bucket = 0; bucket < pair_count; ++bucket)
        pairs.push_back({1 + bucket % 10, 5 * bucket % entry_count});
    std::vector<zolan::PerfectHashEntry<std::uint32_t>> entries(entry_count, {"-", 0});
    for (const auto& answer : slot_answers) entries[answer.slot] = {answer.key, answer.slot};
    const zolan::PerfectHashMap<std::uint32_t> map{
        .hash_key = hash_key, .displacements = pairs, .entries = entries};

    for (const auto& answer : slot_answers) {
        SCOPED_TRACE(answer.key);
        auto parts = zolan::hash_parts(answer.key, hash_key);
        EXPECT_EQ(parts.g, answer.g);
        EXPECT_EQ(parts.f1, answer.f1);
        EXPECT_EQ(parts.f2, answer.f2);
        EXPECT_EQ(zolan::slot_of(parts, pairs[answer.bucket], entry_count), answer.slot);
        const std::uint32_t* found = map.find(answer.key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, answer.slot);
    }
}

}  // namespace
