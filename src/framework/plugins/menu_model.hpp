// The menus pages build with "plugin:menu|…": a tree of items kept in the page's resource table,
// turned into plain entries each time a backend shows it.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/menu_entry.hpp"
#include "framework/plugins/resource_table.hpp"

namespace framework::plugins {

enum class MenuKind { menu, submenu, normal, check, icon, predefined };

// "Menu", "Submenu", "MenuItem", "Check", "Icon" and "Predefined", as pages name them.
std::optional<MenuKind> menu_kind_named(std::string_view name);
std::string_view menu_kind_name(MenuKind kind);
// "Copy", "SelectAll", "CloseWindow"...
std::optional<PredefinedAction> predefined_named(std::string_view name);
// What a predefined item says when the page gives it no text of its own.
std::string_view predefined_default_text(PredefinedAction action);

// Menus nested deeper than this are not shown: nothing a user could reach.
inline constexpr std::size_t max_menu_depth = 16;
// A submenu may sit in several places, each shown in full, so a few small menus could expand
// to millions of entries; no real menu comes near this.
inline constexpr std::size_t max_menu_entries = 10'000;
// The items that menus of all pages hold at one time.
inline constexpr std::size_t max_menu_items = 10'000;

struct MenuNode final : Resource {
    MenuNode(MenuKind k, std::uint64_t unique_key) : kind(k), key(unique_key) {}
    std::string_view kind_name() const override;
    bool holds_items() const { return kind == MenuKind::menu || kind == MenuKind::submenu; }

    MenuKind kind;
    std::uint64_t key;  // unique in the process: activations come back by it
    std::string id;     // the page's own name for the item
    std::string text;
    bool enabled = true;
    bool checked = false;
    std::optional<Accelerator> accelerator;
    std::optional<Image> icon;
    PredefinedAction action = PredefinedAction::separator;
    std::vector<std::shared_ptr<MenuNode>> items;
    ResourceId rid = 0;  // the id it was last given in its page's table
};

// Puts items at a position of a menu or submenu. A menu goes into no other menu, and no item
// goes into itself or into one of its own submenus.
std::expected<void, std::string> insert_menu_items(
    MenuNode& parent, std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& items);
std::expected<void, std::string> remove_menu_item(MenuNode& parent, const MenuNode& item);
std::expected<std::shared_ptr<MenuNode>, std::string> remove_menu_item_at(MenuNode& parent,
                                                                          std::size_t position);
// The first item with this id, depth first, the node itself excluded.
std::shared_ptr<MenuNode> find_menu_item(const MenuNode& root, std::string_view id);
// The items of a menu or submenu as a backend shows them.
std::expected<std::vector<MenuEntry>, std::string> menu_entries(const MenuNode& menu);

// "CmdOrCtrl+Shift+S", "Alt+F4", "F9": modifiers and one key, joined by "+", any case.
std::expected<Accelerator, std::string> parse_accelerator(std::string_view text);

}  // namespace framework::plugins
