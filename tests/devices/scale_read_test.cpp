// "read_scale" on a pseudo terminal that plays the scale.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <thread>

#include "invoke_call.hpp"
#include "platform/serial.hpp"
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
        bool then_hang_up = false;
    };
    const std::string long_reading = "ST,GS,+" + std::string(500, ' ') + "12.50 kg";
    const std::vector<Case> cases = {
        {"  12.50 kg\r\n", "\"12.50 kg\""},
        {"\r\n 0.345\n", "\"0.345\""},                                  // an empty line first
        {"ST,GS,+ 001.250 kg\r\nST,GS\r\n", "\"ST,GS,+ 001.250 kg\""},  // inner blanks kept
        {"\xff\xfe 1\n7.25\n", "\"7.25\""},  // a line that is not UTF-8, then a good one
        {"\n\r\n \t\n\n\r\n9.99\n", ""},     // five empty lines: no reading
        {long_reading + "\n", "\"" + long_reading + "\""},  // long, but a reading
        {std::string(3000, '7') + "\n12.5\n", "\"12.5\""},  // far too long: dropped
        {"12.5", "", true},  // the port closes before the line feed: no reading
    };
    for (const auto& c : cases) {
        PseudoTerminal scale;
        scale.send(c.sent);
        // Once the command has the port open and has read what came.
        std::jthread unplug;
        if (c.then_hang_up)
            unplug = std::jthread([&scale] {
                std::this_thread::sleep_for(300ms);
                scale.hang_up();
            });
        auto answer = read_scale_within(scale.slave_path(), 20s);
        EXPECT_TRUE(answer.handled);
        if (c.reply.empty())
            EXPECT_EQ(answer.error(), "پاسخی از ترازو دریافت نشد") << c.sent;
        else
            EXPECT_EQ(answer.value(), c.reply) << c.sent.substr(0, 40) << " / " << answer.error();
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

// Bytes that never end a line would keep one attempt reading for ever; the call is bounded,
// whether they trickle or flood.
TEST(ScaleRead, StreamWithoutLineFeedEndsAtTheCallBound) {
    struct Case {
        std::string bytes;
        std::chrono::milliseconds interval;
    };
    for (const auto& c : {Case{"0012.340", 50ms}, Case{std::string(4096, '5'), 1ms}}) {
        PseudoTerminal scale;
        scale.send_repeatedly(c.bytes, c.interval);
        auto answer = read_scale_within(scale.slave_path(), 20s);
        EXPECT_EQ(answer.error(), "پاسخی از ترازو دریافت نشد") << c.bytes.size();
    }
}

// Another program holding the port (here this program's own open, in a child process).
TEST(ScaleRead, PortHeldByAnotherProgramIsRefused) {
    PseudoTerminal scale;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        auto port = platform::open_serial_port(scale.slave_path(), 9600);
        char held = port ? 'y' : 'n';
        [[maybe_unused]] auto written = ::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    [[maybe_unused]] auto count = ::read(ready[0], &held, 1);
    auto refused = read_scale(scale.slave_path());
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(refused.error(), "پورت " + scale.slave_path() + ": Device or resource busy");
    // Once it lets go, the port is ours.
    scale.send("7.5\n");
    EXPECT_EQ(read_scale(scale.slave_path()).value(), "\"7.5\"");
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
