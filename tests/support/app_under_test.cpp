/*
 * Runs the app as a child process and sorts the protocol lines it writes into lists by kind.
 * Output is read while next() or find() waits, and read_line() stores whatever kind arrives, so
 * lines passed over remain available. next() moves a separate position for each kind, while find()
 * and seen() leave it alone. report() takes REPORT lines through next(), so reports must be asked
 * for in the order the page sends them.
 */
#include "app_under_test.hpp"

#include <gtest/gtest.h>

#include "line_protocol.hpp"

namespace zolan::testing {

using Clock = std::chrono::steady_clock;

AppUnderTest::AppUnderTest(std::vector<std::string> argv, std::vector<std::string> environment)
    : child_(std::move(argv), std::move(environment)) {}

bool AppUnderTest::read_line(Clock::time_point deadline) {
    // The callers pass one fixed deadline, so a stream of other lines cannot prolong the wait.
    // Less than a millisecond left is cut to zero and counts as expired.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    auto text = child_.wait_for_line("", left);
    if (!text) return false;
    // A line outside the protocol is dropped but still returns true, so the caller keeps reading.
    if (auto line = parse_protocol_line(*text)) lines_[line->kind].push_back(line->value);
    return true;
}

std::optional<nlohmann::json> AppUnderTest::next(const std::string& kind,
                                                 std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    // A map's elements stay in place, so this reference survives read_line(). The position
    // advances on success alone; a timeout skips nothing.
    std::size_t& taken = taken_[kind];
    while (lines_[kind].size() <= taken)
        if (!read_line(deadline)) return std::nullopt;
    return lines_[kind][taken++];
}

std::optional<nlohmann::json> AppUnderTest::find(
    const std::string& kind, const std::function<bool(const nlohmann::json&)>& matches,
    std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (std::size_t looked = 0;; ++looked) {
        while (lines_[kind].size() <= looked)
            if (!read_line(deadline)) return std::nullopt;
        if (matches(lines_[kind][looked])) return lines_[kind][looked];
    }
}

std::vector<nlohmann::json> AppUnderTest::seen(const std::string& kind) const {
    auto found = lines_.find(kind);
    return found == lines_.end() ? std::vector<nlohmann::json>{} : found->second;
}

nlohmann::json AppUnderTest::report(const std::string& phase) {
    using namespace std::chrono_literals;
    auto reported = next("REPORT", 30s);
    if (!reported) {
        ADD_FAILURE() << "no report \"" << phase << "\"; stderr:\n" << standard_error();
        return {};
    }
    auto reported_phase =
        reported->is_object() ? reported->value("phase", nlohmann::json()) : nullptr;
    if (reported_phase == "failed") {
        ADD_FAILURE() << "the page failed: " << reported->value("message", nlohmann::json());
        return {};
    }
    if (reported_phase != phase) {
        ADD_FAILURE() << "the page reported " << reported->dump() << " where the test expects \""
                      << phase << "\"";
        return {};
    }
    return *reported;
}

void AppUnderTest::go_on(const std::string& step) {
    tell("GO_ON", step);
}

bool AppUnderTest::tell(const std::string& kind, const nlohmann::json& value) {
    return child_.write_line(protocol_line(kind, value));
}

}  // namespace zolan::testing
