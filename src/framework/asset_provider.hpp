// The interface through which the framework reads the application's embedded web interface.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace framework {

enum class ScriptHashKind { script, style };

struct ScriptHash {
    ScriptHashKind kind = ScriptHashKind::script;
    std::string_view text;
};

class AssetProvider {
  public:
    virtual ~AssetProvider() = default;
    virtual void setup() = 0;
    // The unpacked bytes of one asset by its normalised key ("/index.html"), or nothing.
    virtual std::optional<std::vector<std::uint8_t>> find_asset(std::string_view key) const = 0;
    // Every asset as (path, stored bytes), in the provider's own order.
    virtual std::vector<std::pair<std::string_view, std::span<const std::uint8_t>>> list_assets()
        const = 0;
    virtual std::vector<ScriptHash> page_script_hashes(std::string_view page_key) const = 0;
};

}  // namespace framework
