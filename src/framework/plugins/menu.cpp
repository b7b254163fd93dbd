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

// A reader of a member of an options object; absent or null is "not given".
template <class T>
auto option(const char* key) {
    return [key](const nlohmann::json& options) -> std::expected<std::optional<T>, std::string> {
        auto found = options.find(key);
        if (found == options.end()) return std::optional<T>();
        auto value = ArgConverter<std::optional<T>>::convert(*found);
        if (!value) return std::unexpected(std::string("field `") + key + "`: " + value.error());
        return value;
    };
}

// The "kind" argument of "new".
std::expected<MenuKind, std::string> read_kind(const Invoke& invoke) {
    return read_args(invoke, arg<std::string>("kind"))
        .then([&](const std::string& name) -> std::expected<MenuKind, std::string> {
            if (auto kind = menu_kind_named(name)) return *kind;
            return std::unexpected(invalid_args_text(
                "kind", invoke.command,
                "unknown kind `" + name +
                    "`, expected Menu, Submenu, MenuItem, Check, Icon or Predefined"));
        });
}

using Node = std::shared_ptr<MenuNode>;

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

    std::expected<Node, std::string> build(ResourceTable& table, MenuKind kind,
                                           const nlohmann::json& options, std::size_t depth) {
        if (depth > max_menu_depth)
            return std::unexpected("items are nested deeper than " +
                                   std::to_string(max_menu_depth) + " levels");
        if (auto room = check_room_for(1); !room) return std::unexpected(room.error());
        auto node = make(kind);
        return read_args(options, option<std::string>("id"), option<std::string>("text"),
                         option<bool>("enabled"), option<bool>("checked"),
                         option<std::string>("accelerator"), option<ResourceId>("icon"),
                         option<std::string>("item"))
            .then([&](std::optional<std::string> id, std::optional<std::string> text,
                      std::optional<bool> enabled, std::optional<bool> checked,
                      std::optional<std::string> accelerator, std::optional<ResourceId> icon,
                      std::optional<std::string> predefined) -> std::expected<Node, std::string> {
                if (id) node->id = *id;
                if (text) node->text = *text;
                if (enabled) node->enabled = *enabled;
                if (kind == MenuKind::check && checked) node->checked = *checked;
                if (accelerator && std::ranges::find(keyed_kinds, kind) != keyed_kinds.end()) {
                    auto parsed = parse_accelerator(*accelerator);
                    if (!parsed) return std::unexpected("field `accelerator`: " + parsed.error());
                    node->accelerator = std::move(*parsed);
                }
                if (kind == MenuKind::icon && icon) {
                    auto image = table.get<ImageResource>(*icon, "an image");
                    if (!image) return std::unexpected("field `icon`: " + image.error());
                    node->icon = (*image)->image;
                }
                if (kind == MenuKind::predefined) {
                    if (!predefined)
                        return std::unexpected("field `item`: a predefined item needs its name");
                    auto action = predefined_named(*predefined);
                    if (!action)
                        return std::unexpected(
                            "field `item`: unknown predefined item `" + *predefined +
                            "`, expected one of Separator, Copy, Cut, Paste, SelectAll, "
                            "Undo, Redo, Minimize, Maximize, Fullscreen, CloseWindow, Quit");
                    node->action = *action;
                    if (!text) node->text = std::string(predefined_default_text(*action));
                }
                if (auto listed = options.find("items");
                    listed != options.end() && !listed->is_null()) {
                    auto children = item_list(table, *listed, depth + 1);
                    if (!children) return std::unexpected("field `items`: " + children.error());
                    if (auto put = insert_menu_items(*node, 0, *children); !put)
                        return std::unexpected("field `items`: " + put.error());
                }
                return node;
            });
    }

    // One element of an item list: a resource id, or an item described inline as
    // {kind, ...options}.
    std::expected<Node, std::string> listed_item(ResourceTable& table,
                                                 const nlohmann::json& element, std::size_t depth) {
        if (element.is_number())
            return read_args(element, &ArgConverter<ResourceId>::convert).then([&](ResourceId rid) {
                return table.get<MenuNode>(rid, "a menu item");
            });
        if (!element.is_object())
            return std::unexpected(invalid_type(element, "a resource id or an item"));
        return read_args(element, option<std::string>("kind"))
            .then([&](const std::optional<std::string>& kind) -> std::expected<Node, std::string> {
                auto parsed = menu_kind_named(kind.value_or(""));
                if (!parsed)
                    return std::unexpected(
                        "an item needs a kind: MenuItem, Check, Icon, Submenu or Predefined");
                return build(table, *parsed, element, depth);
            });
    }

    std::expected<std::vector<Node>, std::string> item_list(ResourceTable& table,
                                                            const nlohmann::json& listed,
                                                            std::size_t depth) {
        if (!listed.is_array()) return std::unexpected(invalid_type(listed, "a sequence"));
        std::vector<Node> items;
        for (const auto& element : listed) {
            auto item = listed_item(table, element, depth);
            if (!item) return std::unexpected(item.error());
            items.push_back(std::move(*item));
        }
        return items;
    }

    // {rid, id, kind}: the resource id is given anew if the page closed the one it had.
    nlohmann::json describe(ResourceTable& table, const std::shared_ptr<MenuNode>& node) {
        if (!table.holds(node->rid, node.get())) node->rid = table.add(node);
        return {{"rid", node->rid}, {"id", node->id}, {"kind", menu_kind_name(node->kind)}};
    }

    // Readers of the commands' arguments: the item under a resource id, and such an item that is
    // of one of the given kinds (else an error naming what it is instead).
    auto item_arg(const char* key = "rid") {
        return [this, key](const Invoke& invoke) {
            return read_args(invoke, arg<ResourceId>(key)).then([&](ResourceId rid) {
                return state_->resources_of(invoke).get<MenuNode>(rid, "a menu item");
            });
        };
    }

    auto item_arg_with(std::span<const MenuKind> kinds, std::string_view what) {
        return [this, kinds, what](const Invoke& invoke) {
            return read_args(invoke, item_arg())
                .then([&](Node node) -> std::expected<Node, std::string> {
                    if (std::ranges::find(kinds, node->kind) != kinds.end()) return node;
                    return std::unexpected(std::string(node->kind_name()) + " has no " +
                                           std::string(what));
                });
        };
    }

    // The page's "items", put into the parent at the position.
    CommandResult put_items(Invoke& invoke, MenuNode& parent, std::size_t position) {
        auto listed = [](const Invoke& call) { return find_command_arg(call, "items"); };
        return read_args(invoke, listed).then([&](const nlohmann::json* given) -> CommandResult {
            auto items = item_list(state_->resources_of(invoke), *given, 2);
            if (!items)
                return std::unexpected(invalid_args_text("items", invoke.command, items.error()));
            return null_or_error(insert_menu_items(parent, position, *items));
        });
    }

    CommandResult attach_menu_bar(Invoke& invoke, const std::vector<std::string>& windows) {
        return read_args(invoke, item_arg()).then([&](const Node& menu) -> CommandResult {
            auto entries = menu_entries(*menu);
            if (!entries) return std::unexpected(entries.error());
            for (const auto& window : windows) {
                auto set = app_->webview().set_window_menu(
                    window, *entries, [this](std::uint64_t key) { activated(key); });
                if (!set) return std::unexpected(set.error());
                menu_bars_[window] = menu;
            }
            return nullptr;
        });
    }

  public:
    // ---- the commands

    CommandResult create(Invoke& invoke) {
        return read_args(invoke, read_kind, optional_arg<nlohmann::json>("options"))
            .then([&](MenuKind kind, std::optional<nlohmann::json> options) -> CommandResult {
                nlohmann::json given = options.value_or(nlohmann::json::object());
                if (!given.is_object())
                    return std::unexpected(
                        invalid_args_text("options", invoke.command, invalid_type(given, "a map")));
                auto& table = state_->resources_of(invoke);
                auto node = build(table, kind, given, 1);
                if (!node)
                    return std::unexpected(
                        invalid_args_text("options", invoke.command, node.error()));
                return describe(table, *node);
            });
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
                item->text = std::string(predefined_default_text(action));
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

    CommandResult append(Invoke& invoke) {
        return read_args(invoke, item_arg()).then([&](const Node& parent) {
            return put_items(invoke, *parent, parent->items.size());
        });
    }

    CommandResult prepend(Invoke& invoke) {
        return read_args(invoke, item_arg()).then([&](const Node& parent) {
            return put_items(invoke, *parent, 0);
        });
    }

    CommandResult insert(Invoke& invoke) {
        return read_args(invoke, item_arg(), arg<std::uint64_t>("position"))
            .then([&](const Node& parent, std::uint64_t position) {
                return put_items(invoke, *parent, position);
            });
    }

    CommandResult remove(Invoke& invoke) {
        return read_args(invoke, item_arg(), item_arg("item"))
            .then([](const Node& parent, const Node& item) {
                return null_or_error(remove_menu_item(*parent, *item));
            });
    }

    CommandResult remove_at(Invoke& invoke) {
        return read_args(invoke, item_arg(), arg<std::uint64_t>("position"))
            .then([&](const Node& parent, std::uint64_t position) -> CommandResult {
                auto removed = remove_menu_item_at(*parent, position);
                if (!removed) return std::unexpected(removed.error());
                return describe(state_->resources_of(invoke), *removed);
            });
    }

    CommandResult items(Invoke& invoke) {
        return read_args(invoke, item_arg()).then([&](const Node& parent) -> CommandResult {
            if (!parent->holds_items())
                return std::unexpected(std::string(parent->kind_name()) + " holds no items");
            nlohmann::json list = nlohmann::json::array();
            for (const auto& item : parent->items)
                list.push_back(describe(state_->resources_of(invoke), item));
            return list;
        });
    }

    CommandResult get(Invoke& invoke) {
        return read_args(invoke, item_arg(), arg<std::string>("id"))
            .then([&](const Node& parent, const std::string& id) -> CommandResult {
                auto found = find_menu_item(*parent, id);
                if (!found) return nullptr;
                return describe(state_->resources_of(invoke), found);
            });
    }

    CommandResult popup(Invoke& invoke) {
        return read_args(invoke, item_arg(), optional_arg<std::string>("window"),
                         optional_arg<LogicalPosition>("at"))
            .then([&](const Node& menu, const std::optional<std::string>& window,
                      std::optional<LogicalPosition> at) -> CommandResult {
                auto entries = menu_entries(*menu);
                if (!entries) return std::unexpected(entries.error());
                return null_or_error(
                    app_->webview().popup_menu(window.value_or(invoke.window_label), *entries, at,
                                               [this](std::uint64_t key) { activated(key); }));
            });
    }

    // This system has no menu bar of the application apart from its windows'.
    CommandResult set_as_app_menu(Invoke& invoke) {
        return attach_menu_bar(invoke, app_->webview().window_labels());
    }

    CommandResult set_as_window_menu(Invoke& invoke) {
        return read_args(invoke, optional_arg<std::string>("window"))
            .then([&](const std::optional<std::string>& window) {
                return attach_menu_bar(invoke, {window.value_or(invoke.window_label)});
            });
    }

    CommandResult macos_only(Invoke& invoke) {
        return std::unexpected(invoke.command + ": not supported on this system");
    }

    CommandResult text(Invoke& invoke) {
        return read_args(invoke, item_arg_with(labelled_kinds, "text"))
            .then([](const Node& node) -> CommandResult { return node->text; });
    }

    CommandResult set_text(Invoke& invoke) {
        return read_args(invoke, item_arg_with(labelled_kinds, "text"), arg<std::string>("text"))
            .then([](const Node& node, std::string text) -> CommandResult {
                node->text = std::move(text);
                return nullptr;
            });
    }

    CommandResult is_enabled(Invoke& invoke) {
        return read_args(invoke, item_arg_with(labelled_kinds, "enabled state"))
            .then([](const Node& node) -> CommandResult { return node->enabled; });
    }

    CommandResult set_enabled(Invoke& invoke) {
        return read_args(invoke, item_arg_with(labelled_kinds, "enabled state"),
                         arg<bool>("enabled"))
            .then([](const Node& node, bool enabled) -> CommandResult {
                node->enabled = enabled;
                return nullptr;
            });
    }

    CommandResult set_accelerator(Invoke& invoke) {
        return read_args(invoke, item_arg_with(keyed_kinds, "accelerator"),
                         arg<std::optional<std::string>>("accelerator"))
            .then([&](const Node& node, const std::optional<std::string>& text) -> CommandResult {
                if (!text) {
                    node->accelerator.reset();
                    return nullptr;
                }
                auto parsed = parse_accelerator(*text);
                if (!parsed)
                    return std::unexpected(
                        invalid_args_text("accelerator", invoke.command, parsed.error()));
                node->accelerator = std::move(*parsed);
                return nullptr;
            });
    }

    CommandResult is_checked(Invoke& invoke) {
        return read_args(invoke, item_arg_with(check_kinds, "checked state"))
            .then([](const Node& node) -> CommandResult { return node->checked; });
    }

    CommandResult set_checked(Invoke& invoke) {
        return read_args(invoke, item_arg_with(check_kinds, "checked state"), arg<bool>("checked"))
            .then([](const Node& node, bool checked) -> CommandResult {
                node->checked = checked;
                return nullptr;
            });
    }

    CommandResult set_icon(Invoke& invoke) {
        return read_args(invoke, item_arg_with(icon_kinds, "icon"),
                         arg<std::optional<ResourceId>>("icon"))
            .then([&](const Node& node, std::optional<ResourceId> icon) -> CommandResult {
                if (!icon) {
                    node->icon.reset();
                    return nullptr;
                }
                auto image = state_->resources_of(invoke).get<ImageResource>(*icon, "an image");
                if (!image) return std::unexpected(image.error());
                node->icon = (*image)->image;
                return nullptr;
            });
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
