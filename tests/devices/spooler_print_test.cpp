// "list_printers" and "print_raw" "usb" against a CUPS server the test starts itself.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>

#include "invoke_call.hpp"
#include "list_printers.hpp"
#include "loopback_listener.hpp"
#include "private_cups_server.hpp"

namespace {

using devices_test::call;
using nlohmann::json;

// The system's (here CUPS') message and the code as eight upper-case hexadecimal digits.
const std::regex spooler_error_text(R"(\S.* \(0x[0-9A-F]{8}\))");

std::vector<std::string> job_titles(const char* queue) {
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::string> titles;
    for (int i = 0; i < count; ++i) titles.emplace_back(jobs[i].title ? jobs[i].title : "");
    cupsFreeJobs(count, jobs);
    return titles;
}

TEST(SpoolerPrint, ListsTheQueuesAsUsbPrintersWithAndWithoutArguments) {
    devices_test::PrivateCupsServer cups;
    EXPECT_EQ(call("list_printers").value(), "[]");
    cups.add_queue("Receipt", "socket://127.0.0.1:9");
    cups.add_queue("Kitchen_80mm", "socket://127.0.0.1:9");
    // The page receives each record's keys in the order name, kind, address.
    auto plain = call("list_printers");
    EXPECT_TRUE(plain.handled);
    ASSERT_TRUE(plain.resolved()) << plain.error();
    EXPECT_EQ(plain.value(), R"([{"name":"Kitchen_80mm","kind":"usb","address":"Kitchen_80mm"},)"
                             R"({"name":"Receipt","kind":"usb","address":"Receipt"}])");
    for (framework::InvokeBody body : {framework::InvokeBody(json{{"kind", 1}, {"extra", "x"}}),
                                       framework::InvokeBody(std::vector<std::uint8_t>{1})})
        EXPECT_EQ(call("list_printers", body).value(), plain.value());
}

TEST(SpoolerPrint, PrinterInfoIsWrittenNameKindAddress) {
    auto printer = zolan::printer_info_from_spooler_name("\\\\shop-pc\\Receipt 80");
    EXPECT_EQ(zolan::write_printer_info(printer).dump(),
              R"({"name":"\\\\shop-pc\\Receipt 80","kind":"usb",)"
              R"("address":"\\\\shop-pc\\Receipt 80"})");
}

TEST(SpoolerPrint, UsbJobDeliversTheExactBytesAsZolanReceipt) {
    devices_test::PrivateCupsServer cups;
    devices_test::ReceivingListener printer;
    cups.add_queue("Receipt", "socket://127.0.0.1:" + std::to_string(printer.port()));
    std::vector<std::uint8_t> bytes = {0x1B, 0x40, 0x00, 0x0A, 0xFF, 0x1D, 0x56, 0x41, 0x10};
    for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    json data(bytes);
    auto answer = call("print_raw", json{{"kind", "usb"}, {"address", "Receipt"}, {"data", data}});
    EXPECT_EQ(answer.value(), "null") << answer.error();
    EXPECT_EQ(printer.received(), bytes);
    EXPECT_EQ(job_titles("Receipt"), std::vector<std::string>{"Zolan Receipt"});
}

TEST(SpoolerPrint, UnknownPrinterGivesTheSpoolerErrorText) {
    devices_test::PrivateCupsServer cups;
    auto answer =
        call("print_raw", json{{"kind", "usb"}, {"address", "No Such Printer"}, {"data", {1}}});
    EXPECT_TRUE(std::regex_match(answer.error(), spooler_error_text)) << answer.error();
    EXPECT_TRUE(answer.error().ends_with("(0x00000406)")) << answer.error();  // not found
}

TEST(SpoolerPrint, StoppedServerFailsWithTheSpoolerErrorTextWithoutHanging) {
    devices_test::PrivateCupsServer cups;
    cups.add_queue("Receipt", "socket://127.0.0.1:9");
    cups.stop();
    auto answers = std::async(std::launch::async, [] {
        return std::pair(
            call("list_printers"),
            call("print_raw", json{{"kind", "usb"}, {"address", "Receipt"}, {"data", {1}}}));
    });
    ASSERT_EQ(answers.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    auto [listed, printed] = answers.get();
    EXPECT_TRUE(std::regex_match(listed.error(), spooler_error_text)) << listed.value();
    EXPECT_TRUE(std::regex_match(printed.error(), spooler_error_text)) << printed.error();
    EXPECT_TRUE(printed.error().ends_with("(0x00000502)")) << printed.error();  // unavailable
}

}  // namespace
