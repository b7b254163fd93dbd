// A test app started by a test, seen through the line protocol (line_protocol.hpp): the lines it
// writes, kept by kind, and the lines the test writes to it.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace zolan::testing {

class AppUnderTest {
  public:
    AppUnderTest(std::vector<std::string> argv, std::vector<std::string> environment);

    // The next line of this kind that the test has not taken yet, waiting for it; nothing when
    // none came within the time or the app ended.
    std::optional<nlohmann::json> next(const std::string& kind, std::chrono::milliseconds timeout);
    // The first line of this kind that `matches`, the ones seen before included, waiting for it.
    std::optional<nlohmann::json> find(const std::string& kind,
                                       const std::function<bool(const nlohmann::json&)>& matches,
                                       std::chrono::milliseconds timeout);
    // Every line of this kind seen so far.
    std::vector<nlohmann::json> seen(const std::string& kind) const;

    // The page's next report, which must be of this step: otherwise, or when the page failed or
    // reported nothing within 30 s, the test fails and the report is null.
    nlohmann::json report(const std::string& phase);
    // Lets the page go on past a step.
    void go_on(const std::string& step);
    // Writes one line to the app; false when it takes no more.
    bool tell(const std::string& kind, const nlohmann::json& value);

    ChildProcess& process() { return child_; }
    int pid() const { return child_.pid(); }
    std::string standard_error() const { return child_.standard_error(); }

  private:
    bool read_line(std::chrono::steady_clock::time_point deadline);

    ChildProcess child_;
    std::map<std::string, std::vector<nlohmann::json>> lines_;
    std::map<std::string, std::size_t> taken_;
};

}  // namespace zolan::testing
