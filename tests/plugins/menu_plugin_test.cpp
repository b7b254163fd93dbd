// The menu plug-in driven through its commands without a window: its bounds on the items it makes,
// the errors of its arguments and what its items say.
#include <gtest/gtest.h>

#include "framework/app_handle.hpp"
#include "framework/plugins/builtins.hpp"

namespace {

using framework::InvokeReply;
using nlohmann::json;

// A web view with one page that never changes; nothing is shown.
class StillWebView final : public framework::WebViewBackend {
  public:
    std::expected<void, std::string> prepare(framework::WebViewSetup) override { return {}; }
    std::expected<void, std::string> create_window(const framework::WindowConfig&) override {
        return {};
    }
    void evaluate_script(const std::string&, const std::string&,
                         std::function<void(std::expected<std::string, std::string>)>) override {}
    // The function is dropped and not run, so what the tests look at has to happen during the
    // command itself, not in a later turn of the loop.
    void post_to_event_loop(std::function<void()>) override {}
    // PageResources gives a new serial an empty table, so the number stays the same to stand for a
    // page that is not reloaded between two calls.
    std::uint64_t page_serial(const std::string&) override { return 1; }
    std::vector<std::string> window_labels() override { return {"main"}; }
    std::expected<framework::WindowState, std::string> window_state(const std::string&) override {
        return std::unexpected("no window here");
    }
    std::expected<void, std::string> set_maximized(const std::string&, bool) override { return {}; }
    std::expected<framework::PhysicalRect, std::string> webview_bounds(
        const std::string&) override {
        return std::unexpected("no window here");
    }
    std::vector<framework::MonitorInfo> monitors() override { return {}; }
    std::optional<framework::PhysicalPosition> cursor_position() override { return {}; }
    // Succeeds at once and drops the activation callback: no item is ever chosen from a popup
    // here.
    std::expected<void, std::string> popup_menu(const std::string&,
                                                const std::vector<framework::MenuEntry>&,
                                                std::optional<framework::LogicalPosition>,
                                                framework::MenuActivated) override {
        return {};
    }
    std::expected<void, std::string> set_window_menu(
        const std::string&, const std::optional<std::vector<framework::MenuEntry>>& entries,
        framework::MenuActivated) override {
        // Keeps a copy, so the bar a test reads changes only when this is called again. A plug-in
        // that changed its own tree without calling it would leave the old entries here.
        shown_menu_bar = entries;
        return {};
    }
    int run() override { return 0; }
    void quit(int) override {}

    // What the window's menu bar shows now.
    std::optional<std::vector<framework::MenuEntry>> shown_menu_bar;
};

class StillApp final : public framework::AppHandle {
  public:
    const framework::AppContext& context() const override { return context_; }
    void exit(int) override {}
    void restart() override {}
    framework::WebViewBackend& webview() override { return webview_; }
    // Public so that a test can read `shown_menu_bar`, which the WebViewBackend interface returned
    // by webview() does not offer.
    StillWebView webview_;

  private:
    framework::AppContext context_;
};

// GoogleTest builds a new fixture for each test, so each one starts with its own plug-in and
// BuiltinState, and the menus of one test do not count against the bound in the next.
struct MenuPluginFixture : ::testing::Test {
    // Declared before the plug-in, so it is built first and destroyed last; setup() hands the
    // plug-in a reference to it.
    StillApp app;
    std::unique_ptr<framework::Plugin> menu =
        framework::plugins::menu_plugin(std::make_shared<framework::plugins::BuiltinState>());

    // ASSERT_TRUE cannot be used in a constructor, as it returns from the function on failure. A
    // failed setup is therefore recorded and the test body still runs.
    MenuPluginFixture() { EXPECT_TRUE(menu->setup(json(), app)); }

    // Sends one command through handle() and returns its answer. The responder writes to a local
    // variable held by reference, so the command has to answer before handle() returns.
    InvokeReply call(const std::string& command, json args) {
        std::optional<InvokeReply> reply;
        framework::Invoke invoke{.command = command, .body = std::move(args)};
        invoke.responder = framework::Responder([&](InvokeReply r) { reply = std::move(r); });
        EXPECT_TRUE(menu->handle(command, invoke));
        // A command that gave no answer becomes an error of its own, so callers can test or
        // compare the result without first asking whether there is one.
        return reply.value_or(InvokeReply(std::unexpect, "no answer"));
    }

    // The text a refused call was answered with; an answer that is no refusal, written out.
    std::string refusal(const std::string& command, json args) {
        auto reply = call(command, std::move(args));
        // This text matches none of the expected messages, so a call that wrongly succeeds fails
        // the comparison and shows the value it gave.
        if (reply) return "resolved with " + reply->dump();
        // A string is taken out as it is, because dump() would put it in quotes and escape those
        // inside it, as in the message about `"10,20"`.
        return reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump();
    }

    // The value a call resolved with; a refusal, written out.
    json resolved(const std::string& command, json args) {
        auto reply = call(command, std::move(args));
        if (!reply) return "refused with " + reply.error().dump();
        return *reply;
    }

    // "new" of a menu holding this many inline items.
    InvokeReply new_menu(std::size_t items) {
        // Made as an array from the start, so that zero items give `[]`; a default json value
        // would be null.
        json listed = json::array();
        for (std::size_t i = 0; i < items; ++i) listed.push_back({{"kind", "MenuItem"}});
        return call("new", {{"kind", "Menu"}, {"options", {{"items", listed}}}});
    }
};

TEST_F(MenuPluginFixture, ItemsBeyondTheBoundAreRefusedAndTheRefusedOnesAreLetGo) {
    // The bound is reported under the field that went over it, here `items` inside `options`.
    const std::string refused =
        "invalid args `options` for command `new`: field `items`: menus "
        "hold at most 10000 items at a time";
    EXPECT_EQ(new_menu(100'000), InvokeReply(std::unexpect, refused));
    // The menu and its 9,999 items: 10,000 in all, which fit once the refused ones are gone.
    auto made = new_menu(9'999);
    ASSERT_TRUE(made) << made.error();
    // With 10,000 items alive, a single one more is refused. It has no `items` field to blame, so
    // the message names the options alone; create_default below is given no options and answers
    // with the bare text.
    EXPECT_EQ(call("new", {{"kind", "MenuItem"}}),
              InvokeReply(std::unexpect,
                          "invalid args `options` for command `new`: menus hold "
                          "at most 10000 items at a time"));
    EXPECT_EQ(call("create_default", json::object()),
              InvokeReply(std::unexpect, "menus hold at most 10000 items at a time"));
}

// Each change to a menu shown as a window's menu bar shows on the bar at once.
TEST_F(MenuPluginFixture, AMenuBarShowsEachChangeToItsMenu) {
    auto menu =
        call("new", {{"kind", "Menu"},
                     {"options",
                      {{"items", json::array({{{"kind", "MenuItem"}, {"text", "فروش"}},
                                              {{"kind", "Check"}, {"text", "خودکار"}}})}}}});
    ASSERT_TRUE(menu) << menu.error();
    const auto rid = (*menu)["rid"];
    auto items = call("items", {{"rid", rid}});
    ASSERT_TRUE(items) << items.error();
    // The ids come back in the order the items were given: the plain item first, then the check
    // item.
    const auto sale = (*items)[0]["rid"], automatic = (*items)[1]["rid"];
    ASSERT_TRUE(call("set_as_window_menu", {{"rid", rid}, {"window", "main"}}));

    using Bar = std::vector<framework::MenuEntry>;
    struct Change {
        std::string command;
        json args;
        // Looks at the bar with at(), which throws when an entry is absent; GoogleTest reports
        // that as a failure, where operator[] would read past the end.
        std::function<bool(const Bar&)> shown;
    };
    // The order matters, since each change meets the menu as the earlier ones left it. The menu
    // starts with two entries; `append` puts a third at index 2; `remove_at` 0 then takes away the
    // first, so two remain and the check item has moved from index 1 to 0.
    const std::vector<Change> changes = {
        {"set_text",
         {{"rid", sale}, {"text", "فروش روز"}},
         [](const Bar& bar) { return bar.at(0).text == "فروش روز"; }},
        {"set_enabled",
         {{"rid", sale}, {"enabled", false}},
         [](const Bar& bar) { return !bar.at(0).enabled; }},
        {"set_checked",
         {{"rid", automatic}, {"checked", true}},
         [](const Bar& bar) { return bar.at(1).checked; }},
        {"append",
         {{"rid", rid}, {"items", json::array({{{"kind", "MenuItem"}, {"text", "خروج"}}})}},
         [](const Bar& bar) { return bar.size() == 3 && bar.at(2).text == "خروج"; }},
        {"remove_at",
         {{"rid", rid}, {"position", 0}},
         [](const Bar& bar) { return bar.size() == 2 && bar.at(0).text == "خودکار"; }},
    };
    for (const auto& change : changes) {
        auto answer = call(change.command, change.args);
        ASSERT_TRUE(answer) << change.command << ": " << answer.error();
        // Checked before the bar is dereferenced in the next line, which an empty optional does
        // not allow.
        ASSERT_TRUE(app.webview_.shown_menu_bar) << change.command;
        EXPECT_TRUE(change.shown(*app.webview_.shown_menu_bar)) << change.command;
    }
}

// "new" reads the item kind before its options: when both are wrong, the page hears of the kind.
TEST_F(MenuPluginFixture, NewReportsAWrongKindBeforeWrongOptions) {
    struct Case {
        json args;
        std::string refused;
    };
    // The kind fails in three ways here: an unknown name, a number, and no kind at all. The
    // options 5 show the order best: next to `Tray` they go unmentioned, while next to `MenuItem`
    // the same 5 is what the error is about.
    const std::vector<Case> cases = {
        {{{"kind", "Tray"}, {"options", 5}},
         "invalid args `kind` for command `new`: unknown kind `Tray`, expected Menu, Submenu, "
         "MenuItem, Check, Icon or Predefined"},
        {{{"kind", "Tray"}, {"options", {{"text", 7}}}},
         "invalid args `kind` for command `new`: unknown kind `Tray`, expected Menu, Submenu, "
         "MenuItem, Check, Icon or Predefined"},
        {{{"kind", 3}, {"options", "none"}},
         "invalid args `kind` for command `new`: invalid type: integer 3, expected a string"},
        {{{"options", json::array()}},
         "invalid args `kind` for command `new`: command new missing required key kind"},
        // A right kind lets the options be judged.
        {{{"kind", "MenuItem"}, {"options", 5}},
         "invalid args `options` for command `new`: invalid type: integer 5, expected a map"},
    };
    for (const auto& c : cases) EXPECT_EQ(refusal("new", c.args), c.refused) << c.args.dump();
}

// A popup's position must be a map with x and y; anything else is named in the error.
TEST_F(MenuPluginFixture, APopupPositionThatIsNoMapIsRefusedByName) {
    auto menu = call("new", {{"kind", "Menu"}, {"options", {{"items", {{{"kind", "MenuItem"}}}}}}});
    ASSERT_TRUE(menu) << menu.error();
    const auto rid = (*menu)["rid"];
    struct Case {
        json at;
        std::string refused;
    };
    // The first two rows carry both numbers, but not under the names x and y. The error quotes a
    // string, number or boolean with its value, as in `integer 7`, and gives an array only by its
    // type, `sequence`.
    const std::vector<Case> cases = {
        {"10,20",
         "invalid args `at` for command `popup`: invalid type: string \"10,20\", expected a map "
         "with x and y"},
        {json::array({10, 20}),
         "invalid args `at` for command `popup`: invalid type: sequence, expected a map with x "
         "and y"},
        {7,
         "invalid args `at` for command `popup`: invalid type: integer 7, expected a map with x "
         "and y"},
        {true,
         "invalid args `at` for command `popup`: invalid type: boolean true, expected a map with "
         "x and y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal("popup", {{"rid", rid}, {"at", c.at}}), c.refused) << c.at.dump();
    // A proper map passes the same check and reaches popup_menu() of the web view, whose success
    // is answered with null.
    EXPECT_EQ(resolved("popup", {{"rid", rid}, {"at", {{"x", 10}, {"y", 20}}}}), nullptr);
}

// The Quit item says "خروج" unless the page gives it a text, in a menu of the page's and in the
// default menu alike.
TEST_F(MenuPluginFixture, TheQuitItemSaysExitByDefault) {
    auto quit = call("new", {{"kind", "Predefined"}, {"options", {{"item", "Quit"}}}});
    ASSERT_TRUE(quit) << quit.error();
    // Asked for through the `text` command, so this is the text the item itself holds, not one
    // filled in when a menu is shown.
    EXPECT_EQ(resolved("text", {{"rid", (*quit)["rid"]}}), json("خروج"));

    auto named = call(
        "new", {{"kind", "Predefined"}, {"options", {{"item", "Quit"}, {"text", "بستن زولان"}}}});
    ASSERT_TRUE(named) << named.error();
    EXPECT_EQ(resolved("text", {{"rid", (*named)["rid"]}}), json("بستن زولان"));

    auto menu = call("create_default", json::object());
    ASSERT_TRUE(menu) << menu.error();
    // Putting the default menu on the window's bar makes its whole tree readable through
    // `shown_menu_bar`, without asking for the ids of its items.
    ASSERT_TRUE(call("set_as_window_menu", {{"rid", (*menu)["rid"]}, {"window", "main"}}));
    ASSERT_TRUE(app.webview_.shown_menu_bar);
    // A reference into the recorded bar: another change to the shown menu would replace the
    // entries it points to.
    const auto& file = app.webview_.shown_menu_bar->at(0);
    EXPECT_EQ(file.text, "پرونده");
    // Stops the test unless there is exactly one child, as the lines below index it.
    ASSERT_EQ(file.children.size(), 1u);
    EXPECT_EQ(file.children[0].kind, framework::MenuEntry::Kind::predefined);
    EXPECT_EQ(file.children[0].action, framework::PredefinedAction::quit);
    EXPECT_EQ(file.children[0].text, "خروج");
}

}  // namespace
