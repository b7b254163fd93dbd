// What every test app on the framework shares: its settings from the environment, the start page
// a test names, the commands its pages call and the lines it writes to and reads from the test
// (line_protocol.hpp).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "framework/app_context.hpp"
#include "framework/invoke.hpp"
#include "line_protocol.hpp"

namespace zolan::test_app {

// The value of an environment variable, or "" when it is not set.
std::string setting(const char* name);

// Opens the window on the page the test names: ZOLAN_TEST_PAGE, an application path, or
// ZOLAN_TEST_URL, an outside address. Without either the context's own start page stays.
void open_test_page(framework::AppContext& context);

// Writes one line to the test.
void tell(std::string_view kind, const nlohmann::json& value);

// The page-load callback of a builder: a LOADED line.
void tell_loaded(const std::string& window, const std::string& url);

// Answers the pages' test commands, and false for any other: "test_report" becomes a REPORT
// line; "test_may_go_on" {step} says whether the test has let the page go on past the step.
bool answer_test_command(framework::Invoke& invoke);

// Reads the test's lines from standard input on a thread of its own for the process's whole life.
// GO_ON lines are kept for "test_may_go_on"; every other line goes to `other`, on that thread.
void read_test_lines(std::function<void(const testing::ProtocolLine&)> other = {});

}  // namespace zolan::test_app
