// "print_raw" to a network printer, played by listeners on the loopback interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>

#include "invoke_call.hpp"
#include "loopback_listener.hpp"
#include "platform/system_error.hpp"
#include "print_raw.hpp"

namespace {

using devices_test::call;
using nlohmann::json;

json print_args(std::string address, json data) {
    return {{"kind", "network"}, {"address", std::move(address)}, {"data", std::move(data)}};
}

TEST(NetworkPrint, ListenerReceivesExactlyTheBytes) {
    devices_test::ReceivingListener printer;
    json data = json::array();
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    for (auto byte : bytes) data.push_back(byte);
    auto answer =
        call("print_raw", print_args("127.0.0.1:" + std::to_string(printer.port()), data));
    EXPECT_TRUE(answer.handled);
    EXPECT_EQ(answer.value(), "null") << answer.error();
    EXPECT_EQ(printer.received(), bytes);
}

TEST(NetworkPrint, EmptyDataConnectsAndSendsNothing) {
    devices_test::ReceivingListener printer;
    auto answer =
        call("print_raw", print_args("127.0.0.1:" + std::to_string(printer.port()), json::array()));
    EXPECT_EQ(answer.value(), "null") << answer.error();
    EXPECT_TRUE(printer.received().empty());
}

TEST(NetworkPrint, BracketedIpv6LoopbackWorks) {
    devices_test::ReceivingListener printer(true);
    auto answer =
        call("print_raw", print_args("[::1]:" + std::to_string(printer.port()), {27, 64}));
    EXPECT_EQ(answer.value(), "null") << answer.error();
    EXPECT_EQ(printer.received(), (std::vector<std::uint8_t>{27, 64}));
}

TEST(NetworkPrint, RefusedConnectionGivesTheSystemMessageAndNumber) {
    devices_test::ClosedPort closed;
    auto answer = call("print_raw", print_args("127.0.0.1:" + std::to_string(closed.port()), {1}));
    EXPECT_EQ(answer.error(), "اتصال به چاپگر: " + platform::os_error_text(
                                                       devices_test::connection_refused_error()));
    EXPECT_TRUE(answer.error().ends_with(
        " (os error " + std::to_string(devices_test::connection_refused_error()) + ")"));
}

// None of these is looked up or connected to: they fail before any socket exists.
TEST(NetworkPrint, AddressesThatAreNotLiteralAreRefused) {
    for (const char* address : {"printer.local", "localhost:9100", "fe80::1", "::1",
                                "127.0.0.1:", "[::1]", "127.0.0.1:99999", ""}) {
        auto answer = call("print_raw", print_args(address, {1}));
        EXPECT_EQ(answer.error(), "آدرس نامعتبر: invalid socket address syntax") << address;
    }
}

TEST(NetworkPrint, ConnectTimesOutAfterFourSeconds) {
    devices_test::FullQueueListener busy;
    auto started = std::chrono::steady_clock::now();
    auto result = std::async(std::launch::async, [&] {
        return call("print_raw", print_args("127.0.0.1:" + std::to_string(busy.port()), {1}));
    });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(result.get().error(), "اتصال به چاپگر: connection timed out");
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, std::chrono::milliseconds(3900));
    EXPECT_LE(waited, std::chrono::milliseconds(4800));
}

std::vector<std::uint8_t> receipt_of(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 13 + i / 251);
    return bytes;
}

// The send is bounded by progress: a printer that takes no byte for 5 s has stopped, whether the
// receipt is larger than the system's buffers or fits in them; one that rests for less than
// that between bursts receives the whole receipt, however long it takes altogether.
TEST(NetworkPrint, SendIsBoundedByFiveSecondsWithoutProgress) {
    using namespace std::chrono_literals;
    struct Case {
        const char* printer;
        std::size_t size;
        std::optional<devices_test::ReadingPace> pace;  // none: it never reads
    };
    const std::vector<Case> cases = {
        {"stalled, the receipt fits in the buffers", 32 << 10, std::nullopt},
        {"stalled, the receipt is far larger than the buffers", 64 << 20, std::nullopt},
        {"resting 3.5 s between bursts, 7 s in all", 3 * (192 << 10),
         devices_test::ReadingPace{.chunk = 192 << 10, .rest = 3500ms, .receive_buffer = 8192}},
    };
    for (const auto& c : cases) {
        auto bytes = receipt_of(c.size);
        std::optional<devices_test::StalledListener> stalled;
        std::optional<devices_test::ReceivingListener> reading;
        if (c.pace)
            reading.emplace(false, 0, *c.pace);
        else
            stalled.emplace();
        auto port = c.pace ? reading->port() : stalled->port();
        auto started = std::chrono::steady_clock::now();
        auto result = std::async(std::launch::async, [&] {
            return zolan::print_to_socket("127.0.0.1:" + std::to_string(port), bytes);
        });
        ASSERT_EQ(result.wait_for(30s), std::future_status::ready) << c.printer;
        auto printed = result.get();
        auto waited = std::chrono::steady_clock::now() - started;
        if (c.pace) {
            EXPECT_TRUE(printed.has_value()) << c.printer << ": " << printed.error();
            EXPECT_EQ(reading->received(), bytes) << c.printer;
            continue;
        }
        ASSERT_FALSE(printed.has_value()) << c.printer;
        EXPECT_EQ(printed.error(), "ارسال به چاپگر: send timed out") << c.printer;
        EXPECT_GE(waited, 4900ms) << c.printer;
        EXPECT_LE(waited, 6500ms) << c.printer;
    }
}

// Without MSG_NOSIGNAL the broken connection would end the whole program with SIGPIPE.
TEST(NetworkPrint, PrinterThatResetsMidJobGivesTheSystemErrorAndTheProgramGoesOn) {
    devices_test::ResettingListener printer(64 << 10);
    auto answer = call("print_raw", print_args("127.0.0.1:" + std::to_string(printer.port()),
                                               json(receipt_of(8 << 20))));
    std::vector<std::string> expected;
    for (int error : devices_test::connection_reset_errors())
        expected.push_back(platform::os_error_text(error));
    EXPECT_NE(std::find(expected.begin(), expected.end(), answer.error()), expected.end())
        << answer.error();
}

}  // namespace
