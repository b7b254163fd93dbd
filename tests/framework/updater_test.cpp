/*
 * Checks how the updater's settings are parsed and what its plug-in answers when they list no
 * endpoint. Both tests read the `updater` section of the build's plug-in configuration, one
 * through the parser and one through the plug-in's setup, so that section has to stay valid and
 * its endpoint list empty.
 */
#include "framework/plugins/updater.hpp"

#include <gtest/gtest.h>

#include "build_app_context.hpp"
#include "framework/app_handle.hpp"

namespace {

using framework::plugins::read_updater_settings;

TEST(UpdaterSettings, PubkeyIsRequiredAndTheBuildsSettingsAreAccepted) {
    EXPECT_FALSE(read_updater_settings(nlohmann::json{{"endpoints", nlohmann::json::array()}}));
    EXPECT_FALSE(read_updater_settings(nlohmann::json{{"pubkey", 5}}));
    // Here and in the next line the pubkey is a string and the other field has the wrong type.
    EXPECT_FALSE(read_updater_settings(nlohmann::json{{"pubkey", ""}, {"endpoints", "x"}}));
    EXPECT_FALSE(read_updater_settings(nlohmann::json{{"pubkey", ""}, {"allowDowngrades", 1}}));
    auto settings = read_updater_settings(zolan::plugin_config().at("updater"));
    ASSERT_TRUE(settings) << settings.error();
    EXPECT_TRUE(settings->endpoints.empty());
    EXPECT_EQ(settings->pubkey, "");
}

TEST(UpdaterPlugin, EveryCommandFailsAtOnceWithoutAnEndpoint) {
    struct NoApp final : framework::AppHandle {
        framework::AppContext record;
        const framework::AppContext& context() const override { return record; }
        void exit(int) override {}
        void restart() override {}
        // There is no backend to refer to, so a command that reached for one would end the run.
        framework::WebViewBackend& webview() override { std::abort(); }
    } app;
    auto plugin = framework::plugins::updater_plugin();
    ASSERT_TRUE(plugin->setup(zolan::plugin_config().at("updater"), app));
    for (const char* command : {"check", "download", "install", "download_and_install"}) {
        std::optional<framework::InvokeReply> reply;
        framework::Invoke invoke{.command = command,
                                 .responder = framework::Responder(
                                     [&](framework::InvokeReply r) { reply = std::move(r); })};
        EXPECT_TRUE(plugin->handle(command, invoke));
        // Nothing here waits or runs an event loop, so the answer has to arrive before handle()
        // returns.
        ASSERT_TRUE(reply);
        EXPECT_EQ(*reply, framework::InvokeReply(std::unexpect,
                                                 "Updater does not have any endpoints set."));
    }
    framework::Invoke other{.command = "other"};
    EXPECT_FALSE(plugin->handle("other", other));
}

}  // namespace
