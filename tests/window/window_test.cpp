// The real program and a test application on the same framework, in real windows on a virtual
// display with a window manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "app_under_test.hpp"
#include "child_process.hpp"
#include "http_page_server.hpp"
#include "test_home.hpp"
#include "x_window.hpp"

namespace {

using namespace std::chrono_literals;
using zolan::testing::AppUnderTest;
using zolan::testing::ChildProcess;
using zolan::testing::TestHome;
namespace fs = std::filesystem;

// The test app on one of its pages (pages/).
AppUnderTest window_test_app(const TestHome& home, const std::string& page) {
    return AppUnderTest({ZOLAN_TEST_APP}, home.environment({"ZOLAN_TEST_PAGE=" + page}));
}

fs::path output_dir() {
    fs::path dir = fs::path(ZOLAN_TEST_OUTPUT) / "window";
    fs::create_directories(dir);
    return dir;
}

TEST(ProgramWindow, OpensMaximizedWithItsTitleSizesAndStartPage) {
    TestHome home;
    ChildProcess program({ZOLAN_PROGRAM}, home.environment());
    auto window = zolan::testing::wait_for_window(program.pid(), 30s);
    ASSERT_TRUE(window) << program.standard_error();
    EXPECT_EQ(zolan::testing::window_title(*window), "زولان zavazezi");
    EXPECT_TRUE(zolan::testing::is_maximized(*window));
    auto minimum = zolan::testing::minimum_size(*window);
    ASSERT_TRUE(minimum);
    EXPECT_EQ(minimum->width, 1024);
    EXPECT_EQ(minimum->height, 640);
    std::this_thread::sleep_for(2s);  // let the start page paint before the picture is taken
    zolan::testing::save_screenshot((output_dir() / "start-page.png").string());

    zolan::testing::unmaximize(*window);
    auto restored = zolan::testing::settled_size(*window);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->width, 1366);
    EXPECT_EQ(restored->height, 820);
    EXPECT_FALSE(zolan::testing::is_maximized(*window));

    zolan::testing::resize(*window, {800, 500});
    auto shrunk = zolan::testing::settled_size(*window);
    ASSERT_TRUE(shrunk);
    EXPECT_GE(shrunk->width, 1024);
    EXPECT_GE(shrunk->height, 640);
}

TEST(PageBridge, LocalPageCallsAreCheckedRoutedAndAnswered) {
    TestHome home;
    auto app = window_test_app(home, "bridge.html");
    ASSERT_EQ(app.next("STARTED", 30s), 1);
    app.report("restarting");
    // "plugin:process|restart" was admitted: the program started again in the same process.
    ASSERT_EQ(app.next("STARTED", 30s), 2) << app.standard_error();
    auto checks = app.report("checks");
    ASSERT_TRUE(checks.contains("results")) << checks.dump();
    const auto& results = checks["results"];

    for (const char* refused :
         {"plugin:process|exit", "plugin:window|close", "plugin:window|start_dragging",
          "plugin:webview|print", "plugin:app|exit", "plugin:nothing|here"}) {
        EXPECT_EQ(
            results[refused],
            (nlohmann::json{{"ok", false},
                            {"error", std::string("Command ") + refused + " not allowed by ACL"}}))
            << refused;
    }
    EXPECT_EQ(results["plugin:tray|new"]["error"], "plugin tray not found");
    EXPECT_EQ(results["plugin:updater|check"]["error"], "Updater does not have any endpoints set.");
    EXPECT_EQ(results["no_such_command"]["error"], "Command no_such_command not found");
    EXPECT_EQ(results["patternObject"], (nlohmann::json{{"pattern", "brownfield"}}));
    EXPECT_EQ(results["fetchedHeaders"],
              (nlohmann::json{{"type", "text/html"}, {"origin", "app://localhost"}}));

    EXPECT_EQ(results["handler"], "undefined");
    EXPECT_EQ(results["forged"], "pending");
    EXPECT_EQ(app.standard_error().find("command bridge: dropped"), std::string::npos)
        << app.standard_error();
}

TEST(PageBridge, PageOfAnOutsideServerGetsNoBridge) {
    // No relay is there to answer a call posted the way the application's own page posts it.
    zolan::testing::HttpPageServer server(zolan::testing::bridge_probe_page("list_printers"));
    TestHome home;
    AppUnderTest app({ZOLAN_TEST_APP}, home.environment({"ZOLAN_TEST_URL=" + server.url()}));
    auto posted = server.wait_for_post(30s);
    ASSERT_TRUE(posted) << app.standard_error();
    EXPECT_EQ(
        nlohmann::json::parse(*posted),
        (nlohmann::json{{"bridge", "undefined"}, {"webkit", "undefined"}, {"posted", "pending"}}));
    EXPECT_EQ(app.standard_error().find("command bridge"), std::string::npos)
        << app.standard_error();
}

TEST(PageBridge, LocalStorageSurvivesARestartOfTheProgram) {
    TestHome home;
    {
        auto app = window_test_app(home, "storage.html");
        auto first = app.report("storage");
        EXPECT_TRUE(first["before"].is_null()) << first.dump();
        // Closed as a person closes it, so the web view finishes writing its storage.
        auto window = zolan::testing::wait_for_window(app.pid(), 30s);
        ASSERT_TRUE(window);
        zolan::testing::close_window(*window);
        EXPECT_EQ(app.process().wait_for_exit(30s), 0) << app.standard_error();
    }
    auto again = window_test_app(home, "storage.html");
    auto second = again.report("storage");
    ASSERT_TRUE(second["before"].is_string()) << second.dump() << again.standard_error();
    EXPECT_TRUE(second["before"].get<std::string>().starts_with("ذخیره شد ")) << second.dump();
}

}  // namespace
