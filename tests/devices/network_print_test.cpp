// "print_raw" to a network printer, played by listeners on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <future>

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
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(3900));
}

TEST(NetworkPrint, PrinterThatStopsReadingHitsTheSendBound) {
    devices_test::StalledListener stalled;
    // Far more than the socket buffers of both ends hold.
    std::vector<std::uint8_t> bytes(64 << 20, 0x55);
    auto result = std::async(std::launch::async, [&] {
        return zolan::print_to_socket("127.0.0.1:" + std::to_string(stalled.port()), bytes);
    });
    ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    auto printed = result.get();
    ASSERT_FALSE(printed.has_value());
    EXPECT_EQ(printed.error(), "ارسال به چاپگر: send timed out");
}

}  // namespace
