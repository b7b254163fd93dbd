/*
 * Checks the generated asset table against the fixture folder, along with the helpers that
 * compress streams and read their window size. File contents are compared by unpacking through
 * find_asset, while sharing and the absence of copies are shown by comparing the addresses of the
 * compressed streams. The expected files are read from disk when the tests run, but the script
 * hashes are written out here and must be renewed when a fixture script changes. Damaged streams
 * come from a small table made inside its test.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "brotli_streams.hpp"
#include "brotli_window.hpp"
#include "build_app_context.hpp"
#include "embedded_asset_table.hpp"
#include "generated_asset_table.hpp"
#include "table_maker.hpp"

namespace {

namespace fs = std::filesystem;
using zolan::EmbeddedAssetProvider;
using zolan::generated_asset_table;
using zolan::StoredBytes;

// Points into the source tree, which therefore has to be present when the tests run.
const fs::path fixture = fs::path(ZOLAN_SOURCE_DIR) / "tests/fixtures/web-dist";

std::map<std::string, std::string> fixture_files() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(fixture)) {
        if (!entry.is_regular_file()) continue;
        // Binary mode keeps Windows from translating line ends, which would break the
        // byte-for-byte comparison.
        std::ifstream in(entry.path(), std::ios::binary);
        // Builds the key in the table's form, with a leading slash and forward slashes on every
        // platform: pos/index.html becomes "/pos/index.html".
        files["/" + entry.path().lexically_relative(fixture).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// Returns a reference into a table that lives as long as the program, so callers can keep it and
// compare data addresses. A missing key records a failure and yields an empty stream, because
// ASSERT cannot be used in a function that returns a value.
const StoredBytes& stored(std::string_view key) {
    static const auto table = generated_asset_table();
    const zolan::StoredAsset* found = table.assets.find(key);
    EXPECT_NE(found, nullptr) << key;
    static const StoredBytes none;
    return found ? found->stream : none;
}

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

TEST(AssetTable, HoldsEveryFixtureFileAndUnpacksItExactly) {
    EmbeddedAssetProvider provider(generated_asset_table());
    auto files = fixture_files();
    // Equal counts, together with a hit for each file below, mean that the table holds no extra
    // entries.
    ASSERT_EQ(provider.list_assets().size(), files.size());
    for (const auto& [key, bytes] : files) {
        auto found = provider.find_asset(key);
        ASSERT_TRUE(found.has_value()) << key;
        EXPECT_EQ(text(*found), bytes) << key;
    }
    // Lookup here is exact: "/index" is not completed to "/index.html", since the fall-backs
    // belong to request handling.
    EXPECT_FALSE(provider.find_asset("/index").has_value());
    EXPECT_FALSE(provider.find_asset("index.html").has_value()) << "keys begin with /";
}

TEST(AssetTable, ListsEntriesInSlotOrderStillCompressed) {
    auto table = generated_asset_table();
    auto listed = EmbeddedAssetProvider(table).list_assets();
    ASSERT_EQ(listed.size(), table.assets.entries.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].first, table.assets.entries[i].key);
        // Equal addresses, not just equal bytes, show that the listing hands out the table's own
        // compressed streams without a copy.
        EXPECT_EQ(listed[i].second.data(), table.assets.entries[i].value.stream.data());
        EXPECT_EQ(listed[i].second.size(), table.assets.entries[i].value.stream.size());
    }
}

TEST(AssetTable, EveryStreamDeclaresA22BitWindowAndIdenticalFilesShareOne) {
    // Collects the start address of each stream, so files that share one are counted once.
    std::set<const std::uint8_t*> distinct;
    for (const auto& entry : generated_asset_table().assets.entries) {
        EXPECT_EQ(zolan::embed::declared_window_bits(entry.value.stream), 22) << entry.key;
        distinct.insert(entry.value.stream.data());
    }
    EXPECT_EQ(stored("/404.html").data(), stored("/404/index.html").data());
    EXPECT_EQ(stored("/_next/static/chunks/app/page-9a41c07d2e6b5f18.js").data(),
              stored("/_next/static/chunks/app/pos/page-c82d5e1b7a90f364.js").data());
    EXPECT_NE(stored("/index.html").data(), stored("/pos/index.html").data());
    // The two pairs checked above each save one stream, hence two fewer than there are files.
    // Another duplicate in the fixture would change this number.
    EXPECT_EQ(distinct.size(), fixture_files().size() - 2);
}

// The window reader against what libbrotli itself writes for each window size, and an empty
// file, whose stream is one byte.
TEST(AssetTable, WindowReaderAgreesWithTheEncoder) {
    const std::string sample = "زولان زولان زولان <html> 0123456789";
    for (int window = BROTLI_MIN_WINDOW_BITS; window <= BROTLI_MAX_WINDOW_BITS; ++window) {
        std::vector<std::uint8_t> out(1024);
        // Goes in as the capacity of the buffer and comes back as the length of the stream.
        std::size_t size = out.size();
        ASSERT_TRUE(BrotliEncoderCompress(5, window, BROTLI_MODE_GENERIC, sample.size(),
                                          reinterpret_cast<const std::uint8_t*>(sample.data()),
                                          &size, out.data()));
        EXPECT_EQ(zolan::embed::declared_window_bits(StoredBytes(out.data(), size)), window);
    }
    auto empty = zolan::embed::compress_one("");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(zolan::embed::declared_window_bits(
                  StoredBytes(reinterpret_cast<const std::uint8_t*>(empty->data()), empty->size())),
              22);
}

TEST(AssetTable, ScriptHashesCoverEveryScriptSortedWithDuplicatesKept) {
    auto table = generated_asset_table();
    std::vector<std::string> texts;
    for (const auto& hash : table.script_hashes) {
        EXPECT_EQ(hash.kind, framework::ScriptHashKind::script);
        texts.emplace_back(hash.text);
    }
    // sha256sum of the fixture scripts, in Base64.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "'sha256-eR2D2glxS9JK8YHRqxyXFk9/JY9W0adqM9nW25hI4yc='",
                         "'sha256-eR2D2glxS9JK8YHRqxyXFk9/JY9W0adqM9nW25hI4yc='",
                         "'sha256-mvOIrNVXm6XtzGb8SlR6f4+Jq3n4ZVo6v9u6xZiJqdo='",
                     }));
    // Two quotes, the 7 characters of "sha256-" and 44 of Base64 for a 32-byte digest: 2 + 7 + 44
    // = 53.
    for (const auto& t : texts) EXPECT_EQ(t.size(), 53u);
}

TEST(AssetTable, PageScriptHashesAreTheScriptHashesSinceNoPageHasItsOwn) {
    auto table = generated_asset_table();
    EXPECT_TRUE(table.page_hashes.displacements.empty());
    EXPECT_TRUE(table.page_hashes.entries.empty());
    EXPECT_EQ(table.page_hashes.hash_key, table.assets.hash_key);
    EmbeddedAssetProvider provider(table);
    // None of these names has an entry of its own, not even the empty one, so each must get
    // exactly the common script list.
    for (std::string_view page : {"/index.html", "/pos/index.html", ""}) {
        auto hashes = provider.page_script_hashes(page);
        ASSERT_EQ(hashes.size(), table.script_hashes.size());
        for (std::size_t i = 0; i < hashes.size(); ++i)
            EXPECT_EQ(hashes[i].text, table.script_hashes[i].text);
    }
}

TEST(AssetTable, AStreamThatDoesNotDecodeCountsAsAbsent) {
    auto good = zolan::embed::compress_one("<!DOCTYPE html><p>سلام</p>");
    ASSERT_TRUE(good.has_value());
    // Three different ways to fail: a stream cut two bytes short, bytes that were never
    // compressed, and no bytes at all. The last is not an empty file, whose stream still has one
    // byte.
    zolan::testing::MadeTable made({{"/good.html", *good},
                                    {"/truncated.html", good->substr(0, good->size() - 2)},
                                    {"/garbage.html", "not brotli at all"},
                                    {"/empty.html", ""}});
    EmbeddedAssetProvider provider(made.table());
    // The intact entry shows that damaged neighbours do not affect it.
    EXPECT_TRUE(provider.find_asset("/good.html").has_value());
    for (std::string_view key : {"/truncated.html", "/garbage.html", "/empty.html"})
        EXPECT_FALSE(provider.find_asset(key).has_value()) << key;
}

TEST(AssetTable, TheContextHoldsTheConstantsThemselves) {
    auto first = generated_asset_table();
    auto context = zolan::build_app_context(first);
    // The context holds its assets through a base type; the cast reaches the provider whose table
    // is inspected below.
    auto* provider = dynamic_cast<const EmbeddedAssetProvider*>(context.assets.get());
    ASSERT_NE(provider, nullptr);
    const auto& held = provider->table();
    // A deep copy would have equal contents at other addresses, so comparing pointers is what
    // rules it out, for the entries, a stream and the hashes.
    EXPECT_EQ(held.assets.entries.data(), first.assets.entries.data());
    EXPECT_EQ(held.assets.entries[0].value.stream.data(),
              first.assets.entries[0].value.stream.data());
    EXPECT_EQ(held.script_hashes.data(), first.script_hashes.data());
}

}  // namespace
