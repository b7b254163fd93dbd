// What a window, its web view, the monitors and the pointer look like, in physical pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/config.hpp"

namespace framework {

struct PhysicalPosition {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct PhysicalSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

struct PhysicalRect {
    PhysicalPosition position;
    PhysicalSize size;
    friend bool operator==(const PhysicalRect&, const PhysicalRect&) = default;
};

struct MonitorInfo {
    std::optional<std::string> name;
    PhysicalRect bounds;
    PhysicalRect work_area;  // the bounds less panels and docks
    double scale_factor = 1.0;
    bool primary = false;
};

struct WindowState {
    std::string title;
    PhysicalRect inner;  // the content area, on the screen
    PhysicalRect outer;  // with the frame the window manager draws
    double scale_factor = 1.0;
    bool fullscreen = false;
    bool minimized = false;
    bool maximized = false;
    bool focused = false;
    bool decorated = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool visible = true;
    bool enabled = true;
    bool always_on_top = false;
    Theme theme = Theme::light;
};

}  // namespace framework
