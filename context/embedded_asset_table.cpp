#include "embedded_asset_table.hpp"

#include <brotli/decode.h>

namespace zolan {
namespace {

// The decoder's output is taken as it comes into a buffer that starts at the stored size: no
// zero-filling, and nothing decoded twice when the buffer grows.
std::optional<std::vector<std::uint8_t>> brotli_decode(StoredBytes stored) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(stored.size());
    std::size_t in_left = stored.size();
    const std::uint8_t* in = stored.data();
    for (;;) {
        std::size_t out_left = 0;
        auto result = BrotliDecoderDecompressStream(decoder.get(), &in_left, &in, &out_left,
                                                    nullptr, nullptr);
        std::size_t size = 0;
        const std::uint8_t* chunk = BrotliDecoderTakeOutput(decoder.get(), &size);
        out.insert(out.end(), chunk, chunk + size);
        if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) return std::nullopt;
    }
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
