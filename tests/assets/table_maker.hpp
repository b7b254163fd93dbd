// Asset tables made in memory from (key, stored stream) pairs, for cases the fixture folder
// cannot hold: broken streams, pages that are not UTF-8.
#pragma once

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
            entries_.push_back(
                {key,
                 StoredBytes(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size())});
        }
    }
    MadeTable(const MadeTable&) = delete;
    MadeTable& operator=(const MadeTable&) = delete;

    EmbeddedAssetTable table() const {
        return {
            .assets = {.hash_key = hash_key_, .displacements = displacements_, .entries = entries_},
            .script_hashes = {},
            .page_hashes = {.hash_key = hash_key_}};
    }

  private:
    std::vector<std::pair<std::string, std::string>> files_;
    std::uint64_t hash_key_ = 0;
    std::vector<DisplacementPair> displacements_;
    std::vector<PerfectHashEntry<StoredBytes>> entries_;
};

}  // namespace zolan::testing
