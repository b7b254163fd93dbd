// The compiled-in web interface: references to constant data, nothing copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "framework/asset_provider.hpp"
#include "perfect_hash.hpp"

namespace zolan {

using StoredBytes = std::span<const std::uint8_t>;  // one complete Brotli stream
using ScriptHashList = std::span<const framework::ScriptHash>;

struct StoredAsset {
    StoredBytes stream;
    // The file's length, so that the stream decodes in one pass into a buffer of that size.
    std::size_t unpacked_size = 0;
};

struct EmbeddedAssetTable {
    PerfectHashMap<StoredAsset> assets;
    ScriptHashList script_hashes;
    PerfectHashMap<ScriptHashList> page_hashes;
};

// The table as the framework's asset provider; it decodes every request afresh. A stream that
// does not decode to exactly its stored length counts as absent.
class EmbeddedAssetProvider final : public framework::AssetProvider {
  public:
    explicit EmbeddedAssetProvider(EmbeddedAssetTable table) : table_(table) {}
    void setup() override {}
    std::optional<std::vector<std::uint8_t>> find_asset(std::string_view key) const override;
    std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list_assets()
        const override;
    std::vector<framework::ScriptHash> page_script_hashes(std::string_view page_key) const override;
    const EmbeddedAssetTable& table() const { return table_; }

  private:
    EmbeddedAssetTable table_;
};

// Decoders keep their blocks for the next decode on the same thread, up to the 22-bit window
// that every stream declares; this is what the calling thread keeps now.
inline constexpr std::size_t decoder_blocks_kept_at_most = std::size_t{1} << 22;
std::size_t decoder_bytes_kept_by_this_thread();

}  // namespace zolan
