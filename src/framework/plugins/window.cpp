// "window": what the window, the monitors and the pointer look like, and the maximize toggle that
// drag regions use.
#include <algorithm>

#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"
#include "framework/plugins/geometry_json.hpp"

namespace framework::plugins {
namespace {

// The state of the window that the call names, given to `use`.
template <class Use>
CommandResult with_state(Invoke& invoke, AppHandle& app, Use use) {
    return read_args(invoke, target_window).then([&](const std::string& label) -> CommandResult {
        auto state = app.webview().window_state(label);
        if (!state) return std::unexpected(state.error());
        return use(*state);
    });
}

// A command answered from the window's state.
Command from_state(nlohmann::json (*answer)(const WindowState&)) {
    return [answer](Invoke& invoke, AppHandle& app) { return with_state(invoke, app, answer); };
}

std::int64_t overlap(const PhysicalRect& a, const PhysicalRect& b) {
    auto span = [](std::int64_t a0, std::int64_t a1, std::int64_t b0, std::int64_t b1) {
        return std::max<std::int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
    };
    return span(a.position.x, a.position.x + a.size.width, b.position.x,
                b.position.x + b.size.width) *
           span(a.position.y, a.position.y + a.size.height, b.position.y,
                b.position.y + b.size.height);
}

bool contains(const PhysicalRect& rect, double x, double y) {
    return x >= rect.position.x && y >= rect.position.y &&
           x < static_cast<double>(rect.position.x) + rect.size.width &&
           y < static_cast<double>(rect.position.y) + rect.size.height;
}

nlohmann::json monitor_or_null(const MonitorInfo* monitor) {
    return monitor ? to_json(*monitor) : nlohmann::json();
}

// The monitor that holds the largest part of the window.
CommandResult current_monitor(Invoke& invoke, AppHandle& app) {
    return with_state(invoke, app, [&](const WindowState& state) {
        auto monitors = app.webview().monitors();
        const MonitorInfo* best = nullptr;
        std::int64_t best_overlap = 0;
        for (const auto& monitor : monitors) {
            std::int64_t shared = overlap(monitor.bounds, state.outer);
            if (shared > best_overlap) best = &monitor, best_overlap = shared;
        }
        return monitor_or_null(best);
    });
}

CommandResult primary_monitor(Invoke&, AppHandle& app) {
    auto monitors = app.webview().monitors();
    auto primary = std::ranges::find_if(monitors, &MonitorInfo::primary);
    if (primary == monitors.end() && !monitors.empty()) primary = monitors.begin();
    return monitor_or_null(primary == monitors.end() ? nullptr : &*primary);
}

CommandResult monitor_from_point(Invoke& invoke, AppHandle& app) {
    return read_args(invoke, arg<double>("x"), arg<double>("y"))
        .then([&](double x, double y) -> CommandResult {
            auto monitors = app.webview().monitors();
            auto found = std::ranges::find_if(
                monitors, [&](const auto& m) { return contains(m.bounds, x, y); });
            return monitor_or_null(found == monitors.end() ? nullptr : &*found);
        });
}

CommandResult available_monitors(Invoke&, AppHandle& app) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& monitor : app.webview().monitors()) list.push_back(to_json(monitor));
    return list;
}

CommandResult cursor_position(Invoke&, AppHandle& app) {
    auto position = app.webview().cursor_position();
    if (!position) return std::unexpected("this system reports no pointer");
    return to_json(*position);
}

// Drag regions call this on a double click: a window the user may not resize stays as it is.
CommandResult toggle_maximize(Invoke& invoke, AppHandle& app) {
    return read_args(invoke, target_window).then([&](const std::string& label) -> CommandResult {
        auto state = app.webview().window_state(label);
        if (!state) return std::unexpected(state.error());
        if (!state->resizable) return nullptr;
        return null_or_error(app.webview().set_maximized(label, !state->maximized));
    });
}

struct FlagQuery {
    const char* command;
    bool WindowState::*flag;
};

constexpr FlagQuery flag_queries[] = {
    {"is_fullscreen", &WindowState::fullscreen},
    {"is_minimized", &WindowState::minimized},
    {"is_maximized", &WindowState::maximized},
    {"is_focused", &WindowState::focused},
    {"is_decorated", &WindowState::decorated},
    {"is_resizable", &WindowState::resizable},
    {"is_maximizable", &WindowState::maximizable},
    {"is_minimizable", &WindowState::minimizable},
    {"is_closable", &WindowState::closable},
    {"is_visible", &WindowState::visible},
    {"is_enabled", &WindowState::enabled},
    {"is_always_on_top", &WindowState::always_on_top},
};

}  // namespace

std::unique_ptr<Plugin> window_plugin() {
    CommandTable<AppHandle> commands{
        {"title", from_state([](const WindowState& s) -> nlohmann::json { return s.title; })},
        {"inner_position",
         from_state([](const WindowState& s) { return to_json(s.inner.position); })},
        {"outer_position",
         from_state([](const WindowState& s) { return to_json(s.outer.position); })},
        {"inner_size", from_state([](const WindowState& s) { return to_json(s.inner.size); })},
        {"outer_size", from_state([](const WindowState& s) { return to_json(s.outer.size); })},
        {"scale_factor",
         from_state([](const WindowState& s) -> nlohmann::json { return s.scale_factor; })},
        {"theme", from_state([](const WindowState& s) -> nlohmann::json {
             return s.theme == Theme::dark ? "dark" : "light";
         })},
        {"current_monitor", &current_monitor},
        {"primary_monitor", &primary_monitor},
        {"monitor_from_point", &monitor_from_point},
        {"available_monitors", &available_monitors},
        {"cursor_position", &cursor_position},
        // Android activities and iOS scenes: none on this system.
        {"activity_name", [](Invoke&, AppHandle&) -> CommandResult { return nullptr; }},
        {"scene_identifier", [](Invoke&, AppHandle&) -> CommandResult { return nullptr; }},
        {"get_all_windows",
         [](Invoke&, AppHandle& app) -> CommandResult { return app.webview().window_labels(); }},
        {"internal_toggle_maximize", &toggle_maximize},
    };
    for (const auto& query : flag_queries) {
        commands.emplace(query.command, [flag = query.flag](Invoke& invoke, AppHandle& app) {
            return with_state(invoke, app,
                              [flag](const WindowState& state) { return state.*flag; });
        });
    }
    return std::make_unique<CommandTablePlugin>("window", std::move(commands));
}

}  // namespace framework::plugins
