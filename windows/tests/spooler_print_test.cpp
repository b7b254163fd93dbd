// "list_printers" and "print_raw" "usb" through winspool, against the private CUPS server that
// scripts/test-windows started with one raw queue.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "import_hook.hpp"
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

struct EnumPrintersCall {
    DWORD flags;
    bool local_server;  // no server name
    DWORD level;
    bool operator==(const EnumPrintersCall&) const = default;
};

std::vector<EnumPrintersCall> enum_printers_calls;
void* original_enum_printers = nullptr;

BOOL WINAPI recording_enum_printers(DWORD flags, LPWSTR name, DWORD level, LPBYTE buffer,
                                    DWORD size, LPDWORD needed, LPDWORD returned) {
    enum_printers_calls.push_back({flags, name == nullptr, level});
    auto enumerate = reinterpret_cast<decltype(&EnumPrintersW)>(original_enum_printers);
    return enumerate(flags, name, level, buffer, size, needed, returned);
}

// Wine lists the CUPS queues whatever the flags, so they are watched on their way: local
// printers and connections (2 | 4), this machine, level 4, for the probe and the fetch.
TEST(WinspoolPrint, ListingAsksForLocalPrintersAndConnectionsAtLevelFour) {
    windows_test::ImportHook hook("WINSPOOL.DRV", "EnumPrintersW",
                                  reinterpret_cast<void*>(&recording_enum_printers));
    ASSERT_TRUE(hook.found());
    original_enum_printers = hook.original();
    enum_printers_calls.clear();
    EXPECT_TRUE(call("list_printers").resolved());
    EXPECT_EQ(enum_printers_calls, (std::vector<EnumPrintersCall>{{6, true, 4}, {6, true, 4}}));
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

// The job names that the CUPS server behind Wine's spooler keeps in its control files ("c"
// followed by the job number), read through Wine's drive Z:, which is the Unix root. Files that
// the server is still writing or keeps as a backup carry a suffix (".N", ".O") and are skipped.
std::vector<std::string> spooled_job_names() {
    static const std::regex control_file_name(R"(c[0-9]+)");
    std::filesystem::path spool = "Z:" + environment("ZOLAN_TEST_SPOOL");
    // A job-name attribute: the name's length, the name, the value's length, the value.
    const std::string key("\x00\x08job-name", 10);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(spool)) {
        if (!std::regex_match(entry.path().filename().string(), control_file_name)) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(file), {}};
        auto at = bytes.find(key);
        if (at == std::string::npos || at + key.size() + 2 > bytes.size()) continue;
        auto length_at = at + key.size();
        std::size_t length = static_cast<std::uint8_t>(bytes[length_at]) << 8 |
                             static_cast<std::uint8_t>(bytes[length_at + 1]);
        names.push_back(bytes.substr(length_at + 2, length));
    }
    return names;
}

TEST(WinspoolPrint, JobIsNamedZolanReceipt) {
    std::string queue = environment("ZOLAN_TEST_QUEUE");
    auto port = static_cast<std::uint16_t>(std::stoi(environment("ZOLAN_TEST_QUEUE_PORT")));
    devices_test::ReceivingListener printer(false, port);
    auto before = spooled_job_names().size();
    auto answer = call("print_raw", json{{"kind", "usb"}, {"address", queue}, {"data", {27, 64}}});
    ASSERT_EQ(answer.value(), "null") << answer.error();
    EXPECT_EQ(printer.received(), (std::vector<std::uint8_t>{27, 64}));
    // The server writes a job's control file on a later turn of its main loop, which on a busy
    // machine can come after the job has been delivered; it is waited for, within ten seconds.
    auto names = spooled_job_names();
    for (int waited_ms = 0; names.size() <= before && waited_ms < 10'000; waited_ms += 50) {
        Sleep(50);
        names = spooled_job_names();
    }
    ASSERT_EQ(names.size(), before + 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Zolan Receipt"),
              static_cast<std::ptrdiff_t>(names.size()));
}

TEST(WinspoolPrint, UnknownPrinterGivesTheSpoolerErrorTextInHresultForm) {
    auto answer =
        call("print_raw", json{{"kind", "usb"}, {"address", "No Such Printer"}, {"data", {1}}});
    EXPECT_TRUE(std::regex_match(answer.error(), std::regex(R"(\S.* \(0x8007[0-9A-F]{4}\))")))
        << answer.error();
}

}  // namespace
