// The real program and a test application on the same framework, in real windows on a virtual
// display with a window manager.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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

TEST(PageBridge, LocalStorageWrittenJustBeforeTheWindowClosesSurvivesARestart) {
    // Each start writes a value of its own and its window is closed at once, as a cashier closes
    // it right after saving: the next start must find exactly that value.
    TestHome home;
    nlohmann::json expected = nullptr;
    for (int start = 0; start <= 10; ++start) {
        auto app = window_test_app(home, "storage.html");
        auto storage = app.report("storage");
        ASSERT_TRUE(storage["written"].is_string()) << storage.dump() << app.standard_error();
        EXPECT_EQ(storage["before"], expected) << "start " << start;
        auto window = zolan::testing::wait_for_window(app.pid(), 30s);
        ASSERT_TRUE(window);
        zolan::testing::close_window(*window);
        EXPECT_EQ(app.process().wait_for_exit(30s), 0) << app.standard_error();
        expected = storage["written"];
    }
}

// The running processes whose parent is `parent`: the program's web and network processes.
std::vector<pid_t> children_of(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        auto name_end = stat.rfind(')');
        if (name_end == std::string::npos) continue;
        std::istringstream fields(stat.substr(name_end + 1));
        std::string state;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent && state != "Z")
            children.push_back(std::stoi(name));
    }
    return children;
}

void signal_each(const std::vector<pid_t>& processes, int signal) {
    for (pid_t process : processes) kill(process, signal);
}

TEST(PageBridge, ClosedProgramWaitsABoundedTimeForItsWebViewToStoreItsWrites) {
    // The web view's processes are held stopped, as heavy load holds them back, from just before
    // the window is closed.
    struct Case {
        const char* name;
        bool resumed;  // after a moment; otherwise they stay held, as hung processes would
    };
    for (const Case& held : {Case{"held a moment", true}, Case{"hung", false}}) {
        SCOPED_TRACE(held.name);
        TestHome home;
        std::string written;
        {
            auto app = window_test_app(home, "storage.html");
            written = app.report("storage")["written"].get<std::string>();
            auto window = zolan::testing::wait_for_window(app.pid(), 30s);
            ASSERT_TRUE(window);
            auto web_view_processes = children_of(app.pid());
            ASSERT_FALSE(web_view_processes.empty());
            signal_each(web_view_processes, SIGSTOP);
            zolan::testing::close_window(*window);
            if (held.resumed) {
                EXPECT_FALSE(app.process().wait_for_exit(500ms))
                    << "the program ended while its web view still held the page's write";
                EXPECT_FALSE(zolan::testing::wait_for_window(app.pid(), 1ms))
                    << "the window stayed open while the program waited";
                signal_each(web_view_processes, SIGCONT);
            }
            // Hung ones end with the program's process group when the test lets go of it.
            EXPECT_EQ(app.process().wait_for_exit(10s), 0) << app.standard_error();
        }
        if (!held.resumed) continue;
        auto again = window_test_app(home, "storage.html");
        EXPECT_EQ(again.report("storage")["before"], written);
    }
}

}  // namespace
