// "list_printers" and "print_raw" "usb" against a CUPS server the test starts itself.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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

// Asks for the jobs of every user and in every state, so a job that has already finished printing
// is still found. If the query fails the count is -1, the loop is skipped and the list is empty.
std::vector<std::string> job_titles(const char* queue) {
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<std::string> titles;
    // A job may come without a title, and a std::string must not be built from a null pointer. The
    // text is copied here because the array is freed below.
    for (int i = 0; i < count; ++i) titles.emplace_back(jobs[i].title ? jobs[i].title : "");
    cupsFreeJobs(count, jobs);
    return titles;
}

TEST(SpoolerPrint, ListsTheQueuesAsUsbPrintersWithAndWithoutArguments) {
    devices_test::PrivateCupsServer cups;
    // A server without queues gives an empty list, not an error.
    EXPECT_EQ(call("list_printers").value(), "[]");
    // Nothing is printed in this test, so the queues only need a well-formed device address.
    cups.add_queue("Receipt", "socket://127.0.0.1:9");
    cups.add_queue("Kitchen_80mm", "socket://127.0.0.1:9");
    // The page receives each record's keys in the order name, kind, address.
    auto plain = call("list_printers");
    EXPECT_TRUE(plain.handled);
    ASSERT_TRUE(plain.resolved()) << plain.error();
    // Kitchen_80mm comes first although it was added second: the order of the reply is not the
    // order of adding.
    EXPECT_EQ(plain.value(), R"([{"name":"Kitchen_80mm","kind":"usb","address":"Kitchen_80mm"},)"
                             R"({"name":"Receipt","kind":"usb","address":"Receipt"}])");
    // Arguments make no difference: neither a "kind" of the wrong type nor a body of raw bytes is
    // refused or changes the reply.
    for (framework::InvokeBody body : {framework::InvokeBody(json{{"kind", 1}, {"extra", "x"}}),
                                       framework::InvokeBody(std::vector<std::uint8_t>{1})})
        EXPECT_EQ(call("list_printers", body).value(), plain.value());
}

TEST(SpoolerPrint, PrinterInfoIsWrittenNameKindAddress) {
    // The name itself is \\shop-pc\Receipt 80; the C++ literal doubles each backslash, and so does
    // the JSON text expected below.
    auto printer = zolan::printer_info_from_spooler_name("\\\\shop-pc\\Receipt 80");
    // A plain nlohmann::json would sort the keys as address, kind, name, so the writer has to
    // return a value that keeps the order of insertion.
    EXPECT_EQ(zolan::write_printer_info(printer).dump(),
              R"({"name":"\\\\shop-pc\\Receipt 80","kind":"usb",)"
              R"("address":"\\\\shop-pc\\Receipt 80"})");
}

TEST(SpoolerPrint, UsbJobDeliversTheExactBytesAsZolanReceipt) {
    devices_test::PrivateCupsServer cups;
    devices_test::ReceivingListener printer;
    cups.add_queue("Receipt", "socket://127.0.0.1:" + std::to_string(printer.port()));
    std::vector<std::uint8_t> bytes = {0x1B, 0x40, 0x00, 0x0A, 0xFF, 0x1D, 0x56, 0x41, 0x10};
    // The cast wraps at 256, so 5000 steps run through every byte value at least 19 times. With
    // the nine bytes above the job is 5009 bytes long, and a filter that changed line ends, NULs
    // or high bytes on the way would show.
    for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    // A vector of bytes becomes a JSON array of numbers, not a binary value.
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
    // The wording of the message is left open; only its form and, on the next line, the code are
    // fixed.
    EXPECT_TRUE(std::regex_match(answer.error(), spooler_error_text)) << answer.error();
    EXPECT_TRUE(answer.error().ends_with("(0x00000406)")) << answer.error();  // not found
}

TEST(SpoolerPrint, EmptyJobSucceedsAndLeavesNoJobBehind) {
    devices_test::PrivateCupsServer cups;
    cups.add_queue("Receipt", "socket://127.0.0.1:9");
    auto answer =
        call("print_raw", json{{"kind", "usb"}, {"address", "Receipt"}, {"data", json::array()}});
    // An empty job is answered like a printed one, with null, but no job may appear in the queue,
    // not even a finished one.
    EXPECT_EQ(answer.value(), "null") << answer.error();
    EXPECT_TRUE(job_titles("Receipt").empty());
    // The queue is still looked for.
    auto unknown =
        call("print_raw",
             json{{"kind", "usb"}, {"address", "No Such Printer"}, {"data", json::array()}});
    EXPECT_TRUE(unknown.error().ends_with("(0x00000406)")) << unknown.error();
}

// The sockets this process holds open now.
int open_sockets() {
    // Each open descriptor is a link in this folder, and a socket's link reads "socket:[inode]".
    // The descriptor that the iteration itself opens points to a folder, so it is not counted.
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor that cannot be read gives an empty path, which does not match the prefix.
        std::error_code ignored;
        auto target = std::filesystem::read_symlink(entry.path(), ignored).string();
        if (target.starts_with("socket:")) ++count;
    }
    return count;
}

TEST(SpoolerPrint, CallsLeaveNoConnectionToTheServerOpen) {
    devices_test::PrivateCupsServer cups;
    devices_test::ReceivingListener printer;
    cups.add_queue("Receipt", "socket://127.0.0.1:" + std::to_string(printer.port()));
    // Counted after the server, the listener and the queue are set up, so whatever sockets those
    // keep in this process are in both counts and only the commands can make a difference.
    int before = open_sockets();
    EXPECT_TRUE(call("list_printers").resolved());
    EXPECT_EQ(open_sockets(), before);
    EXPECT_EQ(
        call("print_raw", json{{"kind", "usb"}, {"address", "Receipt"}, {"data", {1, 2}}}).value(),
        "null");
    EXPECT_EQ(open_sockets(), before);
}

// A server that is not there is told apart from one that hangs, in the system's words.
TEST(SpoolerPrint, ServerThatIsDownGivesTheTrueCause) {
    struct Case {
        const char* server;
        // How the server ends, as a member function called on the fresh server of each case.
        void (devices_test::PrivateCupsServer::*end)();
        std::string error;
    };
    // Both cases carry the same code; only the text before it tells them apart. With the socket
    // file gone there is nothing to connect to, while a file left without a listener refuses the
    // connection.
    const std::vector<Case> cases = {
        {"stopped, its socket gone", &devices_test::PrivateCupsServer::stop,
         "No such file or directory (0x00000502)"},
        {"killed, its socket left", &devices_test::PrivateCupsServer::crash,
         "Connection refused (0x00000502)"},
    };
    for (const auto& c : cases) {
        devices_test::PrivateCupsServer cups;
        cups.add_queue("Receipt", "socket://127.0.0.1:9");
        (cups.*c.end)();
        // Both commands run on another thread, so one limit of 20 seconds covers the pair.
        auto answers = std::async(std::launch::async, [] {
            return std::pair(
                call("list_printers"),
                call("print_raw", json{{"kind", "usb"}, {"address", "Receipt"}, {"data", {1}}}));
        });
        ASSERT_EQ(answers.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        auto [listed, printed] = answers.get();
        EXPECT_EQ(listed.error(), c.error) << c.server;
        EXPECT_EQ(printed.error(), c.error) << c.server;
    }
}

TEST(SpoolerPrint, ServerThatDoesNotAcceptTheConnectionFailsAfterFourSeconds) {
    devices_test::FullQueueListener busy;
    ::setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(busy.port())).c_str(), 1);
    // Makes CUPS drop the server name it remembers and read CUPS_SERVER again; without this the
    // call could go to the server of an earlier test.
    cupsSetServer(nullptr);
    auto started = std::chrono::steady_clock::now();
    auto answer = call("list_printers");
    auto waited = std::chrono::steady_clock::now() - started;
    ::unsetenv("CUPS_SERVER");
    // The same again once the variable is gone, so that later tests do not go to this listener.
    cupsSetServer(nullptr);
    EXPECT_EQ(answer.error(), "Connection timed out (0x00000502)");
    // Four seconds, with 100 ms allowed below for timer differences and 800 ms above.
    EXPECT_GE(waited, std::chrono::milliseconds(3900));
    EXPECT_LE(waited, std::chrono::milliseconds(4800));
}

// Waits until the server has received at least `size` bytes of a document.
bool wait_for_received_bytes(const std::string& folder, std::uintmax_t size) {
    // After ten seconds without a file of that size the result is false, which the caller asserts
    // on.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up) {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            if (entry.is_regular_file(ignored) && entry.file_size(ignored) >= size) return true;
    }
    return false;
}

// A server that hangs (here stopped with SIGSTOP) is given 5 s for each step; then the call
// fails, and once the server goes on again the next call is served.
TEST(SpoolerPrint, ServerThatHangsFailsWithinTheBoundAndTheNextCallIsServed) {
    using namespace std::chrono_literals;
    struct Case {
        const char* when;
        const char* command;
        // Whether the server is frozen while it receives the document, and not before the call
        // starts.
        bool mid_job;
    };
    const std::vector<Case> cases = {
        {"before the listing", "list_printers", false},
        {"before the job", "print_raw", false},
        {"in the middle of a 20 MB job", "print_raw", true},
    };
    // 20 << 20 is 20,971,520 bytes, large enough that most of the job is still to come when the
    // server is frozen after the first 1,048,576.
    std::vector<std::uint8_t> receipt(20 << 20, 0x55);
    for (const auto& c : cases) {
        devices_test::PrivateCupsServer cups;
        cups.add_queue("Receipt", "file:///dev/null");
        // Frozen before the call starts, so the command meets a server that does not answer from
        // its first step.
        if (!c.mid_job) cups.freeze();
        auto started = std::chrono::steady_clock::now();
        auto answer = std::async(std::launch::async, [&] {
            if (std::string(c.command) == "list_printers") return call("list_printers");
            return call("print_raw",
                        json{{"kind", "usb"}, {"address", "Receipt"}, {"data", receipt}});
        });
        if (c.mid_job) {
            // The result is kept and asserted only after the freeze, so that as little as possible
            // of the job gets through in between.
            bool receiving = wait_for_received_bytes(cups.receiving_dir(), 1 << 20);
            cups.freeze();
            started = std::chrono::steady_clock::now();  // the bound counts from the last progress
            ASSERT_TRUE(receiving) << c.when;
        }
        bool answered = answer.wait_for(30s) == std::future_status::ready;
        // The future of std::async waits for its thread when destroyed, so the assertion below
        // could not leave the test while the call still hung.
        if (!answered) cups.thaw();  // else the call would never end
        ASSERT_TRUE(answered) << c.when;
        auto waited = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(answer.get().error(), "Connection timed out (0x00000502)") << c.when;
        // About the five-second bound: never less, and well short of a second bound or a wait
        // that starts over, with room for a machine busy with other work.
        EXPECT_GE(waited, 4900ms) << c.when;
        EXPECT_LE(waited, 14s) << c.when;
        // The same server goes on, and a new call must succeed: the failed one may not leave a
        // broken connection behind for it.
        cups.thaw();
        EXPECT_TRUE(call("list_printers").resolved()) << c.when;
    }
}

}  // namespace
