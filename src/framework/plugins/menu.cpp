// "menu": menus built by a page, shown as popups or as the window's menu bar. An activated item
// is reported as the event "menu:activated" with its id.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <span>

#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"
#include "framework/plugins/image_resource.hpp"
#include "framework/plugins/menu_model.hpp"

namespace framework {

// A point of the page, in its own pixels.
template <>
struct ArgConverter<LogicalPosition> {
    static std::expected<LogicalPosition, std::string> convert(const nlohmann::json& value) {
        if (!value.is_object()) return std::unexpected(invalid_type(value, "a map with x and y"));
        LogicalPosition position;
        for (auto [key, target] : {std::pair{"x", &position.x}, std::pair{"y", &position.y}}) {
            auto found = value.find(key);
            if (found == value.end())
                return std::unexpected(std::string("missing field `") + key + "`");
            auto number = ArgConverter<double>::convert(*found);
            if (!number) return std::unexpected(number.error());
            *target = *number;
        }
        return position;
    }
};

}  // namespace framework

namespace framework::plugins {
namespace {

constexpr const char* activated_event = "menu:activated";
// What "create_default" makes: the menu, its four submenus and their thirteen items.
constexpr std::size_t default_menu_items = 18;

// Which kinds of item have a text, an accelerator, a checked state and an icon.
constexpr std::array labelled_kinds = {MenuKind::submenu, MenuKind::normal, MenuKind::check,
                                       MenuKind::icon, MenuKind::predefined};
constexpr std::array keyed_kinds = {MenuKind::normal, MenuKind::check, MenuKind::icon};
constexpr std::array check_kinds = {MenuKind::check};
constexpr std::array icon_kinds = {MenuKind::icon};

// What predefined items say when the page gives them no text of their own.
std::string default_text(PredefinedAction action) {
    switch (action) {
        case PredefinedAction::separator:
            return "";
        case PredefinedAction::copy:
            return "کپی";
        case PredefinedAction::cut:
            return "برش";
        case PredefinedAction::paste:
            return "چسباندن";
        case PredefinedAction::select_all:
            return "انتخاب همه";
        case PredefinedAction::undo:
            return "واگرد";
        case PredefinedAction::redo:
            return "ازنو";
        case PredefinedAction::minimize:
            return "کوچک کردن";
        case PredefinedAction::maximize:
            return "بزرگ کردن";
        case PredefinedAction::fullscreen:
            return "تمام‌صفحه";
        case PredefinedAction::close_window:
            return "بستن پنجره";
        case PredefinedAction::quit:
            return "خروج";
    }
    return "";
}

// A member of an options object; absent or null is "not given".
template <class T>
std::expected<std::optional<T>, std::string> option(const nlohmann::json& options,
                                                    const char* key) {
    auto found = options.find(key);
    if (found == options.end()) return std::optional<T>();
    auto value = ArgConverter<std::optional<T>>::convert(*found);
    if (!value) return std::unexpected(std::string("field `") + key + "`: " + value.error());
    return value;
}

// The menus that pages build and the menu bars that show them.
class Menus {
  public:
    explicit Menus(std::shared_ptr<BuiltinState> state) : state_(std::move(state)) {}

    void attach(AppHandle& app) {
        app_ = &app;
        state_->attach(app);
    }

  private:
    // ---- building items

    // A new item, known by its key until its last holder lets it go.
    std::shared_ptr<MenuNode> make(MenuKind kind) {
        std::shared_ptr<MenuNode> node(new MenuNode(kind, next_key_++),
                                       [index = std::weak_ptr<ItemIndex>(by_key_)](MenuNode* gone) {
                                           if (auto items = index.lock()) items->erase(gone->key);
                                           delete gone;
                                       });
        node->id = std::to_string(node->key);
        by_key_->emplace(node->key, node);
        return node;
    }

    std::expected<void, std::string> check_room_for(std::size_t items) const {
        if (by_key_->size() + items <= max_menu_items) return {};
        return std::unexpected("menus hold at most " + std::to_string(max_menu_items) +
                               " items at a time");
    }

    std::expected<std::shared_ptr<MenuNode>, std::string> build(ResourceTable& table, MenuKind kind,
                                                                const nlohmann::json& options,
                                                                std::size_t depth) {
        if (depth > max_menu_depth)
            return std::unexpected("items are nested deeper than " +
                                   std::to_string(max_menu_depth) + " levels");
        if (auto room = check_room_for(1); !room) return std::unexpected(room.error());
        auto node = make(kind);
        auto id = option<std::string>(options, "id");
        if (!id) return std::unexpected(id.error());
        auto text = option<std::string>(options, "text");
        if (!text) return std::unexpected(text.error());
        auto enabled = option<bool>(options, "enabled");
        if (!enabled) return std::unexpected(enabled.error());
        auto checked = option<bool>(options, "checked");
        if (!checked) return std::unexpected(checked.error());
        auto accelerator = option<std::string>(options, "accelerator");
        if (!accelerator) return std::unexpected(accelerator.error());
        auto icon = option<ResourceId>(options, "icon");
        if (!icon) return std::unexpected(icon.error());
        auto predefined = option<std::string>(options, "item");
        if (!predefined) return std::unexpected(predefined.error());
        if (*id) node->id = **id;
        if (*text) node->text = **text;
        if (*enabled) node->enabled = **enabled;
        if (kind == MenuKind::check && *checked) node->checked = **checked;
        if (*accelerator && std::ranges::find(keyed_kinds, kind) != keyed_kinds.end()) {
            auto parsed = parse_accelerator(**accelerator);
            if (!parsed) return std::unexpected("field `accelerator`: " + parsed.error());
            node->accelerator = std::move(*parsed);
        }
        if (kind == MenuKind::icon && *icon) {
            auto image = table.get<ImageResource>(**icon, "an image");
            if (!image) return std::unexpected("field `icon`: " + image.error());
            node->icon = (*image)->image;
        }
        if (kind == MenuKind::predefined) {
            if (!*predefined)
                return std::unexpected("field `item`: a predefined item needs its name");
            auto action = predefined_named(**predefined);
            if (!action)
                return std::unexpected(
                    "field `item`: unknown predefined item `" + **predefined +
                    "`, expected one of Separator, Copy, Cut, Paste, SelectAll, "
                    "Undo, Redo, Minimize, Maximize, Fullscreen, CloseWindow, Quit");
            node->action = *action;
            if (!*text) node->text = default_text(*action);
        }
        if (auto listed = options.find("items"); listed != options.end() && !listed->is_null()) {
            auto children = item_list(table, *listed, depth + 1);
            if (!children) return std::unexpected("field `items`: " + children.error());
            if (auto put = insert_menu_items(*node, 0, *children); !put)
                return std::unexpected("field `items`: " + put.error());
        }
        return node;
    }

    // Items named by their resource ids, or described inline as {kind, ...options}.
    std::expected<std::vector<std::shared_ptr<MenuNode>>, std::string> item_list(
        ResourceTable& table, const nlohmann::json& listed, std::size_t depth) {
        if (!listed.is_array()) return std::unexpected(invalid_type(listed, "a sequence"));
        std::vector<std::shared_ptr<MenuNode>> items;
        for (const auto& element : listed) {
            if (element.is_number()) {
                auto rid = ArgConverter<ResourceId>::convert(element);
                if (!rid) return std::unexpected(rid.error());
                auto node = table.get<MenuNode>(*rid, "a menu item");
                if (!node) return std::unexpected(node.error());
                items.push_back(std::move(*node));
                continue;
            }
            if (!element.is_object())
                return std::unexpected(invalid_type(element, "a resource id or an item"));
            auto kind = option<std::string>(element, "kind");
            if (!kind) return std::unexpected(kind.error());
            auto parsed = menu_kind_named(kind->value_or(""));
            if (!parsed)
                return std::unexpected(
                    "an item needs a kind: MenuItem, Check, Icon, Submenu or Predefined");
            auto node = build(table, *parsed, element, depth);
            if (!node) return std::unexpected(node.error());
            items.push_back(std::move(*node));
        }
        return items;
    }

    // {rid, id, kind}: the resource id is given anew if the page closed the one it had.
    nlohmann::json describe(ResourceTable& table, const std::shared_ptr<MenuNode>& node) {
        if (!table.holds(node->rid, node.get())) node->rid = table.add(node);
        return {{"rid", node->rid}, {"id", node->id}, {"kind", menu_kind_name(node->kind)}};
    }

    std::expected<std::shared_ptr<MenuNode>, std::string> node_arg(Invoke& invoke,
                                                                   const char* key = "rid") {
        auto rid = read_command_arg<ResourceId>(invoke, key);
        if (!rid) return std::unexpected(rid.error());
        return state_->resources_of(invoke).get<MenuNode>(*rid, "a menu item");
    }

  public:
    // ---- the commands

    CommandResult create(Invoke& invoke) {
        auto kind_name = read_command_arg<std::string>(invoke, "kind");
        if (!kind_name) return std::unexpected(kind_name.error());
        auto kind = menu_kind_named(*kind_name);
        if (!kind)
            return std::unexpected(invalid_args_text(
                "kind", invoke.command,
                "unknown kind `" + *kind_name +
                    "`, expected Menu, Submenu, MenuItem, Check, Icon or Predefined"));
        auto options = read_optional_command_arg<nlohmann::json>(invoke, "options");
        if (!options) return std::unexpected(options.error());
        nlohmann::json given = options->value_or(nlohmann::json::object());
        if (!given.is_object())
            return std::unexpected(
                invalid_args_text("options", invoke.command, invalid_type(given, "a map")));
        auto& table = state_->resources_of(invoke);
        auto node = build(table, *kind, given, 1);
        if (!node)
            return std::unexpected(invalid_args_text("options", invoke.command, node.error()));
        return describe(table, *node);
    }

    CommandResult create_default(Invoke& invoke) {
        if (auto room = check_room_for(default_menu_items); !room)
            return std::unexpected(room.error());
        auto submenu = [this](std::string text, std::initializer_list<PredefinedAction> actions) {
            auto node = make(MenuKind::submenu);
            node->text = std::move(text);
            for (auto action : actions) {
                auto item = make(MenuKind::predefined);
                item->action = action;
                item->text = default_text(action);
                node->items.push_back(std::move(item));
            }
            return node;
        };
        using enum PredefinedAction;
        auto menu = make(MenuKind::menu);
        menu->items = {
            submenu("پرونده", {quit}),
            submenu("ویرایش", {undo, redo, separator, cut, copy, paste, select_all}),
            submenu("نما", {fullscreen}),
            submenu("پنجره", {minimize, maximize, separator, close_window}),
        };
        return describe(state_->resources_of(invoke), menu);
    }

    CommandResult put_items(Invoke& invoke, std::optional<std::size_t> at_start_or_end) {
        auto parent = node_arg(invoke);
        if (!parent) return std::unexpected(parent.error());
        std::size_t position = (*parent)->items.size();
        if (at_start_or_end) {
            position = *at_start_or_end;
        } else {
            auto given = read_command_arg<std::uint64_t>(invoke, "position");
            if (!given) return std::unexpected(given.error());
            position = *given;
        }
        auto listed = find_command_arg(invoke, "items");
        if (!listed) return std::unexpected(listed.error());
        auto& table = state_->resources_of(invoke);
        auto items = item_list(table, **listed, 2);
        if (!items)
            return std::unexpected(invalid_args_text("items", invoke.command, items.error()));
        auto put = insert_menu_items(**parent, position, *items);
        if (!put) return std::unexpected(put.error());
        return nullptr;
    }

    CommandResult append(Invoke& invoke) {
        auto parent = node_arg(invoke);
        if (!parent) return std::unexpected(parent.error());
        return put_items(invoke, (*parent)->items.size());
    }
    CommandResult prepend(Invoke& invoke) { return put_items(invoke, 0); }
    CommandResult insert(Invoke& invoke) { return put_items(invoke, std::nullopt); }

    CommandResult remove(Invoke& invoke) {
        auto parent = node_arg(invoke);
        if (!parent) return std::unexpected(parent.error());
        auto item = node_arg(invoke, "item");
        if (!item) return std::unexpected(item.error());
        auto removed = remove_menu_item(**parent, **item);
        if (!removed) return std::unexpected(removed.error());
        return nullptr;
    }

    CommandResult remove_at(Invoke& invoke) {
        auto parent = node_arg(invoke);
        if (!parent) return std::unexpected(parent.error());
        auto position = read_command_arg<std::uint64_t>(invoke, "position");
        if (!position) return std::unexpected(position.error());
        auto removed = remove_menu_item_at(**parent, *position);
        if (!removed) return std::unexpected(removed.error());
        return describe(state_->resources_of(invoke), *removed);
    }

    CommandResult items(Invoke& invoke) {
        auto parent = node_arg(invoke);
        if (!parent) return std::unexpected(parent.error());
        if (!(*parent)->holds_items())
            return std::unexpected(std::string((*parent)->kind_name()) + " holds no items");
        nlohmann::json list = nlohmann::json::array();
        for (const auto& item : (*parent)->items)
            list.push_back(describe(state_->resources_of(invoke), item));
        return list;
    }

    CommandResult get(Invoke& invoke) {
        auto parent = node_arg(invoke);
        if (!parent) return std::unexpected(parent.error());
        auto id = read_command_arg<std::string>(invoke, "id");
        if (!id) return std::unexpected(id.error());
        auto found = find_menu_item(**parent, *id);
        if (!found) return nullptr;
        return describe(state_->resources_of(invoke), found);
    }

    CommandResult popup(Invoke& invoke) {
        auto menu = node_arg(invoke);
        if (!menu) return std::unexpected(menu.error());
        auto window = read_optional_command_arg<std::string>(invoke, "window");
        if (!window) return std::unexpected(window.error());
        auto at = read_optional_command_arg<LogicalPosition>(invoke, "at");
        if (!at) return std::unexpected(at.error());
        auto entries = menu_entries(**menu);
        if (!entries) return std::unexpected(entries.error());
        auto shown = app_->webview().popup_menu(window->value_or(invoke.window_label), *entries,
                                                *at, [this](std::uint64_t key) { activated(key); });
        if (!shown) return std::unexpected(shown.error());
        return nullptr;
    }

    CommandResult attach_menu_bar(Invoke& invoke, const std::vector<std::string>& windows) {
        auto menu = node_arg(invoke);
        if (!menu) return std::unexpected(menu.error());
        auto entries = menu_entries(**menu);
        if (!entries) return std::unexpected(entries.error());
        for (const auto& window : windows) {
            auto set = app_->webview().set_window_menu(
                window, *entries, [this](std::uint64_t key) { activated(key); });
            if (!set) return std::unexpected(set.error());
            menu_bars_[window] = *menu;
        }
        return nullptr;
    }

    // This system has no menu bar of the application apart from its windows'.
    CommandResult set_as_app_menu(Invoke& invoke) {
        return attach_menu_bar(invoke, app_->webview().window_labels());
    }

    CommandResult set_as_window_menu(Invoke& invoke) {
        auto window = read_optional_command_arg<std::string>(invoke, "window");
        if (!window) return std::unexpected(window.error());
        return attach_menu_bar(invoke, {window->value_or(invoke.window_label)});
    }

    CommandResult macos_only(Invoke& invoke) {
        return std::unexpected(invoke.command + ": not supported on this system");
    }

    // An item of one of the given kinds, or an error naming what it is instead.
    std::expected<std::shared_ptr<MenuNode>, std::string> item_of(Invoke& invoke,
                                                                  std::span<const MenuKind> kinds,
                                                                  std::string_view what) {
        auto node = node_arg(invoke);
        if (!node) return node;
        if (std::ranges::find(kinds, (*node)->kind) != kinds.end()) return node;
        return std::unexpected(std::string((*node)->kind_name()) + " has no " + std::string(what));
    }

    CommandResult text(Invoke& invoke) {
        auto node = item_of(invoke, labelled_kinds, "text");
        if (!node) return std::unexpected(node.error());
        return (*node)->text;
    }

    CommandResult set_text(Invoke& invoke) {
        auto node = item_of(invoke, labelled_kinds, "text");
        if (!node) return std::unexpected(node.error());
        auto text = read_command_arg<std::string>(invoke, "text");
        if (!text) return std::unexpected(text.error());
        (*node)->text = std::move(*text);
        return nullptr;
    }

    CommandResult is_enabled(Invoke& invoke) {
        auto node = item_of(invoke, labelled_kinds, "enabled state");
        if (!node) return std::unexpected(node.error());
        return (*node)->enabled;
    }

    CommandResult set_enabled(Invoke& invoke) {
        auto node = item_of(invoke, labelled_kinds, "enabled state");
        if (!node) return std::unexpected(node.error());
        auto enabled = read_command_arg<bool>(invoke, "enabled");
        if (!enabled) return std::unexpected(enabled.error());
        (*node)->enabled = *enabled;
        return nullptr;
    }

    CommandResult set_accelerator(Invoke& invoke) {
        auto node = item_of(invoke, keyed_kinds, "accelerator");
        if (!node) return std::unexpected(node.error());
        auto text = read_command_arg<std::optional<std::string>>(invoke, "accelerator");
        if (!text) return std::unexpected(text.error());
        if (!*text) {
            (*node)->accelerator.reset();
            return nullptr;
        }
        auto parsed = parse_accelerator(**text);
        if (!parsed)
            return std::unexpected(
                invalid_args_text("accelerator", invoke.command, parsed.error()));
        (*node)->accelerator = std::move(*parsed);
        return nullptr;
    }

    CommandResult is_checked(Invoke& invoke) {
        auto node = item_of(invoke, check_kinds, "checked state");
        if (!node) return std::unexpected(node.error());
        return (*node)->checked;
    }

    CommandResult set_checked(Invoke& invoke) {
        auto node = item_of(invoke, check_kinds, "checked state");
        if (!node) return std::unexpected(node.error());
        auto checked = read_command_arg<bool>(invoke, "checked");
        if (!checked) return std::unexpected(checked.error());
        (*node)->checked = *checked;
        return nullptr;
    }

    CommandResult set_icon(Invoke& invoke) {
        auto node = item_of(invoke, icon_kinds, "icon");
        if (!node) return std::unexpected(node.error());
        auto icon = read_command_arg<std::optional<ResourceId>>(invoke, "icon");
        if (!icon) return std::unexpected(icon.error());
        if (!*icon) {
            (*node)->icon.reset();
            return nullptr;
        }
        auto image = state_->resources_of(invoke).get<ImageResource>(**icon, "an image");
        if (!image) return std::unexpected(image.error());
        (*node)->icon = (*image)->image;
        return nullptr;
    }

    // A menu bar shows its menu as it is now. A bar whose menu can no longer be shown keeps what
    // it showed, and the change that did it is answered with the reason.
    std::expected<void, std::string> refresh_menu_bars() {
        std::expected<void, std::string> refreshed;
        for (const auto& [window, menu] : menu_bars_) {
            auto entries = menu_entries(*menu);
            if (!entries) {
                refreshed = std::unexpected(entries.error());
                continue;
            }
            (void)app_->webview().set_window_menu(window, *entries,
                                                  [this](std::uint64_t key) { activated(key); });
        }
        return refreshed;
    }

  private:
    // ---- what the user does with a shown menu

    void activated(std::uint64_t key) {
        auto found = by_key_->find(key);
        auto node = found == by_key_->end() ? nullptr : found->second.lock();
        if (!node) return;
        if (node->kind == MenuKind::check) {
            node->checked = !node->checked;
            (void)refresh_menu_bars();
        }
        state_->events.emit(activated_event, {{"id", node->id}});
    }

    std::shared_ptr<BuiltinState> state_;
    AppHandle* app_ = nullptr;
    std::uint64_t next_key_ = 1;
    using ItemIndex = std::map<std::uint64_t, std::weak_ptr<MenuNode>>;
    std::shared_ptr<ItemIndex> by_key_ = std::make_shared<ItemIndex>();
    std::map<std::string, std::shared_ptr<MenuNode>> menu_bars_;
};

}  // namespace

std::unique_ptr<Plugin> menu_plugin(std::shared_ptr<BuiltinState> state) {
    auto menus = std::make_shared<Menus>(std::move(state));
    using MenuCommand = CommandResult (Menus::*)(Invoke&);
    auto command = [menus](MenuCommand run) -> Command {
        return
            [menus, run](Invoke& invoke, AppHandle&) { return std::invoke(run, *menus, invoke); };
    };
    // A command that may change a menu that is shown; the menu bars then show it as it is now.
    auto refreshing = [menus](MenuCommand run) -> Command {
        return [menus, run](Invoke& invoke, AppHandle&) -> CommandResult {
            auto result = std::invoke(run, *menus, invoke);
            if (!result) return result;
            auto refreshed = menus->refresh_menu_bars();
            if (!refreshed) return std::unexpected(refreshed.error());
            return result;
        };
    };
    CommandTable<AppHandle> commands{
        {"new", command(&Menus::create)},
        {"create_default", command(&Menus::create_default)},
        {"append", refreshing(&Menus::append)},
        {"prepend", refreshing(&Menus::prepend)},
        {"insert", refreshing(&Menus::insert)},
        {"remove", refreshing(&Menus::remove)},
        {"remove_at", refreshing(&Menus::remove_at)},
        {"items", command(&Menus::items)},
        {"get", command(&Menus::get)},
        {"popup", command(&Menus::popup)},
        {"set_as_app_menu", command(&Menus::set_as_app_menu)},
        {"set_as_window_menu", command(&Menus::set_as_window_menu)},
        {"set_as_windows_menu_for_nsapp", command(&Menus::macos_only)},
        {"set_as_help_menu_for_nsapp", command(&Menus::macos_only)},
        {"text", command(&Menus::text)},
        {"set_text", refreshing(&Menus::set_text)},
        {"is_enabled", command(&Menus::is_enabled)},
        {"set_enabled", refreshing(&Menus::set_enabled)},
        {"set_accelerator", refreshing(&Menus::set_accelerator)},
        {"is_checked", command(&Menus::is_checked)},
        {"set_checked", refreshing(&Menus::set_checked)},
        {"set_icon", refreshing(&Menus::set_icon)},
    };
    return std::make_unique<CommandTablePlugin>("menu", std::move(commands),
                                                [menus](const nlohmann::json&, AppHandle& app) {
                                                    menus->attach(app);
                                                    return std::expected<void, std::string>();
                                                });
}

}  // namespace framework::plugins
