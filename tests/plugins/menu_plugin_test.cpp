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
        const std::string&, const std::optional<std::vector<framework::MenuEntry>>&,
        framework::MenuActivated) override {
        return {};
    }
    int run() override { return 0; }
    void quit(int) override {}
};

class StillApp final : public framework::AppHandle {
  public:
    const framework::AppContext& context() const override { return context_; }
    void exit(int) override {}
    void restart() override {}
    framework::WebViewBackend& webview() override { return webview_; }

  private:
    framework::AppContext context_;
    StillWebView webview_;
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

}  // namespace
