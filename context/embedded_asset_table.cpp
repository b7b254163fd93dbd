#include "embedded_asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>

namespace zolan {
namespace {

std::optional<std::vector<std::uint8_t>> brotli_decode(StoredBytes stored) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) return std::nullopt;
    std::vector<std::uint8_t> out(std::max<std::size_t>(stored.size(), 64));
    std::size_t in_left = stored.size();
    const std::uint8_t* in = stored.data();
    std::size_t written = 0;
    for (;;) {
        std::size_t out_left = out.size() - written;
        std::uint8_t* next_out = out.data() + written;
        auto result = BrotliDecoderDecompressStream(decoder.get(), &in_left, &in, &out_left,
                                                    &next_out, nullptr);
        written = out.size() - out_left;
        if (result == BROTLI_DECODER_RESULT_SUCCESS) break;
        if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
            out.resize(out.size() * 2);
            continue;
        }
        return std::nullopt;  // corrupt, or the stream ended early
    }
    out.resize(written);
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EmbeddedAssetProvider::find_asset(
    std::string_view key) const {
    const StoredBytes* stored = table_.assets.find(key);
    if (!stored) return std::nullopt;
    return brotli_decode(*stored);
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>>
EmbeddedAssetProvider::list_assets() const {
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> all;
    all.reserve(table_.assets.entries.size());
    for (const auto& entry : table_.assets.entries) all.emplace_back(entry.key, entry.value);
    return all;
}

std::vector<framework::ScriptHash> EmbeddedAssetProvider::page_script_hashes(
    std::string_view page_key) const {
    std::vector<framework::ScriptHash> hashes(table_.script_hashes.begin(),
                                              table_.script_hashes.end());
    if (const ScriptHashList* page = table_.page_hashes.find(page_key))
        hashes.insert(hashes.end(), page->begin(), page->end());
    return hashes;
}

}  // namespace zolan
