// Menus as GTK widgets: popups over the web view and menu bars of windows.
#pragma once

#include <gtk/gtk.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/config.hpp"
#include "framework/menu_entry.hpp"

namespace framework::gtk {

// What the items of one shown menu call. Both run from the event loop after the menu's own
// signal has finished, so they may replace the menu.
struct MenuCallbacks {
    MenuActivated activated;
    std::function<void(PredefinedAction)> predefined;
};

// Fills a menu or menu bar. With an accelerator group the accelerators work while the group's
// window has the focus; without one they are only shown.
void fill_menu(GtkMenuShell* shell, const std::vector<MenuEntry>& entries,
               const std::shared_ptr<MenuCallbacks>& callbacks, GtkAccelGroup* accelerators);

// Shows a menu over `over` at a point of it in its own pixels, or else at the pointer; the menu
// destroys itself once it is closed.
std::expected<void, std::string> popup_menu(GtkWidget* over, const std::vector<MenuEntry>& entries,
                                            std::optional<LogicalPosition> at,
                                            std::shared_ptr<MenuCallbacks> callbacks);

}  // namespace framework::gtk
