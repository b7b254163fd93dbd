/*
 * Serves the embedded files: find_asset() looks a key up and decodes its Brotli stream,
 * list_assets() exposes the stored streams, and page_script_hashes() collects hashes. Each decode
 * creates and destroys its own decoder, but the decoder's memory comes from a pool belonging to
 * the calling thread.
 */
#include "embedded_asset_table.hpp"

#include <brotli/decode.h>

#include <memory>

#include "decoder_block_pool.hpp"

namespace zolan {
namespace {

DecoderBlockPool& decoder_blocks() {
    // One pool per thread needs no lock, provided a decoder is destroyed on the thread that made
    // it, as brotli_decode() does.
    thread_local DecoderBlockPool blocks(decoder_blocks_kept_at_most);
    return blocks;
}

// One pass straight into a buffer of the stored length: no growing, nothing copied twice.
std::optional<std::vector<std::uint8_t>> brotli_decode(const StoredAsset& asset) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(&DecoderBlockPool::allocate_for, &DecoderBlockPool::release_for,
                                    &decoder_blocks()),
        &BrotliDecoderDestroyInstance);
    if (!decoder) return std::nullopt;
    std::vector<std::uint8_t> out(asset.unpacked_size);
    std::size_t in_left = asset.stream.size();
    const std::uint8_t* in = asset.stream.data();
    std::size_t out_left = out.size();
    std::uint8_t* next_out = out.data();
    auto result =
        BrotliDecoderDecompressStream(decoder.get(), &in_left, &in, &out_left, &next_out, nullptr);
    // A stream that is cut short or too long does not report success. One that ends early does:
    // with unpacked_size 100 and 90 bytes decoded, out_left is 10.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || out_left != 0) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EmbeddedAssetProvider::find_asset(
    std::string_view key) const {
    const StoredAsset* stored = table_.assets.find(key);
    if (!stored) return std::nullopt;
    return brotli_decode(*stored);
}

std::size_t decoder_bytes_kept_by_this_thread() {
    return decoder_blocks().bytes_kept();
}

std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>>
EmbeddedAssetProvider::list_assets() const {
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> all;
    all.reserve(table_.assets.entries.size());
    // These are the compressed bytes, unlike what find_asset() returns.
    for (const auto& entry : table_.assets.entries) all.emplace_back(entry.key, entry.value.stream);
    return all;
}

std::vector<framework::ScriptHash> EmbeddedAssetProvider::page_script_hashes(
    std::string_view page_key) const {
    std::vector<framework::ScriptHash> hashes(table_.script_hashes.begin(),
                                              table_.script_hashes.end());
    // An unknown page still gets the shared hashes.
    if (const ScriptHashList* page = table_.page_hashes.find(page_key))
        hashes.insert(hashes.end(), page->begin(), page->end());
    return hashes;
}

}  // namespace zolan
