// "read_scale" on COM ports of the Wine prefix, linked by scripts/test-windows to pseudo
// terminals: one scale that keeps sending its reading, one that stays silent.
#include <gtest/gtest.h>

#include <chrono>

#include "invoke_call.hpp"
#include "test_environment.hpp"

namespace {

using devices_test::call;
using nlohmann::json;
using windows_test::environment;

devices_test::Answer read_scale(const std::string& port) {
    return call("read_scale", json{{"port", port}, {"baud", 9600}});
}

TEST(ComPortScale, TalkingScaleGivesItsLineTrimmed) {
    std::string port = environment("ZOLAN_TEST_TALKING_PORT");
    ASSERT_FALSE(port.empty());
    auto answer = read_scale(port);
    EXPECT_EQ(answer.value(), "\"ST,GS,+  12.50 kg\"") << answer.error();
    // The "\\.\" form is used as it is.
    EXPECT_EQ(read_scale("\\\\.\\" + port).value(), "\"ST,GS,+  12.50 kg\"");
}

TEST(ComPortScale, SilentScaleFailsAfterFiveAttempts) {
    std::string port = environment("ZOLAN_TEST_SILENT_PORT");
    ASSERT_FALSE(port.empty());
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(read_scale(port).error(), "پاسخی از ترازو دریافت نشد");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(7));
}

TEST(ComPortScale, PortThatDoesNotExistNamesItAsGiven) {
    std::string error = read_scale("COM42").error();
    std::string prefix = "پورت COM42: ";
    EXPECT_TRUE(error.starts_with(prefix) && error.size() > prefix.size()) << error;
}

}  // namespace
