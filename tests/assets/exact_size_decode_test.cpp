// Each entry stores its file's length; find_asset decodes into a buffer of exactly that size with
// decoder blocks that the thread keeps, within a bound, for its next decode.
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "decoder_block_pool.hpp"
#include "embedded_asset_table.hpp"
#include "generated_asset_table.hpp"
#include "table_maker.hpp"

namespace {

namespace fs = std::filesystem;
using zolan::DecoderBlockPool;
using zolan::EmbeddedAssetProvider;

const fs::path fixture = fs::path(ZOLAN_SOURCE_DIR) / "tests/fixtures/web-dist";

std::string compressed(const std::string& bytes, int quality = 5) {
    std::string out(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(quality, 22, BROTLI_MODE_GENERIC, bytes.size(),
                                      reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                      reinterpret_cast<std::uint8_t*>(out.data())));
    out.resize(size);
    return out;
}

std::string random_bytes(std::size_t count) {
    std::mt19937 random(15);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

TEST(ExactSizeDecode, EveryEntryStoresItsFilesLength) {
    auto table = zolan::generated_asset_table();
    ASSERT_FALSE(table.assets.entries.empty());
    for (const auto& entry : table.assets.entries) {
        fs::path file = fixture / fs::path(std::string(entry.key.substr(1)));
        EXPECT_EQ(entry.value.unpacked_size, fs::file_size(file)) << entry.key;
    }
}

// The length is what the buffer is made with, so a stream that decodes to any other length
// was not made from that file: serving a cut or padded page would be worse than the fall-back.
TEST(ExactSizeDecode, AStreamThatDecodesToAnotherLengthCountsAsAbsent) {
    const std::string page = "<!DOCTYPE html><p>داروخانه زولان</p>";
    const struct {
        const char* name;
        std::size_t stored;
        bool found;
    } cases[] = {
        {"the file's length", page.size(), true},
        {"one byte short", page.size() - 1, false},
        {"one byte long", page.size() + 1, false},
        {"nothing", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zolan::testing::MadeTable made({{"/index.html", compressed(page)}});
        made.claim_unpacked_size("/index.html", c.stored);
        auto found = EmbeddedAssetProvider(made.table()).find_asset("/index.html");
        ASSERT_EQ(found.has_value(), c.found);
        if (c.found) {
            EXPECT_EQ(std::string(found->begin(), found->end()), page);
        }
    }
}

TEST(ExactSizeDecode, AnEmptyFileDecodesToNoBytes) {
    zolan::testing::MadeTable made({{"/empty.txt", compressed("")}});
    auto found = EmbeddedAssetProvider(made.table()).find_asset("/empty.txt");
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->empty());
}

// Run on threads of their own, so that what earlier tests left in a thread's blocks does not count.
TEST(ExactSizeDecode, TheThreadKeepsItsDecoderBlocksWithinTheWindowSize) {
    // Longer than the window, so the decoder's ring buffer is the whole 4 MiB window plus slack:
    // more than a thread may keep.
    const std::string large = random_bytes(5 << 20);
    const std::string page = "<!DOCTYPE html>" + std::string(20000, 'x');
    zolan::testing::MadeTable made(
        {{"/large.bin", compressed(large, 1)}, {"/index.html", compressed(page)}});
    EmbeddedAssetProvider provider(made.table());

    std::thread([&] {
        EXPECT_EQ(zolan::decoder_bytes_kept_by_this_thread(), 0u);
        auto first = provider.find_asset("/index.html");
        ASSERT_TRUE(first.has_value());
        const std::size_t kept = zolan::decoder_bytes_kept_by_this_thread();
        EXPECT_GT(kept, 0u) << "the blocks went back to the C library";
        ASSERT_TRUE(provider.find_asset("/index.html").has_value());
        EXPECT_EQ(zolan::decoder_bytes_kept_by_this_thread(), kept)
            << "the second decode took new blocks instead of the kept ones";

        auto decoded = provider.find_asset("/large.bin");
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(*decoded == std::vector<std::uint8_t>(large.begin(), large.end()));
        EXPECT_LE(zolan::decoder_bytes_kept_by_this_thread(), 4194304u);
    }).join();

    std::thread([] { EXPECT_EQ(zolan::decoder_bytes_kept_by_this_thread(), 0u); }).join();
}

TEST(DecoderBlockPool, GivesBackTheSmallestKeptBlockThatFits) {
    DecoderBlockPool pool(1 << 20);
    void* small = pool.allocate(1000);
    void* large = pool.allocate(100000);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    pool.release(large);
    pool.release(small);
    EXPECT_EQ(pool.bytes_kept(), 101000u);
    EXPECT_EQ(pool.allocate(900), small);
    EXPECT_EQ(pool.allocate(900), large);
    EXPECT_EQ(pool.bytes_kept(), 0u);
    void* fresh = pool.allocate(200000);
    EXPECT_NE(fresh, nullptr);
    for (void* block : {small, large, fresh}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        pool.release(block);
    }
}

TEST(DecoderBlockPool, ReturnsBlocksToTheCLibraryBeyondItsBound) {
    DecoderBlockPool pool(150000);
    void* first = pool.allocate(100000);
    void* second = pool.allocate(100000);
    pool.release(first);
    pool.release(second);
    EXPECT_EQ(pool.bytes_kept(), 100000u);
    EXPECT_EQ(pool.allocate(100000), first);
    EXPECT_EQ(pool.bytes_kept(), 0u);
    pool.release(first);
}

}  // namespace
