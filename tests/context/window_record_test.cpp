// The window record key by key: the program's value and the framework's value for a key left out,
// typed out as texts and compared with the record rendered in the same form.
#include <gtest/gtest.h>

#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "build_app_context.hpp"

namespace {

using framework::WindowConfig;

struct KeyRow {
    std::string_view key, this_program, when_absent;
};

// The framework names a window itself when the program does not; only that this is not the
// program's title is ours to check.
constexpr std::string_view frameworks_own_title = "the framework's own default title";

// In the framework's field order.
constexpr KeyRow window_keys[] = {
    {"label", R"("main")", R"("main")"},
    {"create", "true", "true"},
    {"url", R"(application path "index.html")", R"(application path "index.html")"},
    {"userAgent", "absent", "absent"},
    {"dragDropEnabled", "true", "true"},
    {"center", "true", "false"},
    {"x", "absent", "absent"},
    {"y", "absent", "absent"},
    {"width", "1366.0", "800.0"},
    {"height", "820.0", "600.0"},
    {"minWidth", "1024.0", "absent"},
    {"minHeight", "640.0", "absent"},
    {"maxWidth", "absent", "absent"},
    {"maxHeight", "absent", "absent"},
    {"preventOverflow", "absent", "absent"},
    {"resizable", "true", "true"},
    {"maximizable", "true", "true"},
    {"minimizable", "true", "true"},
    {"closable", "true", "true"},
    {"title", R"("زولان zavazezi")", "the framework's own default title"},
    {"fullscreen", "false", "false"},
    {"focus", "true", "true"},
    {"focusable", "true", "true"},
    {"transparent", "false", "false"},
    {"maximized", "true", "false"},
    {"visible", "true", "true"},
    {"decorations", "true", "true"},
    {"alwaysOnBottom", "false", "false"},
    {"alwaysOnTop", "false", "false"},
    {"visibleOnAllWorkspaces", "false", "false"},
    {"contentProtected", "false", "false"},
    {"skipTaskbar", "false", "false"},
    {"windowClassname", "absent", "absent"},
    {"noRedirectionBitmap", "false", "false"},
    {"theme", "absent", "absent"},
    {"titleBarStyle", "the default style", "the default style"},
    {"trafficLightPosition", "absent", "absent"},
    {"hiddenTitle", "false", "false"},
    {"acceptFirstMouse", "false", "false"},
    {"tabbingIdentifier", "absent", "absent"},
    {"additionalBrowserArgs", "absent", "absent"},
    {"shadow", "true", "true"},
    {"windowEffects", "absent", "absent"},
    {"incognito", "false", "false"},
    {"parent", "absent", "absent"},
    {"proxyUrl", "absent", "absent"},
    {"zoomHotkeysEnabled", "false", "false"},
    {"browserExtensionsEnabled", "false", "false"},
    {"useHttpsScheme", "false", "false"},
    {"devtools", "absent", "absent"},
    {"backgroundColor", "absent", "absent"},
    {"backgroundThrottling", "absent", "absent"},
    {"javascriptDisabled", "false", "false"},
    {"allowLinkPreview", "true", "true"},
    {"disableInputAccessoryView", "false", "false"},
    {"dataDirectory", "absent", "absent"},
    {"dataStoreIdentifier", "absent", "absent"},
    {"scrollBarStyle", R"("default")", R"("default")"},
    {"limitNavigationsToAppBoundDomains", "false", "false"},
    {"activityName", "absent", "absent"},
    {"createdByActivityName", "absent", "absent"},
    {"requestedBySceneIdentifier", "absent", "absent"},
    {"generalAutofillEnabled", "true", "true"},
};

std::string text(const std::string& value) {
    return "\"" + value + "\"";
}
std::string flag(bool value) {
    return value ? "true" : "false";
}
std::string number(double value) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1) << value;
    return out.str();
}
// Members whose content no row sets: only whether they are there counts.
template <class T>
std::string present(const T&) {
    return "present";
}
template <class T, class Render>
std::string optional(const std::optional<T>& value, Render render) {
    return value ? render(*value) : "absent";
}
std::string url(const framework::WindowUrl& value) {
    if (const auto* app = std::get_if<framework::AppPath>(&value))
        return "application path " + text(app->path);
    return "URL " + text(std::get<framework::ExternalUrl>(value).url);
}
std::string title_bar(framework::TitleBarStyle style) {
    return style == framework::TitleBarStyle{} ? "the default style" : "another style";
}
std::string scroll_bar(framework::ScrollBarStyle style) {
    return style == framework::ScrollBarStyle::default_style ? text("default")
                                                             : text("fluentOverlay");
}

std::vector<std::pair<std::string_view, std::string>> rendered(const WindowConfig& w) {
    auto texts = [](const std::string& v) { return text(v); };
    auto numbers = [](double v) { return number(v); };
    auto flags = [](bool v) { return flag(v); };
    auto some = [](const auto& v) { return present(v); };
    return {
        {"label", text(w.label)},
        {"create", flag(w.create)},
        {"url", url(w.url)},
        {"userAgent", optional(w.user_agent, texts)},
        {"dragDropEnabled", flag(w.drag_drop_enabled)},
        {"center", flag(w.center)},
        {"x", optional(w.x, numbers)},
        {"y", optional(w.y, numbers)},
        {"width", number(w.width)},
        {"height", number(w.height)},
        {"minWidth", optional(w.min_width, numbers)},
        {"minHeight", optional(w.min_height, numbers)},
        {"maxWidth", optional(w.max_width, numbers)},
        {"maxHeight", optional(w.max_height, numbers)},
        {"preventOverflow", optional(w.prevent_overflow, some)},
        {"resizable", flag(w.resizable)},
        {"maximizable", flag(w.maximizable)},
        {"minimizable", flag(w.minimizable)},
        {"closable", flag(w.closable)},
        {"title", text(w.title)},
        {"fullscreen", flag(w.fullscreen)},
        {"focus", flag(w.focus)},
        {"focusable", flag(w.focusable)},
        {"transparent", flag(w.transparent)},
        {"maximized", flag(w.maximized)},
        {"visible", flag(w.visible)},
        {"decorations", flag(w.decorations)},
        {"alwaysOnBottom", flag(w.always_on_bottom)},
        {"alwaysOnTop", flag(w.always_on_top)},
        {"visibleOnAllWorkspaces", flag(w.visible_on_all_workspaces)},
        {"contentProtected", flag(w.content_protected)},
        {"skipTaskbar", flag(w.skip_taskbar)},
        {"windowClassname", optional(w.window_classname, texts)},
        {"noRedirectionBitmap", flag(w.no_redirection_bitmap)},
        {"theme", optional(w.theme, some)},
        {"titleBarStyle", title_bar(w.title_bar_style)},
        {"trafficLightPosition", optional(w.traffic_light_position, some)},
        {"hiddenTitle", flag(w.hidden_title)},
        {"acceptFirstMouse", flag(w.accept_first_mouse)},
        {"tabbingIdentifier", optional(w.tabbing_identifier, texts)},
        {"additionalBrowserArgs", optional(w.additional_browser_args, texts)},
        {"shadow", flag(w.shadow)},
        {"windowEffects", optional(w.window_effects, some)},
        {"incognito", flag(w.incognito)},
        {"parent", optional(w.parent, texts)},
        {"proxyUrl", optional(w.proxy_url, texts)},
        {"zoomHotkeysEnabled", flag(w.zoom_hotkeys_enabled)},
        {"browserExtensionsEnabled", flag(w.browser_extensions_enabled)},
        {"useHttpsScheme", flag(w.use_https_scheme)},
        {"devtools", optional(w.devtools, flags)},
        {"backgroundColor", optional(w.background_color, some)},
        {"backgroundThrottling", optional(w.background_throttling, some)},
        {"javascriptDisabled", flag(w.javascript_disabled)},
        {"allowLinkPreview", flag(w.allow_link_preview)},
        {"disableInputAccessoryView", flag(w.disable_input_accessory_view)},
        {"dataDirectory", optional(w.data_directory, texts)},
        {"dataStoreIdentifier", optional(w.data_store_identifier, some)},
        {"scrollBarStyle", scroll_bar(w.scroll_bar_style)},
        {"limitNavigationsToAppBoundDomains", flag(w.limit_navigations_to_app_bound_domains)},
        {"activityName", optional(w.activity_name, texts)},
        {"createdByActivityName", optional(w.created_by_activity_name, texts)},
        {"requestedBySceneIdentifier", optional(w.requested_by_scene_identifier, texts)},
        {"generalAutofillEnabled", flag(w.general_autofill_enabled)},
    };
}

TEST(WindowRecord, HoldsTheProgramsValuesAndTheFrameworksDefaults) {
    auto context = zolan::build_app_context(zolan::EmbeddedAssetTable{});
    ASSERT_EQ(context.config.app.windows.size(), 1u);
    auto program = rendered(context.config.app.windows[0]);
    auto defaults = rendered(WindowConfig{});
    ASSERT_EQ(program.size(), std::size(window_keys));
    for (std::size_t i = 0; i < program.size(); ++i) {
        const KeyRow& row = window_keys[i];
        ASSERT_EQ(program[i].first, row.key);
        EXPECT_EQ(program[i].second, row.this_program) << row.key;
        if (row.when_absent == frameworks_own_title)
            EXPECT_NE(defaults[i].second, row.this_program) << row.key;
        else
            EXPECT_EQ(defaults[i].second, row.when_absent) << row.key;
    }
}

}  // namespace
