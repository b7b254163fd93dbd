/*
 * Assembles the AppContext from the identity constants, the configuration sections and the asset
 * table passed in. package_info() and default_window_icon() prepare two of its parts and differ on
 * failure: an unparsable version throws, while a missing icon costs only a warning.
 * build_app_context() gathers the parts in locals and moves them into the result, so nothing is
 * handed over until all of them exist.
 */
#include "build_app_context.hpp"

#include <iostream>
#include <stdexcept>

#include "identity.hpp"
#include "platform/window_icon.hpp"

namespace zolan {
namespace {

// The system's large-icon size, or 32 when it does not know; absent (with a warning) when the
// icon cannot be loaded.
std::optional<framework::Image> default_window_icon() {
    int edge = platform::large_icon_size();
    if (edge <= 0) edge = 32;
    auto icon = platform::load_program_icon(edge);
    if (!icon) {
        std::cerr << "warning: the default window icon could not be loaded: " << icon.error()
                  << "\n";
        return std::nullopt;
    }
    // Only the pixel buffer is moved out; width and height are separate members and stay readable.
    return framework::Image{std::move(icon->rgba), icon->width, icon->height};
}

framework::PackageInfo package_info() {
    // Parses the same text that config.version carries unparsed, so both always describe one
    // version.
    auto version = framework::parse_semantic_version(identity::version);
    if (!version) throw std::runtime_error("package version: " + version.error());
    return {.name = identity::product_name,
            .version = std::move(*version),
            .authors = identity::authors,
            .description = identity::description,
            .crate_name = identity::package_name};
}

}  // namespace

framework::AppContext build_app_context(EmbeddedAssetTable table) {
    framework::Config config;
    config.schema = std::nullopt;
    config.product_name = identity::product_name;
    config.main_binary_name = identity::main_binary_name;
    config.version = identity::version;
    config.identifier = identity::identifier;

    config.app.windows = {main_window_config()};
    config.app.security = security_config();
    config.build = build_config();
    config.bundle = bundle_config();
    config.plugins = plugin_config();

    // The provider stores its own copy of the table, which holds only spans, so the constant data
    // behind them must outlive the context.
    auto assets = std::make_unique<EmbeddedAssetProvider>(table);
    auto icon = default_window_icon();
    auto package = package_info();
    // Takes both the catalogue of known permissions and the grants already resolved.
    auto access = std::make_unique<framework::acl::CommandAccess>(permission_manifests(),
                                                                  resolved_permission_table());

    return framework::AppContext{.config = std::move(config),
                                 .package_info = std::move(package),
                                 .assets = std::move(assets),
                                 .default_window_icon = std::move(icon),
                                 .buffer = std::nullopt,
                                 .pattern = framework::Pattern::brownfield,
                                 .command_access = std::move(access),
                                 .plugin_global_scripts = std::nullopt};
}

}  // namespace zolan
