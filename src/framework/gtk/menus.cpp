/*
 * Builds GTK menu widgets from lists of MenuEntry, for popups and for menu bars. fill_menu() and
 * make_item() call each other, so submenus may nest to any depth, and all items share the caller's
 * MenuCallbacks. Activating an item queues its action as an idle call, so a callback runs after
 * GTK has finished with the signal. popup_menu() builds its menu without an accelerator group and
 * has it destroyed from an idle call once it closes.
 */
#include "framework/gtk/menus.hpp"

#include <array>
#include <cmath>
#include <expected>
#include <string>
#include <string_view>

#include "framework/gtk/glib_memory.hpp"
#include "framework/gtk/pixbuf.hpp"

namespace framework::gtk {
namespace {

struct KeyName {
    std::string_view key;       // as Accelerator names it
    std::string_view gdk_name;  // as gdk_keyval_from_name knows it
};

// Names that are missing here fall through to the other two rules of keyval_of(), so a new entry
// is needed only where GDK spells a longer name differently.
constexpr std::array key_names = {
    KeyName{"Enter", "Return"},
    KeyName{"Escape", "Escape"},
    KeyName{"Tab", "Tab"},
    KeyName{"Space", "space"},
    KeyName{"Backspace", "BackSpace"},
    KeyName{"Delete", "Delete"},
    KeyName{"Insert", "Insert"},
    KeyName{"Home", "Home"},
    KeyName{"End", "End"},
    KeyName{"PageUp", "Page_Up"},
    KeyName{"PageDown", "Page_Down"},
    KeyName{"Up", "Up"},
    KeyName{"Down", "Down"},
    KeyName{"Left", "Left"},
    KeyName{"Right", "Right"},
    KeyName{"Plus", "plus"},
    KeyName{"Minus", "minus"},
    KeyName{"Equal", "equal"},
    KeyName{"Comma", "comma"},
    KeyName{"Period", "period"},
    KeyName{"Slash", "slash"},
    KeyName{"Backslash", "backslash"},
    KeyName{"Semicolon", "semicolon"},
    KeyName{"Quote", "apostrophe"},
    KeyName{"Backquote", "grave"},
    KeyName{"BracketLeft", "bracketleft"},
    KeyName{"BracketRight", "bracketright"},
};

// Tries the table first, then a single character, then GDK's own names.
guint keyval_of(const std::string& key) {
    for (const auto& name : key_names)
        if (name.key == key) return gdk_keyval_from_name(std::string(name.gdk_name).c_str());
    // Lower case because Shift is carried in the modifier mask: "K" gives the key value of "k".
    // The cast takes one byte as a code point, so this fits ASCII characters.
    if (key.size() == 1)
        return gdk_keyval_to_lower(gdk_unicode_to_keyval(static_cast<guint32>(key[0])));
    return gdk_keyval_from_name(key.c_str());  // "F1" to "F24"
}

GdkModifierType modifiers_of(const Accelerator& accelerator) {
    int mask = 0;
    if (accelerator.control) mask |= GDK_CONTROL_MASK;
    if (accelerator.shift) mask |= GDK_SHIFT_MASK;
    // GDK has no mask named after Alt; MOD1 is the modifier that Alt is normally mapped to.
    if (accelerator.alt) mask |= GDK_MOD1_MASK;
    if (accelerator.super) mask |= GDK_SUPER_MASK;
    return GdkModifierType(mask);
}

// What one item does when activated; owned by the item's signal connection.
struct ItemAction {
    // Shared, so that an action waiting in the event loop keeps the callbacks alive after its menu
    // is gone.
    std::shared_ptr<MenuCallbacks> callbacks;
    std::uint64_t key = 0;
    bool predefined = false;
    // Read only when predefined is true; otherwise key tells the item.
    PredefinedAction action = PredefinedAction::separator;
};

// The idle call gets a copy of the action, because the original is freed with the signal
// connection and the item may be destroyed before the call runs.
void on_item_activated(GtkMenuItem*, gpointer data) {
    // Later, on the event loop: the callbacks may destroy the menu this signal runs in.
    run_when_idle([action = *static_cast<ItemAction*>(data)] {
        // Either callback may be empty, in which case the activation does nothing.
        if (action.predefined) {
            if (action.callbacks->predefined) action.callbacks->predefined(action.action);
        } else if (action.callbacks->activated) {
            action.callbacks->activated(action.key);
        }
    });
}

void connect_action(GtkWidget* item, ItemAction action) {
    // The action moves to the heap and belongs to the connection: GLib calls the release function
    // when the handler is disconnected, which includes the item's destruction.
    g_signal_connect_data(
        item, "activate", G_CALLBACK(on_item_activated), hand_over(std::move(action)),
        +[](gpointer data, GClosure*) { release_data<ItemAction>(data); }, GConnectFlags(0));
}

// The label of an item: shows the accelerator, and makes it work when there is a group.
GtkWidget* item_with_label(const MenuEntry& entry, GtkWidget* item, GtkAccelGroup* accelerators) {
    GtkWidget* label = gtk_accel_label_new(entry.text.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0);
    // Ties the label to the item, so that an accelerator added to the item below appears in the
    // label without being set there.
    gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), item);
    if (entry.accelerator) {
        guint key = keyval_of(entry.accelerator->key);
        GdkModifierType mods = modifiers_of(*entry.accelerator);
        // Without a group, or for a combination GTK does not accept as an accelerator, the key is
        // drawn in the label but does not trigger the item.
        if (accelerators && key && gtk_accelerator_valid(key, mods))
            gtk_widget_add_accelerator(item, "activate", accelerators, key, mods,
                                       GTK_ACCEL_VISIBLE);
        else if (key)
            gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), key, mods);
    }
    // An icon with no width or height falls back to the plain label, since there is nothing to
    // scale.
    if (entry.kind == MenuEntry::Kind::icon && entry.icon && entry.icon->width &&
        entry.icon->height) {
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
        int edge = 16 * gtk_widget_get_scale_factor(item);
        Owned<GdkPixbuf> icon(
            gdk_pixbuf_scale_simple(pixbuf_of(*entry.icon).get(), edge, edge, GDK_INTERP_BILINEAR));
        // The image widget takes its own reference to the pixbuf, so the local owner may let go at
        // the end of the block.
        gtk_box_pack_start(GTK_BOX(box), gtk_image_new_from_pixbuf(icon.get()), FALSE, FALSE, 0);
        gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
        gtk_container_add(GTK_CONTAINER(item), box);
    } else {
        gtk_container_add(GTK_CONTAINER(item), label);
    }
    return item;
}

GtkWidget* make_item(const MenuEntry& entry, const std::shared_ptr<MenuCallbacks>& callbacks,
                     GtkAccelGroup* accelerators) {
    if (entry.kind == MenuEntry::Kind::predefined && entry.action == PredefinedAction::separator)
        return gtk_separator_menu_item_new();
    GtkWidget* item = nullptr;
    if (entry.kind == MenuEntry::Kind::check) {
        item = gtk_check_menu_item_new();
        // Setting the state can emit "activate", so it has to come before connect_action();
        // otherwise building a checked item would report a click.
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), entry.checked);
    } else {
        item = gtk_menu_item_new();
    }
    item_with_label(entry, item, accelerators);
    gtk_widget_set_sensitive(item, entry.enabled);
    if (entry.kind == MenuEntry::Kind::submenu) {
        GtkWidget* submenu = gtk_menu_new();
        // The submenu shares the group of the window, so accelerators of nested items work as
        // well.
        if (accelerators) gtk_menu_set_accel_group(GTK_MENU(submenu), accelerators);
        fill_menu(GTK_MENU_SHELL(submenu), entry.children, callbacks, accelerators);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
        // An item that opens a submenu gets no action of its own.
        return item;
    }
    connect_action(item, ItemAction{.callbacks = callbacks,
                                    .key = entry.key,
                                    .predefined = entry.kind == MenuEntry::Kind::predefined,
                                    .action = entry.action});
    return item;
}

}  // namespace

void fill_menu(GtkMenuShell* shell, const std::vector<MenuEntry>& entries,
               const std::shared_ptr<MenuCallbacks>& callbacks, GtkAccelGroup* accelerators) {
    // The shell takes over the new widgets, and texts and icons are copied into them, so the
    // entries may go once this returns.
    for (const auto& entry : entries)
        gtk_menu_shell_append(shell, make_item(entry, callbacks, accelerators));
}

std::expected<void, std::string> popup_menu(GtkWidget* over, const std::vector<MenuEntry>& entries,
                                            std::optional<LogicalPosition> at,
                                            std::shared_ptr<MenuCallbacks> callbacks) {
    if (entries.empty()) return std::unexpected("an empty menu cannot be shown");
    GtkWidget* toplevel = gtk_widget_get_toplevel(over);
    GdkWindow* window = gtk_widget_get_window(toplevel);
    // A popup needs a window on the screen to be placed against; before it is realized there is no
    // GdkWindow at all.
    if (!window || !gtk_widget_get_mapped(toplevel))
        return std::unexpected("the window is not on the screen");

    // The point, in the top-level window's pixels.
    GdkRectangle point{0, 0, 1, 1};
    if (at) {
        // The caller's point is relative to `over`, while the popup is placed relative to the
        // top-level window.
        gtk_widget_translate_coordinates(over, toplevel, static_cast<int>(std::lround(at->x)),
                                         static_cast<int>(std::lround(at->y)), &point.x, &point.y);
    } else {
        GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(toplevel));
        GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
        // If the display has no seat or pointer, the point stays at the window's top left corner.
        if (pointer) gdk_window_get_device_position(window, pointer, &point.x, &point.y, nullptr);
    }

    GtkWidget* menu = gtk_menu_new();
    fill_menu(GTK_MENU_SHELL(menu), entries, callbacks, nullptr);
    gtk_menu_attach_to_widget(GTK_MENU(menu), toplevel, nullptr);
    // Destroyed once closed, after an activated item has had its signal.
    // The idle call holds a reference of its own, so a menu destroyed before it runs stays valid.
    g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell* shell, gpointer) {
                         g_idle_add_full(
                             G_PRIORITY_DEFAULT_IDLE,
                             +[](gpointer widget) -> gboolean {
                                 gtk_widget_destroy(GTK_WIDGET(widget));
                                 return G_SOURCE_REMOVE;
                             },
                             g_object_ref(shell), g_object_unref);
                     }),
                     nullptr);
    gtk_widget_show_all(menu);
    // Both anchors are the top left corner, so the menu opens with its corner at the one-pixel
    // rectangle.
    gtk_menu_popup_at_rect(GTK_MENU(menu), window, &point, GDK_GRAVITY_NORTH_WEST,
                           GDK_GRAVITY_NORTH_WEST, nullptr);
    // GTK reports no failure from the popup call, so visibility is the test. A menu that never
    // opened will not be closed either, hence it is destroyed here.
    if (!gtk_widget_get_visible(menu)) {
        gtk_widget_destroy(menu);
        return std::unexpected("the menu could not be shown");
    }
    return {};
}

}  // namespace framework::gtk
