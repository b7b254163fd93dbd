#include "framework/command_bridge.hpp"

#include <gtest/gtest.h>

#include "build_app_context.hpp"

namespace {

using framework::InvokeReply;
using framework::PageCall;

// A plug-in that knows one command, "ping".
class PingPlugin final : public framework::Plugin {
  public:
    std::string_view name() const override { return "window"; }
    std::expected<void, std::string> setup(const nlohmann::json&, framework::AppHandle&) override {
        return {};
    }
    bool handle(std::string_view command, framework::Invoke& invoke) override {
        if (command != "title") return false;
        invoke.responder.resolve("pong");
        return true;
    }
};

struct BridgeFixture : ::testing::Test {
    framework::acl::CommandAccess access{zolan::permission_manifests(),
                                         zolan::resolved_permission_table()};
    framework::PluginRegistry plugins;
    std::vector<std::string> handled;
    framework::CommandHandler handler = [this](framework::Invoke invoke) {
        handled.push_back(invoke.command);
        if (invoke.command != "list_printers") return false;
        invoke.responder.resolve(nlohmann::json::array());
        return true;
    };
    framework::CommandBridge bridge{"secret-key", access, plugins, handler};

    BridgeFixture() { plugins.emplace("window", std::make_unique<PingPlugin>()); }

    std::optional<InvokeReply> call(std::string command, std::string page = "app://localhost/",
                                    std::string window = "main", std::string key = "secret-key") {
        std::optional<InvokeReply> reply;
        bridge.handle(PageCall{.key = key,
                               .command = std::move(command),
                               .page_uri = std::move(page),
                               .window_label = window,
                               .webview_label = window},
                      framework::Responder([&](InvokeReply r) { reply = std::move(r); }));
        return reply;
    }
};

InvokeReply refused(const std::string& text) {
    return InvokeReply(std::unexpect, text);
}

TEST_F(BridgeFixture, RoutesAndRefusesAsTheChecksSay) {
    struct Case {
        std::string command, page, window;
        InvokeReply expected;
    };
    const Case cases[] = {
        {"plugin:window|title", "app://localhost/index.html", "main", InvokeReply("pong")},
        {"list_printers", "app://localhost/settings/", "main",
         InvokeReply(nlohmann::json::array())},
        {"list_printers", "app://localhost/", "other", InvokeReply(nlohmann::json::array())},
        {"list_printers", "http://127.0.0.1:9/", "main",
         refused("Command list_printers not allowed by ACL")},
        {"list_printers", "app://localhost.example/", "main",
         refused("Command list_printers not allowed by ACL")},
        {"plugin:window|title", "https://example.invalid/", "main",
         refused("Command plugin:window|title not allowed by ACL")},
        {"plugin:window|title", "app://localhost/", "other",
         refused("Command plugin:window|title not allowed by ACL")},
        {"plugin:window|title|x", "app://localhost/", "main",
         refused("Command plugin:window|title|x not allowed by ACL")},
        {"plugin:window|theme", "app://localhost/", "main", refused("Command theme not found")},
        {"plugin:tray|new", "app://localhost/", "main", refused("plugin tray not found")},
        {"read_scales", "app://localhost/", "main", refused("Command read_scales not found")},
    };
    for (const auto& c : cases) {
        auto reply = call(c.command, c.page, c.window);
        ASSERT_TRUE(reply) << c.command;
        EXPECT_EQ(*reply, c.expected) << c.command << " from " << c.page << " in " << c.window;
    }
}

TEST_F(BridgeFixture, WrongKeyIsDroppedWithOneLineAndNoAnswer) {
    ::testing::internal::CaptureStderr();
    auto reply = call("list_printers", "app://localhost/", "main", "guess");
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reply);
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    EXPECT_EQ(errors.find("secret-key"), std::string::npos);
    EXPECT_EQ(errors.find("guess"), std::string::npos);
}

TEST(LocalPage, OnlyTheApplicationsOwnSchemeAndHost) {
    EXPECT_TRUE(framework::is_local_page("app://localhost"));
    EXPECT_TRUE(framework::is_local_page("app://localhost/pos/?x=1"));
    EXPECT_FALSE(framework::is_local_page("app://localhostx/"));
    EXPECT_FALSE(framework::is_local_page("app://localhost:80/"));
    EXPECT_FALSE(framework::is_local_page("http://localhost/"));
    EXPECT_FALSE(framework::is_local_page(""));
}

}  // namespace
