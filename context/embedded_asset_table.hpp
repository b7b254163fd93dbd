// The compiled-in web interface: references to constant data, nothing copied.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "framework/asset_provider.hpp"
#include "perfect_hash.hpp"

namespace zolan {

using StoredBytes = std::span<const std::uint8_t>;  // one complete Brotli stream
using ScriptHashList = std::span<const framework::ScriptHash>;

struct EmbeddedAssetTable {
    PerfectHashMap<StoredBytes> assets;
    ScriptHashList script_hashes;
    PerfectHashMap<ScriptHashList> page_hashes;
};

// The table as the framework's asset provider; it decodes every request afresh.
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

}  // namespace zolan
