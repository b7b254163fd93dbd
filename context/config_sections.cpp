/*
 * Builds four configuration sections from constants alone, each as a fresh value that shares no
 * state with the others.
 */
#include "build_app_context.hpp"

namespace zolan {

framework::SecurityConfig security_config() {
    framework::SecurityConfig security;
    security.asset_protocol = {.enable = false, .scope = {}};
    security.csp = std::nullopt;
    // build_app_context() sets the same pattern again in the AppContext itself, so change both
    // together.
    security.pattern = framework::Pattern::brownfield;
    security.freeze_prototype = false;
    return security;
}

framework::BuildConfig build_config() {
    framework::BuildConfig build;
    build.frontend_dist = framework::FrontendDirectory{"../web-dist"};
    return build;
}

framework::BundleConfig bundle_config() {
    framework::BundleConfig bundle;
    bundle.icon = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                   "icons/icon.ico"};
    return bundle;
}

// The update plug-in is registered but has no feed and no key, so it never updates anything.
framework::PluginConfig plugin_config() {
    framework::PluginConfig plugins;
    nlohmann::json updater = nlohmann::json::object();
    // An explicit empty array: a json value left at its default would be null, not [].
    updater["endpoints"] = nlohmann::json::array();
    updater["pubkey"] = "";
    plugins.emplace("updater", std::move(updater));
    return plugins;
}

}  // namespace zolan
