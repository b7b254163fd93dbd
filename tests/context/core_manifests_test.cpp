#include <gtest/gtest.h>

#include "manifest_table.hpp"

namespace {

using zolan::testing::CommandRow;
using zolan::testing::expect_manifest;

// "core" groups the nine built-in default sets and has no permission of its own.
constexpr std::string_view core_default[] = {
    "core:path:default",      "core:event:default", "core:window:default",
    "core:webview:default",   "core:app:default",   "core:image:default",
    "core:resources:default", "core:menu:default",  "core:tray:default"};

// Commands in ascending order; the framework-version command is named "framework_version".
constexpr CommandRow app_commands[] = {
    {"app_hide", "allow-app-hide", "deny-app-hide"},
    {"app_show", "allow-app-show", "deny-app-show"},
    {"bundle_type", "allow-bundle-type", "deny-bundle-type"},
    {"default_window_icon", "allow-default-window-icon", "deny-default-window-icon"},
    {"exit", "allow-exit", "deny-exit"},
    {"fetch_data_store_identifiers", "allow-fetch-data-store-identifiers",
     "deny-fetch-data-store-identifiers"},
    {"framework_version", "allow-framework-version", "deny-framework-version"},
    {"identifier", "allow-identifier", "deny-identifier"},
    {"name", "allow-name", "deny-name"},
    {"register_listener", "allow-register-listener", "deny-register-listener"},
    {"remove_data_store", "allow-remove-data-store", "deny-remove-data-store"},
    {"remove_listener", "allow-remove-listener", "deny-remove-listener"},
    {"set_app_theme", "allow-set-app-theme", "deny-set-app-theme"},
    {"set_dock_visibility", "allow-set-dock-visibility", "deny-set-dock-visibility"},
    {"supports_multiple_windows", "allow-supports-multiple-windows",
     "deny-supports-multiple-windows"},
    {"version", "allow-version", "deny-version"},
};
constexpr std::string_view app_default[] = {
    "allow-version",           "allow-name",
    "allow-framework-version", "allow-identifier",
    "allow-bundle-type",       "allow-register-listener",
    "allow-remove-listener",   "allow-supports-multiple-windows"};

constexpr CommandRow event_commands[] = {
    {"emit", "allow-emit", "deny-emit"},
    {"emit_to", "allow-emit-to", "deny-emit-to"},
    {"listen", "allow-listen", "deny-listen"},
    {"unlisten", "allow-unlisten", "deny-unlisten"},
};
constexpr std::string_view event_default[] = {"allow-listen", "allow-unlisten", "allow-emit",
                                              "allow-emit-to"};

constexpr CommandRow image_commands[] = {
    {"from_bytes", "allow-from-bytes", "deny-from-bytes"},
    {"from_path", "allow-from-path", "deny-from-path"},
    {"new", "allow-new", "deny-new"},
    {"rgba", "allow-rgba", "deny-rgba"},
    {"size", "allow-size", "deny-size"},
};
constexpr std::string_view image_default[] = {"allow-new", "allow-from-bytes", "allow-from-path",
                                              "allow-rgba", "allow-size"};

constexpr CommandRow path_commands[] = {
    {"basename", "allow-basename", "deny-basename"},
    {"dirname", "allow-dirname", "deny-dirname"},
    {"extname", "allow-extname", "deny-extname"},
    {"is_absolute", "allow-is-absolute", "deny-is-absolute"},
    {"join", "allow-join", "deny-join"},
    {"normalize", "allow-normalize", "deny-normalize"},
    {"resolve", "allow-resolve", "deny-resolve"},
    {"resolve_directory", "allow-resolve-directory", "deny-resolve-directory"},
};
constexpr std::string_view path_default[] = {
    "allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
    "allow-dirname",           "allow-extname", "allow-basename",  "allow-is-absolute"};

constexpr CommandRow resources_commands[] = {
    {"close", "allow-close", "deny-close"},
};
constexpr std::string_view resources_default[] = {"allow-close"};

TEST(CoreManifests, HoldTheirCommandsAndDefaultSets) {
    expect_manifest("core", {}, core_default);
    expect_manifest("core:app", app_commands, app_default);
    expect_manifest("core:event", event_commands, event_default);
    expect_manifest("core:image", image_commands, image_default);
    expect_manifest("core:path", path_commands, path_default);
    expect_manifest("core:resources", resources_commands, resources_default);
}

}  // namespace
