// Asset tables made in memory from (key, stored stream) pairs, for cases the fixture folder
// cannot hold: broken streams, pages that are not UTF-8, stored lengths that are wrong.
#pragma once

#include <brotli/decode.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "embedded_asset_table.hpp"
#include "perfect_hash_builder.hpp"

namespace zolan::testing {

class MadeTable {
  public:
    explicit MadeTable(std::vector<std::pair<std::string, std::string>> files)
        : files_(std::move(files)) {
        std::vector<std::string_view> keys;
        for (const auto& [key, stream] : files_) keys.push_back(key);
        auto layout = embed::build_perfect_hash(keys);
        EXPECT_TRUE(layout.has_value());
        if (!layout) return;
        hash_key_ = layout->hash_key;
        displacements_ = layout->displacements;
        for (std::size_t file : layout->key_at_slot) {
            const auto& [key, stream] = files_[file];
            auto bytes =
                StoredBytes(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
            entries_.push_back({key, {bytes, decoded_length(bytes)}});
        }
    }
    MadeTable(const MadeTable&) = delete;
    MadeTable& operator=(const MadeTable&) = delete;

    // Gives an entry a stored length other than its stream's.
    void claim_unpacked_size(std::string_view key, std::size_t size) {
        for (auto& entry : entries_)
            if (entry.key == key) entry.value.unpacked_size = size;
    }

    EmbeddedAssetTable table() const {
        return {
            .assets = {.hash_key = hash_key_, .displacements = displacements_, .entries = entries_},
            .script_hashes = {},
            .page_hashes = {.hash_key = hash_key_}};
    }

  private:
    // What the generator would store: the length the stream decodes to, as far as it decodes.
    static std::size_t decoded_length(StoredBytes stream) {
        BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
        std::size_t in_left = stream.size();
        const std::uint8_t* in = stream.data();
        std::size_t length = 0;
        for (;;) {
            std::size_t out_left = 0;
            auto result =
                BrotliDecoderDecompressStream(decoder, &in_left, &in, &out_left, nullptr, nullptr);
            std::size_t size = 0;
            BrotliDecoderTakeOutput(decoder, &size);
            length += size;
            if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) break;
        }
        BrotliDecoderDestroyInstance(decoder);
        return length;
    }

    std::vector<std::pair<std::string, std::string>> files_;
    std::uint64_t hash_key_ = 0;
    std::vector<DisplacementPair> displacements_;
    std::vector<PerfectHashEntry<StoredAsset>> entries_;
};

}  // namespace zolan::testing
