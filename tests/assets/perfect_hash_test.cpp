/*
 * Builds perfect hash tables from random paths and checks lookups against them, for keys that are
 * present and for strings that only share a key's slot. The keys go through the builder, whose
 * layout says which key belongs in which slot; the entries are then filled in that order and read
 * through a map. A second computation of the slot, made from the same hash parts, lets the tests
 * aim strings at a chosen slot. Fixed seeds start the random generators.
 */
#include "perfect_hash.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "perfect_hash_builder.hpp"

namespace {

using zolan::PerfectHashEntry;
using zolan::PerfectHashMap;

// Paths like a web build's, with Persian folder names among them.
std::vector<std::string> random_paths(std::size_t count, std::mt19937& random) {
    static const std::vector<std::string> parts = {"pos",  "_next", "static",     "chunks", "app",
                                                   "فروش", "انبار", "index.html", "page",   "a"};
    // The set drops repeated paths, and the loop runs until enough distinct ones exist. The
    // builder needs distinct keys.
    std::set<std::string> paths;
    while (paths.size() < count) {
        std::string path;
        for (int depth = 1 + random() % 4; depth > 0; --depth)
            path += "/" + parts[random() % parts.size()];
        path += "-" + std::to_string(random() % 100000) + (random() % 2 ? ".js" : ".html");
        paths.insert(path);
    }
    return {paths.begin(), paths.end()};
}

// Owns what the map reads. The entries' keys are views into the strings in keys, so a Built must
// outlive its maps and its strings must not change.
struct Built {
    std::vector<std::string> keys;
    zolan::embed::PerfectHashLayout layout;
    std::vector<PerfectHashEntry<std::size_t>> entries;  // value: the key's index
    PerfectHashMap<std::size_t> map() const {
        return {layout.hash_key, layout.displacements, entries};
    }
};

Built build(std::vector<std::string> keys) {
    Built built{std::move(keys), {}, {}};
    // The views are taken only after the strings have moved to their final vector, because the
    // entries made below go on pointing there.
    std::vector<std::string_view> views(built.keys.begin(), built.keys.end());
    auto layout = zolan::embed::build_perfect_hash(views);
    EXPECT_TRUE(layout.has_value()) << layout.error();
    built.layout = *layout;
    // Walks the slots in order: if slot 0 belongs to key 3, the first entry is key 3's text with
    // the value 3.
    for (std::size_t key : built.layout.key_at_slot)
        built.entries.push_back({built.keys[key], key});
    return built;
}

// Works out the slot as a lookup would, but for any string, whether it is a key or not. The map
// needs at least one displacement pair, since the pair is picked by a remainder.
std::uint32_t slot_for(const PerfectHashMap<std::size_t>& map, std::string_view key) {
    auto parts = zolan::hash_parts(key, map.hash_key);
    auto pair = map.displacements[parts.g % map.displacements.size()];
    return zolan::slot_of(parts, pair, static_cast<std::uint32_t>(map.entries.size()));
}

TEST(PerfectHash, EveryKeyOfAGeneratedTableIsFoundAtItsOwnEntry) {
    std::mt19937 random(7);
    for (std::size_t count : {1, 2, 5, 6, 499, 782}) {
        auto built = build(random_paths(count, random));
        auto map = built.map();
        // One pair for every five keys, rounded up: 5 keys give 1 pair, 6 give 2 and 782 give 157.
        EXPECT_EQ(map.displacements.size(), (count + 4) / 5);
        ASSERT_EQ(map.entries.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string copy = built.keys[i];  // not the entry's own storage
            const std::size_t* found = map.find(copy);
            ASSERT_NE(found, nullptr) << copy;
            EXPECT_EQ(*found, i);
            EXPECT_EQ(map.entries[slot_for(map, copy)].key, copy) << "entries are in slot order";
        }
    }
}

// A string made by `make` that lands on `slot`, within a bounded number of tries.
template <class Make>
std::optional<std::string> landing_on(const PerfectHashMap<std::size_t>& map, std::uint32_t slot,
                                      Make make) {
    // With 600 slots about one candidate in 600 lands on the wanted one, so the bound leaves ample
    // room. Running out gives no value, which fails the caller's ASSERT instead of looping
    // forever.
    for (int tries = 0; tries < 1'000'000; ++tries)
        if (std::string candidate = make(); slot_for(map, candidate) == slot) return candidate;
    return std::nullopt;
}

TEST(PerfectHash, AKeyOfTheRightSlotWithOtherLengthOrOtherBytesIsAbsent) {
    std::mt19937 random(11);
    auto built = build(random_paths(600, random));
    auto map = built.map();
    auto letter = [&] { return static_cast<char>('a' + random() % 26); };
    // The first slot, one in between and the last of the 600.
    for (std::uint32_t target : {0, 137, 599}) {
        const std::string& key = built.keys[built.layout.key_at_slot[target]];
        auto same_length = landing_on(map, target, [&] {
            std::string other = key;
            // Three random writes may hit the same place or put back the letter that was there, so
            // they repeat until the text really differs from the key.
            while (other == key)
                for (int n = 0; n < 3; ++n) other[random() % key.size()] = letter();
            return other;
        });
        auto longer = landing_on(map, target, [&] {
            std::string other = key;
            // The whole key stays as the prefix, so a lookup that compared only the key's own
            // length would wrongly match.
            for (int n = 1 + random() % 3; n > 0; --n) other += letter();
            return other;
        });
        ASSERT_TRUE(same_length && longer);
        EXPECT_EQ(map.find(*same_length), nullptr) << *same_length << " on the slot of " << key;
        EXPECT_EQ(map.find(*longer), nullptr) << *longer << " on the slot of " << key;
    }
    // Shorter: the prefixes of any key that happen to land on that key's slot.
    std::size_t prefixes_on_their_slot = 0;
    for (std::uint32_t slot = 0; slot < map.entries.size(); ++slot) {
        std::string_view key = map.entries[slot].key;
        for (std::size_t length = 0; length < key.size(); ++length) {
            // A prefix that lands elsewhere would be refused by another entry and says nothing
            // about the length check.
            if (slot_for(map, key.substr(0, length)) != slot) continue;
            ++prefixes_on_their_slot;
            EXPECT_EQ(map.find(std::string(key.substr(0, length))), nullptr) << key;
        }
    }
    // Without a single such prefix the loop above would pass having tested nothing.
    EXPECT_GT(prefixes_on_their_slot, 0u);
}

// With no pairs and no entries, a lookup that hashed would divide by zero picking its pair.
TEST(PerfectHash, AMapWithoutDisplacementPairsFindsNothingWithoutHashing) {
    PerfectHashMap<int> empty{.hash_key = 0xE207DE9EB6020399ULL};
    for (std::string_view key : {"", "/", "/index.html"}) EXPECT_EQ(empty.find(key), nullptr);
}

TEST(PerfectHash, KeysThatCannotBeSeparatedGiveAnError) {
    // Equal keys hash alike under every hash key and share a slot under every pair, so no layout
    // exists and the builder must give up with an error.
    std::vector<std::string_view> same = {"/index.html", "/index.html"};
    EXPECT_FALSE(zolan::embed::build_perfect_hash(same).has_value());
}

}  // namespace
