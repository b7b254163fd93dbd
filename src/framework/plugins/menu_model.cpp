#include "framework/plugins/menu_model.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace framework::plugins {
namespace {

struct KindName {
    MenuKind kind;
    std::string_view name;
    std::string_view article_name;
};

constexpr std::array kind_names = {
    KindName{MenuKind::menu, "Menu", "a menu"},
    KindName{MenuKind::submenu, "Submenu", "a submenu"},
    KindName{MenuKind::normal, "MenuItem", "a menu item"},
    KindName{MenuKind::check, "Check", "a check menu item"},
    KindName{MenuKind::icon, "Icon", "an icon menu item"},
    KindName{MenuKind::predefined, "Predefined", "a predefined menu item"},
};

struct PredefinedName {
    PredefinedAction action;
    std::string_view name;
    std::string_view default_text;  // what the item says when the page gives no text
};

constexpr std::array predefined_names = {
    PredefinedName{PredefinedAction::separator, "Separator", ""},
    PredefinedName{PredefinedAction::copy, "Copy", "کپی"},
    PredefinedName{PredefinedAction::cut, "Cut", "برش"},
    PredefinedName{PredefinedAction::paste, "Paste", "چسباندن"},
    PredefinedName{PredefinedAction::select_all, "SelectAll", "انتخاب همه"},
    PredefinedName{PredefinedAction::undo, "Undo", "واگرد"},
    PredefinedName{PredefinedAction::redo, "Redo", "ازنو"},
    PredefinedName{PredefinedAction::minimize, "Minimize", "کوچک کردن"},
    PredefinedName{PredefinedAction::maximize, "Maximize", "بزرگ کردن"},
    PredefinedName{PredefinedAction::fullscreen, "Fullscreen", "تمام‌صفحه"},
    PredefinedName{PredefinedAction::close_window, "CloseWindow", "بستن پنجره"},
    PredefinedName{PredefinedAction::quit, "Quit", "خروج"},
};

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// True when `target` is `from` or lies somewhere below it.
bool reaches(const MenuNode& from, const MenuNode* target, std::set<const MenuNode*>& seen) {
    if (&from == target) return true;
    if (!seen.insert(&from).second) return false;
    return std::ranges::any_of(from.items,
                               [&](const auto& item) { return reaches(*item, target, seen); });
}

std::expected<void, std::string> check_holds_items(const MenuNode& node) {
    if (node.holds_items()) return {};
    return std::unexpected(std::string(node.kind_name()) + " holds no items");
}

// `left` is how many more entries the whole menu may have.
std::expected<std::vector<MenuEntry>, std::string> entries_at(const MenuNode& menu,
                                                              std::size_t depth,
                                                              std::size_t& left) {
    if (depth > max_menu_depth)
        return std::unexpected("menus are nested deeper than " + std::to_string(max_menu_depth) +
                               " levels");
    if (menu.items.size() > left)
        return std::unexpected("the menu expands to more than " + std::to_string(max_menu_entries) +
                               " entries");
    left -= menu.items.size();
    std::vector<MenuEntry> entries;
    for (const auto& item : menu.items) {
        MenuEntry entry{.key = item->key,
                        .text = item->text,
                        .enabled = item->enabled,
                        .checked = item->checked,
                        .accelerator = item->accelerator,
                        .icon = item->icon,
                        .action = item->action};
        switch (item->kind) {
            case MenuKind::menu:  // refused by insert_menu_items
            case MenuKind::submenu: {
                entry.kind = MenuEntry::Kind::submenu;
                auto children = entries_at(*item, depth + 1, left);
                if (!children) return std::unexpected(children.error());
                entry.children = std::move(*children);
                break;
            }
            case MenuKind::normal:
                entry.kind = MenuEntry::Kind::normal;
                break;
            case MenuKind::check:
                entry.kind = MenuEntry::Kind::check;
                break;
            case MenuKind::icon:
                entry.kind = MenuEntry::Kind::icon;
                break;
            case MenuKind::predefined:
                entry.kind = MenuEntry::Kind::predefined;
                break;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

struct KeyName {
    std::string_view spelling;  // lower case
    std::string_view key;
};

constexpr std::array named_keys = {
    KeyName{"enter", "Enter"},
    KeyName{"return", "Enter"},
    KeyName{"escape", "Escape"},
    KeyName{"esc", "Escape"},
    KeyName{"tab", "Tab"},
    KeyName{"space", "Space"},
    KeyName{"backspace", "Backspace"},
    KeyName{"delete", "Delete"},
    KeyName{"del", "Delete"},
    KeyName{"insert", "Insert"},
    KeyName{"home", "Home"},
    KeyName{"end", "End"},
    KeyName{"pageup", "PageUp"},
    KeyName{"pagedown", "PageDown"},
    KeyName{"up", "Up"},
    KeyName{"arrowup", "Up"},
    KeyName{"down", "Down"},
    KeyName{"arrowdown", "Down"},
    KeyName{"left", "Left"},
    KeyName{"arrowleft", "Left"},
    KeyName{"right", "Right"},
    KeyName{"arrowright", "Right"},
    KeyName{"plus", "Plus"},
    KeyName{"minus", "Minus"},
    KeyName{"equal", "Equal"},
    KeyName{"comma", "Comma"},
    KeyName{"period", "Period"},
    KeyName{"slash", "Slash"},
    KeyName{"backslash", "Backslash"},
    KeyName{"semicolon", "Semicolon"},
    KeyName{"quote", "Quote"},
    KeyName{"backquote", "Backquote"},
    KeyName{"bracketleft", "BracketLeft"},
    KeyName{"bracketright", "BracketRight"},
};

std::optional<std::string> key_named(std::string_view token) {
    std::string spelled = lower(token);
    if (spelled.size() == 1 && std::isalnum(static_cast<unsigned char>(spelled[0])))
        return std::string(1,
                           static_cast<char>(std::toupper(static_cast<unsigned char>(spelled[0]))));
    if (spelled.size() >= 2 && spelled.size() <= 3 && spelled[0] == 'f' &&
        std::all_of(spelled.begin() + 1, spelled.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        int number = std::stoi(spelled.substr(1));
        if (number >= 1 && number <= 24 && spelled[1] != '0') return "F" + std::to_string(number);
    }
    for (const auto& named : named_keys)
        if (named.spelling == spelled) return std::string(named.key);
    return std::nullopt;
}

// Sets the modifier the token names; false when it names none.
bool apply_modifier(std::string_view token, Accelerator& accelerator) {
    std::string spelled = lower(token);
    if (spelled == "ctrl" || spelled == "control" || spelled == "cmdorctrl" ||
        spelled == "commandorcontrol" || spelled == "cmdorcontrol" || spelled == "commandorctrl")
        accelerator.control = true;
    else if (spelled == "shift")
        accelerator.shift = true;
    else if (spelled == "alt" || spelled == "option")
        accelerator.alt = true;
    else if (spelled == "super" || spelled == "cmd" || spelled == "command" || spelled == "meta")
        accelerator.super = true;
    else
        return false;
    return true;
}

}  // namespace

std::optional<MenuKind> menu_kind_named(std::string_view name) {
    for (const auto& entry : kind_names)
        if (entry.name == name) return entry.kind;
    return std::nullopt;
}

std::string_view menu_kind_name(MenuKind kind) {
    for (const auto& entry : kind_names)
        if (entry.kind == kind) return entry.name;
    return "";
}

std::optional<PredefinedAction> predefined_named(std::string_view name) {
    for (const auto& entry : predefined_names)
        if (entry.name == name) return entry.action;
    return std::nullopt;
}

std::string_view predefined_default_text(PredefinedAction action) {
    for (const auto& entry : predefined_names)
        if (entry.action == action) return entry.default_text;
    return "";
}

std::string_view MenuNode::kind_name() const {
    for (const auto& entry : kind_names)
        if (entry.kind == kind) return entry.article_name;
    return "a menu item";
}

std::expected<void, std::string> insert_menu_items(
    MenuNode& parent, std::size_t position, const std::vector<std::shared_ptr<MenuNode>>& items) {
    if (auto holds = check_holds_items(parent); !holds) return holds;
    if (position > parent.items.size())
        return std::unexpected("position " + std::to_string(position) + " is past the end of the " +
                               std::to_string(parent.items.size()) + " items");
    for (const auto& item : items) {
        if (item->kind == MenuKind::menu)
            return std::unexpected("a menu cannot be put into another menu");
        std::set<const MenuNode*> seen;
        if (reaches(*item, &parent, seen))
            return std::unexpected(
                "an item cannot be put into itself or into one of its own submenus");
    }
    parent.items.insert(parent.items.begin() + static_cast<std::ptrdiff_t>(position), items.begin(),
                        items.end());
    return {};
}

std::expected<void, std::string> remove_menu_item(MenuNode& parent, const MenuNode& item) {
    if (auto holds = check_holds_items(parent); !holds) return holds;
    auto found =
        std::ranges::find_if(parent.items, [&](const auto& held) { return held.get() == &item; });
    if (found == parent.items.end()) return std::unexpected("the item is not in this menu");
    parent.items.erase(found);
    return {};
}

std::expected<std::shared_ptr<MenuNode>, std::string> remove_menu_item_at(MenuNode& parent,
                                                                          std::size_t position) {
    if (auto holds = check_holds_items(parent); !holds) return std::unexpected(holds.error());
    if (position >= parent.items.size())
        return std::unexpected("no item at position " + std::to_string(position) + " of the " +
                               std::to_string(parent.items.size()) + " items");
    auto removed = parent.items[position];
    parent.items.erase(parent.items.begin() + static_cast<std::ptrdiff_t>(position));
    return removed;
}

std::shared_ptr<MenuNode> find_menu_item(const MenuNode& root, std::string_view id) {
    std::set<const MenuNode*> seen{&root};
    std::vector<std::shared_ptr<MenuNode>> pending(root.items.rbegin(), root.items.rend());
    while (!pending.empty()) {
        auto node = std::move(pending.back());
        pending.pop_back();
        if (node->id == id) return node;
        // An item held by several submenus is looked into once.
        if (!seen.insert(node.get()).second) continue;
        pending.insert(pending.end(), node->items.rbegin(), node->items.rend());
    }
    return nullptr;
}

std::expected<std::vector<MenuEntry>, std::string> menu_entries(const MenuNode& menu) {
    if (auto holds = check_holds_items(menu); !holds) return std::unexpected(holds.error());
    std::size_t left = max_menu_entries;
    return entries_at(menu, 1, left);
}

std::expected<Accelerator, std::string> parse_accelerator(std::string_view text) {
    Accelerator accelerator;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = text.find('+', start);
        std::string_view token =
            text.substr(start, plus == std::string_view::npos ? plus : plus - start);
        if (token.empty())
            return std::unexpected("the accelerator `" + std::string(text) + "` has an empty part");
        if (plus == std::string_view::npos) {
            auto key = key_named(token);
            if (!key)
                return std::unexpected("the accelerator `" + std::string(text) + "` ends in `" +
                                       std::string(token) + "`, which is not a key");
            accelerator.key = std::move(*key);
            return accelerator;
        }
        if (!apply_modifier(token, accelerator))
            return std::unexpected("the accelerator `" + std::string(text) + "` has `" +
                                   std::string(token) + "`, which is not a modifier");
        start = plus + 1;
    }
}

}  // namespace framework::plugins
