#include "framework/gtk/window_queries.hpp"

#include <cmath>
#include <string>

#include "framework/gtk/glib_memory.hpp"

namespace framework::gtk {
namespace {

PhysicalRect physical(const GdkRectangle& logical, int scale) {
    return {{logical.x * scale, logical.y * scale},
            {static_cast<std::uint32_t>(std::max(0, logical.width * scale)),
             static_cast<std::uint32_t>(std::max(0, logical.height * scale))}};
}

// The window's own theme when it has one, else the desktop's.
Theme theme_of(const WindowConfig& config) {
    if (config.theme) return *config.theme;
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return Theme::light;
    gboolean prefer_dark = FALSE;
    gchar* name = nullptr;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &name, nullptr);
    OwnedText held(name);
    std::string theme = name ? name : "";
    bool dark = prefer_dark || theme.ends_with("-dark") || theme.ends_with(":dark");
    return dark ? Theme::dark : Theme::light;
}

}  // namespace

WindowState window_state(GtkWindow* window, const WindowConfig& config) {
    GtkWidget* widget = GTK_WIDGET(window);
    WindowState state;
    const gchar* title = gtk_window_get_title(window);
    state.title = title ? title : "";
    int scale = gtk_widget_get_scale_factor(widget);
    state.scale_factor = scale;
    state.decorated = gtk_window_get_decorated(window);
    state.resizable = gtk_window_get_resizable(window);
    state.maximizable = config.maximizable && state.resizable;
    state.minimizable = config.minimizable;
    state.closable = gtk_window_get_deletable(window);
    state.enabled = gtk_widget_get_sensitive(widget);
    state.focused = gtk_window_is_active(window);
    state.visible = gtk_widget_get_visible(widget);
    state.maximized = gtk_window_is_maximized(window);
    state.theme = theme_of(config);

    GdkWindow* gdk = gtk_widget_get_window(widget);
    if (!gdk) return state;  // never shown: no place on the screen yet
    GdkWindowState flags = gdk_window_get_state(gdk);
    state.fullscreen = flags & GDK_WINDOW_STATE_FULLSCREEN;
    state.minimized = flags & GDK_WINDOW_STATE_ICONIFIED;
    state.always_on_top = flags & GDK_WINDOW_STATE_ABOVE;
    state.visible = state.visible && !(flags & GDK_WINDOW_STATE_WITHDRAWN);
    GdkRectangle inner{};
    gdk_window_get_origin(gdk, &inner.x, &inner.y);
    inner.width = gdk_window_get_width(gdk);
    inner.height = gdk_window_get_height(gdk);
    state.inner = physical(inner, scale);
    GdkRectangle outer{};
    gdk_window_get_frame_extents(gdk, &outer);
    state.outer = physical(outer, scale);
    return state;
}

PhysicalRect bounds_in_window(GtkWidget* widget) {
    int scale = gtk_widget_get_scale_factor(widget);
    GdkRectangle rect{};
    gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), 0, 0, &rect.x,
                                     &rect.y);
    rect.width = gtk_widget_get_allocated_width(widget);
    rect.height = gtk_widget_get_allocated_height(widget);
    return physical(rect, scale);
}

std::vector<MonitorInfo> monitors() {
    std::vector<MonitorInfo> list;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return list;
    for (int i = 0, count = gdk_display_get_n_monitors(display); i < count; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        int scale = gdk_monitor_get_scale_factor(monitor);
        GdkRectangle bounds{}, work_area{};
        gdk_monitor_get_geometry(monitor, &bounds);
        gdk_monitor_get_workarea(monitor, &work_area);
        MonitorInfo info{.bounds = physical(bounds, scale),
                         .work_area = physical(work_area, scale),
                         .scale_factor = static_cast<double>(scale),
                         .primary = static_cast<bool>(gdk_monitor_is_primary(monitor))};
        if (const char* model = gdk_monitor_get_model(monitor)) info.name = model;
        list.push_back(std::move(info));
    }
    return list;
}

std::optional<PhysicalPosition> cursor_position() {
    GdkDisplay* display = gdk_display_get_default();
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (!pointer) return std::nullopt;
    int x = 0, y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y);
    int scale = monitor ? gdk_monitor_get_scale_factor(monitor) : 1;
    return PhysicalPosition{x * scale, y * scale};
}

}  // namespace framework::gtk
