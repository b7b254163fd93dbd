// "list_printers" and "print_raw" "usb" through winspool, against the private CUPS server that
// scripts/test-windows started with one raw queue.
#include <gtest/gtest.h>

#include <regex>

#include "invoke_call.hpp"
#include "loopback_listener.hpp"
#include "test_environment.hpp"

namespace {

using devices_test::call;
using nlohmann::json;
using windows_test::environment;

TEST(WinspoolPrint, ListsTheQueueThroughEnumPrinters) {
    std::string queue = environment("ZOLAN_TEST_QUEUE");
    ASSERT_FALSE(queue.empty()) << "scripts/test-windows sets ZOLAN_TEST_QUEUE";
    auto answer = call("list_printers");
    ASSERT_TRUE(answer.resolved()) << answer.error();
    // The page receives the record's keys in the order name, kind, address.
    EXPECT_EQ(answer.value(),
              R"([{"name":")" + queue + R"(","kind":"usb","address":")" + queue + R"("}])");
}

TEST(WinspoolPrint, RawJobDeliversTheExactBytes) {
    std::string queue = environment("ZOLAN_TEST_QUEUE");
    auto port = static_cast<std::uint16_t>(std::stoi(environment("ZOLAN_TEST_QUEUE_PORT")));
    devices_test::ReceivingListener printer(false, port);
    std::vector<std::uint8_t> bytes = {0x1B, 0x40, 0x00, 0x0A, 0x0D, 0xFF, 0x1D, 0x56, 0x41};
    for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 13));
    auto answer = call("print_raw", json{{"kind", "usb"}, {"address", queue}, {"data", bytes}});
    EXPECT_EQ(answer.value(), "null") << answer.error();
    EXPECT_EQ(printer.received(), bytes);
}

TEST(WinspoolPrint, UnknownPrinterGivesTheSpoolerErrorTextInHresultForm) {
    auto answer =
        call("print_raw", json{{"kind", "usb"}, {"address", "No Such Printer"}, {"data", {1}}});
    EXPECT_TRUE(std::regex_match(answer.error(), std::regex(R"(\S.* \(0x8007[0-9A-F]{4}\))")))
        << answer.error();
}

}  // namespace
