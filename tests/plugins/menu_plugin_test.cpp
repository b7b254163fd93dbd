// The menu plug-in's bounds on the items it makes, driven through its commands without a window.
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
    void post_to_event_loop(std::function<void()>) override {}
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
    std::expected<void, std::string> popup_menu(const std::string&,
                                                const std::vector<framework::MenuEntry>&,
                                                std::optional<framework::LogicalPosition>,
                                                framework::MenuActivated) override {
        return {};
    }
    std::expected<void, std::string> set_window_menu(
        const std::string&, const std::optional<std::vector<framework::MenuEntry>>& entries,
        framework::MenuActivated) override {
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
    StillWebView webview_;

  private:
    framework::AppContext context_;
};

struct MenuPluginFixture : ::testing::Test {
    StillApp app;
    std::unique_ptr<framework::Plugin> menu =
        framework::plugins::menu_plugin(std::make_shared<framework::plugins::BuiltinState>());

    MenuPluginFixture() { EXPECT_TRUE(menu->setup(json(), app)); }

    InvokeReply call(const std::string& command, json args) {
        std::optional<InvokeReply> reply;
        framework::Invoke invoke{.command = command, .body = std::move(args)};
        invoke.responder = framework::Responder([&](InvokeReply r) { reply = std::move(r); });
        EXPECT_TRUE(menu->handle(command, invoke));
        return reply.value_or(InvokeReply(std::unexpect, "no answer"));
    }

    // "new" of a menu holding this many inline items.
    InvokeReply new_menu(std::size_t items) {
        json listed = json::array();
        for (std::size_t i = 0; i < items; ++i) listed.push_back({{"kind", "MenuItem"}});
        return call("new", {{"kind", "Menu"}, {"options", {{"items", listed}}}});
    }
};

TEST_F(MenuPluginFixture, ItemsBeyondTheBoundAreRefusedAndTheRefusedOnesAreLetGo) {
    const std::string refused =
        "invalid args `options` for command `new`: field `items`: menus "
        "hold at most 10000 items at a time";
    EXPECT_EQ(new_menu(100'000), InvokeReply(std::unexpect, refused));
    // The menu and its 9,999 items: 10,000 in all, which fit once the refused ones are gone.
    auto made = new_menu(9'999);
    ASSERT_TRUE(made) << made.error();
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
    const auto sale = (*items)[0]["rid"], automatic = (*items)[1]["rid"];
    ASSERT_TRUE(call("set_as_window_menu", {{"rid", rid}, {"window", "main"}}));

    using Bar = std::vector<framework::MenuEntry>;
    struct Change {
        std::string command;
        json args;
        std::function<bool(const Bar&)> shown;
    };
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
        ASSERT_TRUE(app.webview_.shown_menu_bar) << change.command;
        EXPECT_TRUE(change.shown(*app.webview_.shown_menu_bar)) << change.command;
    }
}

}  // namespace
