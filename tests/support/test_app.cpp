/*
 * Joins a test app to its test over the standard streams. Lines go out through tell; a background
 * thread reads those coming in and puts GO_ON steps into go_aheads, which the mutex guards because
 * page commands look there too. "test_may_go_on" answers at once from that set and does not wait
 * for a step.
 */
#include "test_app.hpp"

#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "framework/command_args.hpp"

namespace zolan::test_app {
namespace {

std::mutex go_aheads_mutex;
// Steps are only added, so one GO_ON holds for the rest of the process's life.
std::set<std::string> go_aheads;

bool may_go_on(const std::string& step) {
    std::lock_guard lock(go_aheads_mutex);
    return go_aheads.contains(step);
}

}  // namespace

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void open_test_page(framework::AppContext& context) {
    // The configuration must already hold a window; front() on an empty list is undefined.
    auto& window = context.config.app.windows.front();
    // The outside address wins when both variables are set.
    if (!setting("ZOLAN_TEST_URL").empty())
        window.url = framework::ExternalUrl{setting("ZOLAN_TEST_URL")};
    else if (!setting("ZOLAN_TEST_PAGE").empty())
        window.url = framework::AppPath{setting("ZOLAN_TEST_PAGE")};
}

void tell(std::string_view kind, const nlohmann::json& value) {
    // endl flushes: standard output is a pipe here, and a buffered line would leave the test
    // waiting.
    std::cout << testing::protocol_line(kind, value) << std::endl;
}

void tell_loaded(const std::string&, const std::string& url) {
    tell("LOADED", url);
}

bool answer_test_command(framework::Invoke& invoke) {
    if (invoke.command == "test_report") {
        const auto* args = std::get_if<nlohmann::json>(&invoke.body);
        // A body that is not JSON is still reported, with null as its value.
        tell("REPORT", args ? framework::as_page_json(*args) : nlohmann::json());
        invoke.responder.resolve(nullptr);
        return true;
    }
    if (invoke.command == "test_may_go_on") {
        auto step = framework::read_command_arg<std::string>(invoke, "step");
        // A missing or unreadable step is answered with false.
        invoke.responder.resolve(step && may_go_on(*step));
        return true;
    }
    return false;
}

void read_test_lines(std::function<void(const testing::ProtocolLine&)> other) {
    // Blocks on standard input for the process's whole life; the process ends it by exiting.
    std::thread([other = std::move(other)] {
        for (std::string text; std::getline(std::cin, text);) {
            auto line = testing::parse_protocol_line(text);
            if (!line) continue;
            if (line->kind == "GO_ON" && line->value.is_string()) {
                std::lock_guard lock(go_aheads_mutex);
                go_aheads.insert(line->value.get<std::string>());
            } else if (other) {
                // Called without the lock; a GO_ON whose value is not a string ends up here as
                // well.
                other(*line);
            }
        }
    }).detach();
}

}  // namespace zolan::test_app
