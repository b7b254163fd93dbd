// "read_scale" on a pseudo terminal that plays the scale.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "invoke_call.hpp"
#include "pseudo_terminal.hpp"

namespace {

using devices_test::call;
using devices_test::PseudoTerminal;
using nlohmann::json;
using namespace std::chrono_literals;

devices_test::Answer read_scale(const std::string& port) {
    return call("read_scale", json{{"port", port}, {"baud", 9600}});
}

// Runs the command on a thread of its own, so a hang fails the test instead of freezing it.
devices_test::Answer read_scale_within(const std::string& port, std::chrono::seconds guard) {
    auto answer = std::async(std::launch::async, [&] { return read_scale(port); });
    if (answer.wait_for(guard) != std::future_status::ready) {
        ADD_FAILURE() << "read_scale did not return within " << guard.count() << " s";
        std::abort();
    }
    return answer.get();
}

TEST(ScaleRead, ReturnsTheFirstLineThatIsNotEmptyTrimmed) {
    struct Case {
        std::string sent;
        std::string reply;
    };
    const std::vector<Case> cases = {
        {"  12.50 kg\r\n", "\"12.50 kg\""},
        {"\r\n 0.345\n", "\"0.345\""},                                  // an empty line first
        {"ST,GS,+ 001.250 kg\r\nST,GS\r\n", "\"ST,GS,+ 001.250 kg\""},  // inner blanks kept
        {"\xff\xfe 1\n7.25\n", "\"7.25\""},  // a line that is not UTF-8, then a good one
        {"\n\r\n \t\n\n\r\n9.99\n", ""},     // five empty lines: no reading
    };
    for (const auto& c : cases) {
        PseudoTerminal scale;
        scale.send(c.sent);
        auto answer = read_scale_within(scale.slave_path(), 20s);
        EXPECT_TRUE(answer.handled);
        if (c.reply.empty())
            EXPECT_EQ(answer.error(), "پاسخی از ترازو دریافت نشد") << c.sent;
        else
            EXPECT_EQ(answer.value(), c.reply) << c.sent << " / " << answer.error();
    }
}

TEST(ScaleRead, ScaleSendingContinuouslyIsAnswered) {
    PseudoTerminal scale;
    scale.send("5 kg\r\n");  // the rest of a line that was being sent when the port opened
    scale.send_repeatedly("ST,NT,+  0012.340kg\r\n", 20ms);
    auto answer = read_scale_within(scale.slave_path(), 20s);
    EXPECT_EQ(answer.value(), "\"5 kg\"") << answer.error();
    auto next = read_scale_within(scale.slave_path(), 20s);
    EXPECT_EQ(next.value(), "\"ST,NT,+  0012.340kg\"") << next.error();
}

TEST(ScaleRead, SilentScaleFailsAfterFiveTimeOuts) {
    PseudoTerminal scale;
    auto started = std::chrono::steady_clock::now();
    auto answer = read_scale_within(scale.slave_path(), 20s);
    EXPECT_EQ(answer.error(), "پاسخی از ترازو دریافت نشد");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 7s);
}

// Bytes that never end a line would keep one attempt reading for ever; the call is bounded.
TEST(ScaleRead, StreamWithoutLineFeedEndsAtTheCallBound) {
    PseudoTerminal scale;
    scale.send_repeatedly("0012.340", 50ms);
    auto answer = read_scale_within(scale.slave_path(), 20s);
    EXPECT_EQ(answer.error(), "پاسخی از ترازو دریافت نشد");
}

TEST(ScaleRead, PortThatDoesNotExistNamesItAsGiven) {
    EXPECT_EQ(read_scale("ttyZOLAN-none").error(), "پورت ttyZOLAN-none: No such file or directory");
    EXPECT_EQ(read_scale("/dev/zolan/none").error(),
              "پورت /dev/zolan/none: No such file or directory");
}

TEST(ScaleRead, BaudRateTheDriverRefusesIsAPortError) {
    PseudoTerminal scale;
    EXPECT_EQ(call("read_scale", json{{"port", scale.slave_path()}, {"baud", 12345}}).error(),
              "پورت " + scale.slave_path() + ": Invalid argument");
}

}  // namespace
