#include "counter_program.hpp"

#include <signal.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "x_window.hpp"

namespace zolan::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What every script starts with: the page helpers, as plain declarations in its function body.
const std::string& page_helpers() {
    static const std::string text = [] {
        std::ifstream in(std::string(ZOLAN_SOURCE_DIR) + "/tests/e2e/page_helpers.js");
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }();
    return text;
}

}  // namespace

CounterProgram::CounterProgram(std::vector<std::string> environment)
    : app_({ZOLAN_E2E_APP}, std::move(environment)) {}

CounterProgram::~CounterProgram() {
    stop_all(10s);
}

std::expected<nlohmann::json, std::string> CounterProgram::run(const std::string& body,
                                                               const nlohmann::json& args,
                                                               std::chrono::seconds timeout) {
    std::string script = page_helpers() + "\nconst args = " + args.dump() + ";\n" + body;
    return request({{"script", script}}, timeout);
}

std::expected<std::string, std::string> CounterProgram::invoke_key(std::chrono::seconds timeout) {
    auto key = request({{"invoke_key", true}}, timeout);
    if (!key) return std::unexpected(key.error());
    if (!key->is_string()) return std::unexpected("the driver gave no key");
    return key->get<std::string>();
}

std::expected<nlohmann::json, std::string> CounterProgram::request(nlohmann::json request,
                                                                   std::chrono::seconds timeout) {
    int id = next_id_++;
    request["id"] = id;
    if (!app_.tell("REQUEST", request)) return std::unexpected("the program takes no requests");
    auto result = app_.find(
        "RESULT",
        [id](const nlohmann::json& result) {
            return result.is_object() && result.value("id", nlohmann::json()) == id;
        },
        timeout);
    if (!result) return std::unexpected("no result from the program in time");
    if ((*result)["ok"] == true) return (*result)["value"];
    return std::unexpected(result->value("error", std::string("the script failed")));
}

bool CounterProgram::wait_for_load(const std::string& url, std::chrono::seconds timeout) {
    return app_
        .find(
            "LOADED", [&url](const nlohmann::json& loaded) { return loaded == url; }, timeout)
        .has_value();
}

// The web view's helper processes share the program's group and end after it.
bool CounterProgram::group_ended(Clock::time_point deadline) const {
    while (::kill(-app_.pid(), 0) == 0) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool CounterProgram::close_window(std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    auto window = testing::wait_for_window(app_.pid(), timeout);
    if (!window) return false;
    testing::shell_output("wmctrl -i -c " + *window);
    auto status = app_.process().wait_for_exit(timeout);
    // Not stopped: the web view's storage process writes what the pages stored as it ends.
    return status == 0 && group_ended(deadline);
}

bool CounterProgram::stop_all(std::chrono::seconds timeout) {
    app_.process().terminate();
    return group_ended(Clock::now() + timeout);
}

}  // namespace zolan::e2e
