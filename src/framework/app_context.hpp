// Everything the framework must know about the application that is fixed at build time.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/acl/command_access.hpp"
#include "framework/asset_provider.hpp"
#include "framework/config.hpp"
#include "framework/image.hpp"
#include "framework/package_info.hpp"

namespace framework {

struct PluginScript {
    std::string name;
    std::string source;
};

struct AppContext {
    Config config;
    PackageInfo package_info;
    std::unique_ptr<AssetProvider> assets;
    std::optional<Image> default_window_icon;
    // Bytes an application may hand the framework at build time; this program has none.
    std::optional<std::vector<std::uint8_t>> buffer;
    // How pages reach the host: directly, with no isolation layer in between.
    Pattern pattern = Pattern::brownfield;
    std::unique_ptr<acl::CommandAccess> command_access;
    // Scripts that plug-ins would add to every page; no plug-in of this program adds one.
    std::optional<std::vector<PluginScript>> plugin_global_scripts;
};

}  // namespace framework
