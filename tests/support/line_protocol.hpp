// The one way a test and the test app it starts talk: lines of a kind in capitals, one space and
// one JSON value. The app writes on its standard output:
//   STARTED 1                          the process image has started for the first time
//   LOADED "app://localhost/x.html"    a page has finished loading
//   REPORT {"phase": "built", ...}     a page's report of a step ("test_report"); the phase
//                                      "failed" with a "message" says that the page gave up
//   HOST_EVENT {"event", "payload"}    the host's own listener heard an event
//   RESULT {"id", "ok", "value" or "error"}   the outcome of a REQUEST
// and reads on its standard input:
//   GO_ON "built"                      the page may go on past that step ("test_may_go_on")
//   REQUEST {"id", "script"} or {"id", "invoke_key": true}   for the script driver
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zolan::testing {

struct ProtocolLine {
    std::string kind;
    nlohmann::json value;
};

// The line without its end.
std::string protocol_line(std::string_view kind, const nlohmann::json& value);
// Nothing for a line of another shape: the web view and GTK may write to the same output.
std::optional<ProtocolLine> parse_protocol_line(std::string_view line);

}  // namespace zolan::testing
