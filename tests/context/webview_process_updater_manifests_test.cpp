#include <gtest/gtest.h>

#include "manifest_table.hpp"

namespace {

using zolan::testing::CommandRow;
using zolan::testing::expect_manifest;

// Commands in ascending order; each default set in its own order.
constexpr CommandRow webview_commands[] = {
    {"clear_all_browsing_data", "allow-clear-all-browsing-data", "deny-clear-all-browsing-data"},
    {"create_webview", "allow-create-webview", "deny-create-webview"},
    {"create_webview_window", "allow-create-webview-window", "deny-create-webview-window"},
    {"get_all_webviews", "allow-get-all-webviews", "deny-get-all-webviews"},
    {"internal_toggle_devtools", "allow-internal-toggle-devtools", "deny-internal-toggle-devtools"},
    {"print", "allow-print", "deny-print"},
    {"reparent", "allow-reparent", "deny-reparent"},
    {"set_webview_auto_resize", "allow-set-webview-auto-resize", "deny-set-webview-auto-resize"},
    {"set_webview_background_color", "allow-set-webview-background-color",
     "deny-set-webview-background-color"},
    {"set_webview_focus", "allow-set-webview-focus", "deny-set-webview-focus"},
    {"set_webview_position", "allow-set-webview-position", "deny-set-webview-position"},
    {"set_webview_size", "allow-set-webview-size", "deny-set-webview-size"},
    {"set_webview_zoom", "allow-set-webview-zoom", "deny-set-webview-zoom"},
    {"webview_close", "allow-webview-close", "deny-webview-close"},
    {"webview_hide", "allow-webview-hide", "deny-webview-hide"},
    {"webview_position", "allow-webview-position", "deny-webview-position"},
    {"webview_show", "allow-webview-show", "deny-webview-show"},
    {"webview_size", "allow-webview-size", "deny-webview-size"},
};
constexpr std::string_view webview_default[] = {"allow-get-all-webviews", "allow-webview-position",
                                                "allow-webview-size",
                                                "allow-internal-toggle-devtools"};

constexpr CommandRow process_commands[] = {
    {"exit", "allow-exit", "deny-exit"},
    {"restart", "allow-restart", "deny-restart"},
};
constexpr std::string_view process_default[] = {"allow-exit", "allow-restart"};

constexpr CommandRow updater_commands[] = {
    {"check", "allow-check", "deny-check"},
    {"download", "allow-download", "deny-download"},
    {"download_and_install", "allow-download-and-install", "deny-download-and-install"},
    {"install", "allow-install", "deny-install"},
};
constexpr std::string_view updater_default[] = {"allow-check", "allow-download", "allow-install",
                                                "allow-download-and-install"};

TEST(WebviewProcessUpdaterManifests, HoldTheirCommandsAndDefaultSets) {
    expect_manifest("core:webview", webview_commands, webview_default);
    expect_manifest("process", process_commands, process_default);
    expect_manifest("updater", updater_commands, updater_default);
}

}  // namespace
