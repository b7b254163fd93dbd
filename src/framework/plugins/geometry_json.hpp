// Positions, sizes and monitors as the window and webview plug-ins answer them.
#pragma once

#include <expected>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/command_args.hpp"
#include "framework/window_state.hpp"

namespace framework::plugins {

inline nlohmann::json to_json(const PhysicalPosition& position) {
    return {{"x", position.x}, {"y", position.y}};
}

inline nlohmann::json to_json(const PhysicalSize& size) {
    return {{"width", size.width}, {"height", size.height}};
}

inline nlohmann::json to_json(const MonitorInfo& monitor) {
    return {{"name", monitor.name ? nlohmann::json(*monitor.name) : nlohmann::json()},
            {"position", to_json(monitor.bounds.position)},
            {"size", to_json(monitor.bounds.size)},
            {"workArea",
             {{"position", to_json(monitor.work_area.position)},
              {"size", to_json(monitor.work_area.size)}}},
            {"scaleFactor", monitor.scale_factor}};
}

// The optional "label" argument, else the window the call came from.
inline std::expected<std::string, std::string> target_window(const Invoke& invoke) {
    auto label = read_optional_command_arg<std::string>(invoke, "label");
    if (!label) return std::unexpected(label.error());
    return label->value_or(invoke.window_label);
}

}  // namespace framework::plugins
