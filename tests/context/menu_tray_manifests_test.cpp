#include <gtest/gtest.h>

#include "manifest_table.hpp"

namespace {

using zolan::testing::CommandRow;
using zolan::testing::expect_manifest;

// Each default set is the "allow-" permission of every row, in the rows' order.
std::vector<std::string_view> allow_column(std::span<const CommandRow> rows) {
    std::vector<std::string_view> allows;
    for (const auto& row : rows) allows.push_back(row.allow);
    return allows;
}

// Commands in the order of each plug-in's default set.
constexpr CommandRow menu_commands[] = {
    {"new", "allow-new", "deny-new"},
    {"append", "allow-append", "deny-append"},
    {"prepend", "allow-prepend", "deny-prepend"},
    {"insert", "allow-insert", "deny-insert"},
    {"remove", "allow-remove", "deny-remove"},
    {"remove_at", "allow-remove-at", "deny-remove-at"},
    {"items", "allow-items", "deny-items"},
    {"get", "allow-get", "deny-get"},
    {"popup", "allow-popup", "deny-popup"},
    {"create_default", "allow-create-default", "deny-create-default"},
    {"set_as_app_menu", "allow-set-as-app-menu", "deny-set-as-app-menu"},
    {"set_as_window_menu", "allow-set-as-window-menu", "deny-set-as-window-menu"},
    {"text", "allow-text", "deny-text"},
    {"set_text", "allow-set-text", "deny-set-text"},
    {"is_enabled", "allow-is-enabled", "deny-is-enabled"},
    {"set_enabled", "allow-set-enabled", "deny-set-enabled"},
    {"set_accelerator", "allow-set-accelerator", "deny-set-accelerator"},
    {"set_as_windows_menu_for_nsapp", "allow-set-as-windows-menu-for-nsapp",
     "deny-set-as-windows-menu-for-nsapp"},
    {"set_as_help_menu_for_nsapp", "allow-set-as-help-menu-for-nsapp",
     "deny-set-as-help-menu-for-nsapp"},
    {"is_checked", "allow-is-checked", "deny-is-checked"},
    {"set_checked", "allow-set-checked", "deny-set-checked"},
    {"set_icon", "allow-set-icon", "deny-set-icon"},
};

constexpr CommandRow tray_commands[] = {
    {"new", "allow-new", "deny-new"},
    {"get_by_id", "allow-get-by-id", "deny-get-by-id"},
    {"remove_by_id", "allow-remove-by-id", "deny-remove-by-id"},
    {"set_icon", "allow-set-icon", "deny-set-icon"},
    {"set_menu", "allow-set-menu", "deny-set-menu"},
    {"set_tooltip", "allow-set-tooltip", "deny-set-tooltip"},
    {"set_title", "allow-set-title", "deny-set-title"},
    {"set_visible", "allow-set-visible", "deny-set-visible"},
    {"set_temp_dir_path", "allow-set-temp-dir-path", "deny-set-temp-dir-path"},
    {"set_icon_as_template", "allow-set-icon-as-template", "deny-set-icon-as-template"},
    {"set_icon_with_as_template", "allow-set-icon-with-as-template",
     "deny-set-icon-with-as-template"},
    {"set_show_menu_on_left_click", "allow-set-show-menu-on-left-click",
     "deny-set-show-menu-on-left-click"},
};

TEST(MenuAndTrayManifests, HoldTheirCommandsAndDefaultSets) {
    expect_manifest("core:menu", menu_commands, allow_column(menu_commands));
    expect_manifest("core:tray", tray_commands, allow_column(tray_commands));
}

}  // namespace
