// The plug-in commands the application's grant ("core:default", "process:allow-restart",
// "updater:default") resolved to when the program was built: 97 keys, each for local pages in
// the window "main".
#include <array>
#include <stdexcept>
#include <string_view>

#include "build_app_context.hpp"

namespace zolan {
namespace {

// The plug-in name is the bare one used in command keys: "window" here, where the catalogue says
// "core:window".
struct Keys {
    std::string_view plugin;
    std::span<const std::string_view> commands;
};

// The same eight commands as app_default in permission_manifests.cpp, but sorted. "exit" and the
// others outside that set are absent, so they get no key.
constexpr std::string_view app[] = {
    "bundle_type",     "framework_version",         "identifier", "name", "register_listener",
    "remove_listener", "supports_multiple_windows", "version"};
constexpr std::string_view event[] = {"emit", "emit_to", "listen", "unlisten"};
constexpr std::string_view image[] = {"from_bytes", "from_path", "new", "rgba", "size"};
constexpr std::string_view menu[] = {"append",
                                     "create_default",
                                     "get",
                                     "insert",
                                     "is_checked",
                                     "is_enabled",
                                     "items",
                                     "new",
                                     "popup",
                                     "prepend",
                                     "remove",
                                     "remove_at",
                                     "set_accelerator",
                                     "set_as_app_menu",
                                     "set_as_help_menu_for_nsapp",
                                     "set_as_window_menu",
                                     "set_as_windows_menu_for_nsapp",
                                     "set_checked",
                                     "set_enabled",
                                     "set_icon",
                                     "set_text",
                                     "text"};
constexpr std::string_view path[] = {"basename", "dirname",   "extname", "is_absolute",
                                     "join",     "normalize", "resolve", "resolve_directory"};
// Only "restart", because the grant names that single permission and not the default set of the
// plug-in, which would bring in "exit" too.
constexpr std::string_view process[] = {"restart"};
constexpr std::string_view resources[] = {"close"};
constexpr std::string_view tray[] = {"get_by_id",
                                     "new",
                                     "remove_by_id",
                                     "set_icon",
                                     "set_icon_as_template",
                                     "set_icon_with_as_template",
                                     "set_menu",
                                     "set_show_menu_on_left_click",
                                     "set_temp_dir_path",
                                     "set_title",
                                     "set_tooltip",
                                     "set_visible"};
constexpr std::string_view updater[] = {"check", "download", "download_and_install", "install"};
constexpr std::string_view webview[] = {"get_all_webviews", "internal_toggle_devtools",
                                        "webview_position", "webview_size"};
// All 28 commands of the default window set. Commands that change a window, such as "set_title" or
// "close", are not among them; "internal_toggle_maximize" is the exception that the set itself
// contains.
constexpr std::string_view window[] = {
    "activity_name",      "available_monitors", "current_monitor", "cursor_position",
    "get_all_windows",    "inner_position",     "inner_size",      "internal_toggle_maximize",
    "is_always_on_top",   "is_closable",        "is_decorated",    "is_enabled",
    "is_focused",         "is_fullscreen",      "is_maximizable",  "is_maximized",
    "is_minimizable",     "is_minimized",       "is_resizable",    "is_visible",
    "monitor_from_point", "outer_position",     "outer_size",      "primary_monitor",
    "scale_factor",       "scene_identifier",   "theme",           "title"};

// The size is fixed at 11: one row too many does not compile, while one too few leaves an empty
// row that adds no keys.
constexpr std::array<Keys, 11> granted = {{
    {"app", app},
    {"event", event},
    {"image", image},
    {"menu", menu},
    {"path", path},
    {"process", process},
    {"resources", resources},
    {"tray", tray},
    {"updater", updater},
    {"webview", webview},
    {"window", window},
}};

}  // namespace

// Expands the rows above into one entry per command. Nothing is looked up in
// permission_manifests(), so a change to the grant or to a default set has to be carried over into
// these lists by hand.
framework::acl::ResolvedPermissionTable resolved_permission_table() {
    // Compiled once before the loops; each grant then receives its own copy of the pattern.
    auto main_window = framework::acl::WildcardPattern::compile("main");
    if (!main_window) throw std::runtime_error("window pattern: " + main_window.error());

    framework::acl::ResolvedPermissionTable table;
    for (const auto& plugin : granted) {
        for (auto command : plugin.commands) {
            framework::acl::CommandGrant grant{.origin = framework::acl::LocalOrigin{},
                                               .windows = {*main_window},
                                               .webviews = {},
                                               .scope_id = std::nullopt};
            // For the command "inner_size" of "window" the key is "plugin:window|inner_size". The
            // command keeps its underscores, unlike a permission identifier.
            std::string key = "plugin:" + std::string(plugin.plugin) + "|" + std::string(command);
            // Each key holds a list with a single grant. A repeated command would replace the
            // earlier entry and not add a second grant, so the number of keys equals the number of
            // names only while no list repeats one.
            table.allowed.insert_or_assign(std::move(key), std::vector{std::move(grant)});
        }
    }
    // Every key above starts with "plugin:", so the table has no entries for commands that the
    // application defines itself.
    table.app_command_check = false;
    return table;
}

}  // namespace zolan
