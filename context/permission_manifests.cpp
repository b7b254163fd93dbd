// The permission catalogue of the framework's plug-ins. Each plug-in is held as its command
// names; its permissions follow from them by one rule: "allow-"/"deny-" and the command with
// every "_" turned into "-".
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "build_app_context.hpp"

namespace zolan {
namespace {

using Names = std::span<const std::string_view>;

// One row of the catalogue. It owns nothing: the views and spans refer to string literals and
// constexpr arrays that live as long as the program. A command belongs in just one of the two
// lists, because manifest_of() joins them without looking for duplicates.
struct PluginCommands {
    std::string_view key;
    Names default_set;  // commands of the default set, in the set's own order
    Names others;       // commands outside the default set
};

// The order of a default list is part of the result: manifest_of() copies it unsorted into the
// members of the set, which here begin "allow-version", "allow-name", "allow-framework-version".
constexpr std::string_view app_default[] = {"version",           "name",
                                            "framework_version", "identifier",
                                            "bundle_type",       "register_listener",
                                            "remove_listener",   "supports_multiple_windows"};
// These commands also get an allow and a deny permission; they are merely not named by the default
// set. With eight names in each list, core:app has 16 commands and 32 permissions.
constexpr std::string_view app_others[] = {"app_hide",
                                           "app_show",
                                           "default_window_icon",
                                           "exit",
                                           "fetch_data_store_identifiers",
                                           "remove_data_store",
                                           "set_app_theme",
                                           "set_dock_visibility"};
constexpr std::string_view event_default[] = {"listen", "unlisten", "emit", "emit_to"};
// Names need to be unique only within one plug-in. "new" also occurs for the menu and the tray,
// but each row gets a manifest of its own, so the three "allow-new" identifiers never meet.
constexpr std::string_view image_default[] = {"new", "from_bytes", "from_path", "rgba", "size"};
// No entry depends on the platform, so the names ending in "_for_nsapp" are catalogued on every
// system. "set_as_window_menu" and "set_as_windows_menu_for_nsapp" are two different commands.
constexpr std::string_view menu_default[] = {"new",
                                             "append",
                                             "prepend",
                                             "insert",
                                             "remove",
                                             "remove_at",
                                             "items",
                                             "get",
                                             "popup",
                                             "create_default",
                                             "set_as_app_menu",
                                             "set_as_window_menu",
                                             "text",
                                             "set_text",
                                             "is_enabled",
                                             "set_enabled",
                                             "set_accelerator",
                                             "set_as_windows_menu_for_nsapp",
                                             "set_as_help_menu_for_nsapp",
                                             "is_checked",
                                             "set_checked",
                                             "set_icon"};
constexpr std::string_view path_default[] = {
    "resolve_directory", "resolve", "normalize", "join",
    "dirname",           "extname", "basename",  "is_absolute"};
constexpr std::string_view resources_default[] = {"close"};
constexpr std::string_view tray_default[] = {"new",
                                             "get_by_id",
                                             "remove_by_id",
                                             "set_icon",
                                             "set_menu",
                                             "set_tooltip",
                                             "set_title",
                                             "set_visible",
                                             "set_temp_dir_path",
                                             "set_icon_as_template",
                                             "set_icon_with_as_template",
                                             "set_show_menu_on_left_click"};
// resolved_permission_table.cpp holds its own sorted copy of these four names. Changing the
// default set here does not change what is granted there, and the same goes for the other default
// lists.
constexpr std::string_view webview_default[] = {"get_all_webviews", "webview_position",
                                                "webview_size", "internal_toggle_devtools"};
constexpr std::string_view webview_others[] = {"clear_all_browsing_data",
                                               "create_webview",
                                               "create_webview_window",
                                               "print",
                                               "reparent",
                                               "set_webview_auto_resize",
                                               "set_webview_background_color",
                                               "set_webview_focus",
                                               "set_webview_position",
                                               "set_webview_size",
                                               "set_webview_zoom",
                                               "webview_close",
                                               "webview_hide",
                                               "webview_show"};
// "internal_toggle_maximize" is in the default set while "toggle_maximize" is in window_others, so
// a grant of the set covers the first and not the second.
constexpr std::string_view window_default[] = {"get_all_windows",    "scale_factor",
                                               "inner_position",     "outer_position",
                                               "inner_size",         "outer_size",
                                               "is_fullscreen",      "is_minimized",
                                               "is_maximized",       "is_focused",
                                               "is_decorated",       "is_resizable",
                                               "is_maximizable",     "is_minimizable",
                                               "is_closable",        "is_visible",
                                               "is_enabled",         "title",
                                               "current_monitor",    "primary_monitor",
                                               "monitor_from_point", "available_monitors",
                                               "cursor_position",    "theme",
                                               "is_always_on_top",   "activity_name",
                                               "scene_identifier",   "internal_toggle_maximize"};
// With these 51 names and the 28 above, core:window has 79 commands and so 158 permissions, of
// which its default set names 28.
constexpr std::string_view window_others[] = {"center",
                                              "close",
                                              "create",
                                              "destroy",
                                              "hide",
                                              "maximize",
                                              "minimize",
                                              "request_user_attention",
                                              "set_always_on_bottom",
                                              "set_always_on_top",
                                              "set_background_color",
                                              "set_badge_count",
                                              "set_badge_label",
                                              "set_closable",
                                              "set_content_protected",
                                              "set_cursor_grab",
                                              "set_cursor_icon",
                                              "set_cursor_position",
                                              "set_cursor_visible",
                                              "set_decorations",
                                              "set_effects",
                                              "set_enabled",
                                              "set_focus",
                                              "set_focusable",
                                              "set_fullscreen",
                                              "set_fullscreen_on_monitor",
                                              "set_icon",
                                              "set_ignore_cursor_events",
                                              "set_max_size",
                                              "set_maximizable",
                                              "set_min_size",
                                              "set_minimizable",
                                              "set_overlay_icon",
                                              "set_position",
                                              "set_progress_bar",
                                              "set_resizable",
                                              "set_shadow",
                                              "set_simple_fullscreen",
                                              "set_size",
                                              "set_size_constraints",
                                              "set_skip_taskbar",
                                              "set_theme",
                                              "set_title",
                                              "set_title_bar_style",
                                              "set_visible_on_all_workspaces",
                                              "show",
                                              "start_dragging",
                                              "start_resize_dragging",
                                              "toggle_maximize",
                                              "unmaximize",
                                              "unminimize"};
// The set covers both commands, but the application's grant names only "process:allow-restart", so
// "exit" is catalogued here and has no key in the resolved table. core:app lists an "exit" of its
// own too.
constexpr std::string_view process_default[] = {"exit", "restart"};
// "download_and_install" is a command with its own permission, "allow-download-and-install"; the
// permissions for "download" and "install" do not name it.
constexpr std::string_view updater_default[] = {"check", "download", "install",
                                                "download_and_install"};

// In ascending key order; "core" groups the nine built-in default sets.
const std::array<PluginCommands, 11> plugins = {{
    {"core:app", app_default, app_others},
    {"core:event", event_default, {}},
    {"core:image", image_default, {}},
    {"core:menu", menu_default, {}},
    {"core:path", path_default, {}},
    {"core:resources", resources_default, {}},
    {"core:tray", tray_default, {}},
    {"core:webview", webview_default, webview_others},
    {"core:window", window_default, window_others},
    {"process", process_default, {}},
    {"updater", updater_default, {}},
}};

// References to the sets of other manifests, not to permissions: each is a key from plugins
// followed by ":default". A new "core:" row in plugins stays outside the core set until it is
// named here as well.
constexpr std::string_view core_default[] = {
    "core:path:default",      "core:event:default", "core:window:default",
    "core:webview:default",   "core:app:default",   "core:image:default",
    "core:resources:default", "core:menu:default",  "core:tray:default"};

// Works on a copy, so the command itself keeps its underscores. "emit_to" gives "emit-to", and a
// name without underscores, such as "rgba", comes back unchanged.
std::string hyphenated(std::string_view command) {
    std::string text(command);
    std::ranges::replace(text, '_', '-');
    return text;
}

// Takes the members exactly as given, since two forms pass through here: "allow-" names that
// belong to one plug-in, and full references such as "core:path:default" for the core group.
framework::acl::PermissionSet default_set(std::vector<std::string> members) {
    return {.identifier = "default", .description = "", .members = std::move(members)};
}

// Derives a whole manifest from one row. For "process" the default set holds "allow-exit" and
// "allow-restart", and the permissions are those two plus "deny-exit" and "deny-restart". No
// default set ever refers to a deny permission.
framework::acl::PermissionManifest manifest_of(const PluginCommands& plugin) {
    framework::acl::PermissionManifest manifest;
    std::vector<std::string> members;
    // Reads the row's own list and not the sorted one made below, which is what preserves the
    // order of the set.
    for (auto command : plugin.default_set) members.push_back("allow-" + hyphenated(command));
    manifest.default_set = default_set(std::move(members));

    // A working list, as the constant tables cannot be sorted in place. Only views are copied, not
    // the text.
    std::vector<std::string_view> commands(plugin.default_set.begin(), plugin.default_set.end());
    commands.insert(commands.end(), plugin.others.begin(), plugin.others.end());
    // Mixes both lists in byte order of the raw names: core:app starts with "app_hide",
    // "app_show", "bundle_type", the last of them from the default set. A prefix comes first, so
    // "remove" precedes "remove_at".
    std::ranges::sort(commands);
    for (auto command : commands) {
        // Only the identifier is hyphenated. The command keeps its real spelling, so
        // "allow-set-icon" allows "set_icon".
        framework::acl::Permission allow{.identifier = "allow-" + hyphenated(command),
                                         .allowed_commands = {std::string(command)}};
        framework::acl::Permission deny{.identifier = "deny-" + hyphenated(command),
                                        .denied_commands = {std::string(command)}};
        // The identifier is passed as an lvalue, so the key is a copy and the moved permission
        // still carries its own identifier.
        manifest.permissions.emplace(allow.identifier, std::move(allow));
        manifest.permissions.emplace(deny.identifier, std::move(deny));
    }
    return manifest;
}

}  // namespace

// Gives twelve manifests, "core" and one for each row of plugins, built afresh on every call and
// owned by the caller.
framework::acl::ManifestMap permission_manifests() {
    framework::acl::ManifestMap manifests;
    // The core manifest gets no permissions of its own, only a default set that points at the nine
    // others.
    framework::acl::PermissionManifest core;
    // The braces select the vector's iterator-range constructor, which makes a string from each
    // view in the order of the array.
    core.default_set = default_set({std::begin(core_default), std::end(core_default)});
    manifests.insert_or_assign("core", std::move(core));
    // Keys must differ, as a later row would replace an earlier one with the same key. The array's
    // size is written out: an extra row does not compile, but a missing one would be filled with
    // an empty row and add a manifest without a name.
    for (const auto& plugin : plugins)
        manifests.insert_or_assign(std::string(plugin.key), manifest_of(plugin));
    return manifests;
}

}  // namespace zolan
