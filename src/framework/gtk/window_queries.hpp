// What GTK and the window manager report about a window, the monitors and the pointer, in
// physical pixels.
#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "framework/config.hpp"
#include "framework/window_state.hpp"

namespace framework::gtk {

// `config` supplies what GTK keeps no state of (whether the window may be minimized).
WindowState window_state(GtkWindow* window, const WindowConfig& config);
// A widget's place inside its top-level window, and its size.
PhysicalRect bounds_in_window(GtkWidget* widget);
std::vector<MonitorInfo> monitors();
std::optional<PhysicalPosition> cursor_position();

}  // namespace framework::gtk
