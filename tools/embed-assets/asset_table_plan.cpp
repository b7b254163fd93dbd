#include "asset_table_plan.hpp"

#include <algorithm>
#include <span>
#include <string_view>
#include <unordered_map>

#include "brotli_streams.hpp"
#include "brotli_window.hpp"
#include "framework/utf8_text.hpp"
#include "perfect_hash_builder.hpp"
#include "script_hash.hpp"

namespace zolan::embed {
namespace {

std::string shown(const WebFile& file) {
    return framework::to_valid_utf8(file.source.native());
}

}  // namespace

std::expected<AssetTablePlan, std::string> plan_asset_table(const WebDist& dist) {
    // One stream per distinct content: `stream_of[i]` is file i's stream, `unique` the contents.
    std::unordered_map<std::string_view, std::size_t> seen;
    std::vector<std::string_view> unique;
    std::vector<std::size_t> first_file;
    std::vector<std::size_t> stream_of(dist.files.size());
    for (std::size_t i = 0; i < dist.files.size(); ++i) {
        auto [at, added] = seen.try_emplace(dist.files[i].bytes, unique.size());
        if (added) {
            unique.push_back(dist.files[i].bytes);
            first_file.push_back(i);
        }
        stream_of[i] = at->second;
    }
    auto streams = compress_all(unique);
    if (!streams)
        return std::unexpected("cannot compress " + shown(dist.files[first_file[streams.error()]]));

    AssetTablePlan plan;
    std::vector<std::size_t> offsets;
    for (std::size_t s = 0; s < streams->size(); ++s) {
        const std::string& stream = (*streams)[s];
        auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
        if (declared_window_bits(bytes) != stream_window_bits)
            return std::unexpected("the encoder gave " + shown(dist.files[first_file[s]]) +
                                   " a window other than 22 bits");
        offsets.push_back(plan.blob.size());
        plan.blob += stream;
    }

    std::vector<std::string_view> keys;
    for (const auto& file : dist.files) keys.push_back(file.key);
    auto layout = build_perfect_hash(keys);
    if (!layout) return std::unexpected(layout.error());
    plan.hash_key = layout->hash_key;
    plan.displacements = std::move(layout->displacements);
    for (std::size_t file : layout->key_at_slot) {
        std::size_t s = stream_of[file];
        plan.entries.push_back({dist.files[file].key, offsets[s], (*streams)[s].size(),
                                dist.files[file].bytes.size()});
    }

    for (const auto& file : dist.files) {
        if (!file.key.ends_with(".js")) continue;
        auto hash = script_hash_text(file.bytes);
        if (!hash) return std::unexpected("cannot hash " + shown(file));
        plan.script_hashes.push_back(std::move(*hash));
    }
    std::sort(plan.script_hashes.begin(), plan.script_hashes.end());
    return plan;
}

}  // namespace zolan::embed
