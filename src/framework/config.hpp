// The application's build-time configuration, as the framework reads it. Every member starts at
// the value the framework takes when a configuration leaves it out.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace framework {

inline constexpr const char* default_window_title = "framework app";

// Where a window's web view starts: a path served by the application, or a URL.
struct AppPath {
    // The GTK backend puts app_origin and a slash in front of this, so it is written without a
    // leading slash: "index.html" is loaded as app_origin + "/index.html".
    std::string path;
    friend bool operator==(const AppPath&, const AppPath&) = default;
};
// A type of its own although it too holds one string: the variant's alternative decides whether
// the text is joined to the application's origin or loaded unchanged, and equal texts in the two
// types do not compare equal.
struct ExternalUrl {
    std::string url;
    friend bool operator==(const ExternalUrl&, const ExternalUrl&) = default;
};
using WindowUrl = std::variant<AppPath, ExternalUrl>;

// In an optional PreventOverflow four cases stay apart: absent, false, true, and a margin. A
// default-made variant holds false, its first alternative.
struct OverflowMargin {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const OverflowMargin&, const OverflowMargin&) = default;
};
using PreventOverflow = std::variant<bool, OverflowMargin>;

// Fractions are allowed here; a popup menu rounds them to whole pixels, so 10.6 becomes 11.
struct LogicalPosition {
    double x = 0;
    double y = 0;
    friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

struct Color {
    // Alpha starts at 0 like the colours, so code that fills in red, green and blue must set alpha
    // as well.
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

struct WindowEffects {
    std::vector<std::string> effects;
    std::optional<std::string> state;
    std::optional<double> radius;
    std::optional<Color> color;
    std::optional<std::string> material;
    friend bool operator==(const WindowEffects&, const WindowEffects&) = default;
};

enum class Theme { light, dark };
enum class TitleBarStyle { visible, transparent, overlay };
enum class BackgroundThrottling { disabled, suspend, throttle };
enum class ScrollBarStyle { default_style, fluent_overlay };

// One window of the application, its 63 keys in the framework's field order.
struct WindowConfig {
    // Backend calls name their window by this label and fail when it does not match.
    std::string label = "main";
    bool create = true;
    WindowUrl url = AppPath{"index.html"};
    std::optional<std::string> user_agent;
    bool drag_drop_enabled = true;
    bool center = false;
    // The GTK backend moves the window only when x and y are both set; one alone has no effect
    // there.
    std::optional<double> x;
    std::optional<double> y;
    // Width and height are cut to whole pixels when the window is made: 800.9 becomes 800.
    double width = 800.0;
    double height = 600.0;
    // The four limits may be set one by one. The GTK backend fills the missing half of a pair with
    // 0 for a minimum and G_MAXINT16 for a maximum.
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<PreventOverflow> prevent_overflow;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    std::string title = default_window_title;
    bool fullscreen = false;
    bool focus = true;
    bool focusable = true;
    bool transparent = false;
    bool maximized = false;
    // When false, the GTK backend still creates the window and loads its page, but does not show
    // it.
    bool visible = true;
    bool decorations = true;
    bool always_on_bottom = false;
    bool always_on_top = false;
    bool visible_on_all_workspaces = false;
    bool content_protected = false;
    bool skip_taskbar = false;
    std::optional<std::string> window_classname;
    bool no_redirection_bitmap = false;
    std::optional<Theme> theme;
    TitleBarStyle title_bar_style = TitleBarStyle::visible;
    std::optional<LogicalPosition> traffic_light_position;
    bool hidden_title = false;
    bool accept_first_mouse = false;
    std::optional<std::string> tabbing_identifier;
    std::optional<std::string> additional_browser_args;
    bool shadow = true;
    std::optional<WindowEffects> window_effects;
    bool incognito = false;
    std::optional<std::string> parent;
    std::optional<std::string> proxy_url;
    bool zoom_hotkeys_enabled = false;
    bool browser_extensions_enabled = false;
    bool use_https_scheme = false;
    // Three states: absent leaves the choice to the reader of the configuration, which is not the
    // same as false.
    std::optional<bool> devtools;
    std::optional<Color> background_color;
    std::optional<BackgroundThrottling> background_throttling;
    // Stated in the negative, so the backend inverts it when it sets the web view's JavaScript
    // switch.
    bool javascript_disabled = false;
    bool allow_link_preview = true;
    bool disable_input_accessory_view = false;
    std::optional<std::string> data_directory;
    // Exactly 16 bytes when present; a list of another length cannot be stored here and has to be
    // dealt with while reading.
    std::optional<std::array<std::uint8_t, 16>> data_store_identifier;
    ScrollBarStyle scroll_bar_style = ScrollBarStyle::default_style;
    bool limit_navigations_to_app_bound_domains = false;
    std::optional<std::string> activity_name;
    std::optional<std::string> created_by_activity_name;
    std::optional<std::string> requested_by_scene_identifier;
    bool general_autofill_enabled = true;

    // The defaulted comparison takes in every member, so a new field joins it by itself, provided
    // its type can be compared.
    friend bool operator==(const WindowConfig&, const WindowConfig&) = default;
};

// The protocol that would serve files of the machine to pages.
struct AssetProtocolConfig {
    // Off and with an empty scope by default, so a configuration that says nothing about it
    // enables nothing.
    bool enable = false;
    std::vector<std::string> scope;
    friend bool operator==(const AssetProtocolConfig&, const AssetProtocolConfig&) = default;
};

// Pages call the host's command bridge directly ("brownfield"); it is the only pattern built.
enum class Pattern { brownfield };

struct SecurityConfig {
    // An absent policy and an empty one are different values; code that reads this must test the
    // optional before the text.
    std::optional<std::string> csp;
    std::optional<std::string> dev_csp;
    // A sorted map, so two configurations compare equal whatever order their headers were written
    // in. The lists in these structs do compare by order.
    std::optional<std::map<std::string, std::string>> headers;
    std::vector<std::string> capabilities;
    bool dangerous_disable_asset_csp_modification = false;
    AssetProtocolConfig asset_protocol;
    Pattern pattern = Pattern::brownfield;
    bool freeze_prototype = false;
    friend bool operator==(const SecurityConfig&, const SecurityConfig&) = default;
};

struct TrayIconConfig {
    std::string icon_path;
    friend bool operator==(const TrayIconConfig&, const TrayIconConfig&) = default;
};

struct AppSection {
    // Empty by default: the defaults of WindowConfig describe a window that is listed, and do not
    // add one.
    std::vector<WindowConfig> windows;
    SecurityConfig security;
    std::optional<TrayIconConfig> tray_icon;
    std::optional<std::string> windows_webview_install_mode;
    bool macos_private_api = false;
    bool with_global_framework = false;
    bool enable_gtk_app_id = false;
    friend bool operator==(const AppSection&, const AppSection&) = default;
};

// Where the web interface comes from when the program is built.
struct FrontendUrl {
    std::string url;
    friend bool operator==(const FrontendUrl&, const FrontendUrl&) = default;
};
struct FrontendDirectory {
    std::string path;
    friend bool operator==(const FrontendDirectory&, const FrontendDirectory&) = default;
};
struct FrontendFiles {
    std::vector<std::string> paths;
    friend bool operator==(const FrontendFiles&, const FrontendFiles&) = default;
};
using FrontendDist = std::variant<FrontendUrl, FrontendDirectory, FrontendFiles>;

struct BuildConfig {
    // Absent differs from a default-made FrontendDist, which holds a FrontendUrl with empty text.
    std::optional<FrontendDist> frontend_dist;
    std::optional<std::string> dev_url;
    std::optional<std::string> before_dev_command;
    std::optional<std::string> before_build_command;
    std::optional<std::string> before_bundle_command;
    std::vector<std::string> features;
    std::vector<std::string> additional_watch_folders;
    friend bool operator==(const BuildConfig&, const BuildConfig&) = default;
};

struct BundleConfig {
    bool active = false;
    std::vector<std::string> targets;
    std::vector<std::string> icon;
    std::optional<std::string> copyright;
    std::optional<std::string> publisher;
    friend bool operator==(const BundleConfig&, const BundleConfig&) = default;
};

// Plug-in name to that plug-in's settings.
using PluginConfig = std::unordered_map<std::string, nlohmann::json>;

struct Config {
    std::optional<std::string> schema;
    std::optional<std::string> product_name;
    std::optional<std::string> main_binary_name;
    std::optional<std::string> version;
    // A plain string among optional ones: when it is left out it is empty, not absent, so a check
    // for it must test for emptiness.
    std::string identifier;
    AppSection app;
    BuildConfig build;
    BundleConfig bundle;
    // The map is unordered, so code that walks it must not depend on the order of the plug-ins.
    PluginConfig plugins;
};

}  // namespace framework
