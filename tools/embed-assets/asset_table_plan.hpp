// Everything the generated table holds, worked out from the web files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "perfect_hash.hpp"
#include "web_dist.hpp"

namespace zolan::embed {

struct PlannedEntry {
    std::string key;
    std::size_t offset;  // of its stream in the blob
    std::size_t size;
    std::size_t unpacked_size;  // the file's own length
};

struct AssetTablePlan {
    std::uint64_t hash_key = 0;
    std::vector<DisplacementPair> displacements;
    std::vector<PlannedEntry> entries;       // in slot order
    std::vector<std::string> script_hashes;  // in byte order, duplicates kept
    std::string blob;                        // every distinct stream once
};

// Identical files share one stream; streams are compressed in parallel.
std::expected<AssetTablePlan, std::string> plan_asset_table(const WebDist& dist);

}  // namespace zolan::embed
