// Each way start-up can fail ends the process with status 101 and its own text.
#include <gtest/gtest.h>

#include "child_process.hpp"

namespace {

using namespace std::chrono_literals;
using zolan::testing::ChildProcess;

// Beginnings of messages, not whole ones: the tests look for them inside standard error and add
// the detail they expect.
constexpr const char* thread_refused = "unable to create thread with 8MiB stack: ";
constexpr const char* build_failed = "اجرای زولان ناموفق بود: ";

struct Outcome {
    int status;
    std::string errors;
};

Outcome run_to_end(std::vector<std::string> argv, std::vector<std::string> environment) {
    ChildProcess child(std::move(argv), std::move(environment));
    auto status = child.wait_for_exit(60s);
    // A program still running after a minute gives -1, which no exit status can equal. The errors
    // are read here because the child's destructor deletes their file.
    return {status.value_or(-1), child.standard_error()};
}

TEST(StartupFailure, BuildingTheApplicationFailsWithoutADisplay) {
    // An entry with nothing after "=" removes the variable, so the program finds no display even
    // when the test has one.
    auto outcome = run_to_end({ZOLAN_PROGRAM}, {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(outcome.status, 101);
    EXPECT_NE(outcome.errors.find(std::string(build_failed) + "WebView("), std::string::npos)
        << outcome.errors;
}

TEST(StartupFailure, PluginThatRefusesItsSettingsStopsTheBuild) {
    auto outcome = run_to_end({ZOLAN_TEST_APP}, {"ZOLAN_TEST_FAIL=build"});
    EXPECT_EQ(outcome.status, 101);
    EXPECT_NE(outcome.errors.find(std::string(build_failed) +
                                  "PluginInitialization(\"updater\", \"missing field `pubkey`\")"),
              std::string::npos)
        << outcome.errors;
}

TEST(StartupFailure, ContextThatFailsEndsWithOneLine) {
    auto outcome = run_to_end({ZOLAN_TEST_APP}, {"ZOLAN_TEST_FAIL=context"});
    EXPECT_EQ(outcome.status, 101);
    // Compares the whole text, so one more line on standard error fails the test.
    EXPECT_EQ(outcome.errors, "the generated application context failed during its creation\n");
}

// The program's address space when start-up begins, read by a debugger stopped there.
long address_space_at_startup() {
    // The display variables are unset as in the limited runs below, so that both start from a like
    // environment.
    std::string status = zolan::testing::shell_output(
        "env -u DISPLAY -u WAYLAND_DISPLAY gdb -q -batch -ex 'break zolan::run' -ex run "
        "-ex 'info proc status' " ZOLAN_PROGRAM " 2>/dev/null");
    auto at = status.find("VmSize:");
    // Skips the 7 characters of "VmSize:"; stol passes over the blanks and stops before the unit.
    // A value of 2048 kB gives 2097152 bytes; 0 means that the line was not found.
    return at == std::string::npos ? 0 : std::stol(status.substr(at + 7)) * 1024;
}

// With the address space limited to a little more than it is when start-up begins, the program
// still loads, but its 8 MiB start-up stack cannot be mapped.
TEST(StartupFailure, ThreadThatCannotBeCreatedEndsTheProgram) {
    long at_startup = address_space_at_startup();
    // Without a measured size the limits below would mean nothing.
    ASSERT_GT(at_startup, 0);
    Outcome outcome{};
    // Each headroom is below the 8 MiB the stack needs. A run that ends without the thread message
    // leads to the next value, and the first one that shows it ends the search.
    for (long headroom_mib : {4, 2, 6}) {
        // Shifting by 20 turns MiB into bytes: 4 becomes 4194304.
        long limit = at_startup + (headroom_mib << 20);
        // prlimit sets the limit on itself and then becomes the program, so the exit status is the
        // program's own.
        outcome = run_to_end({"/usr/bin/prlimit", "--as=" + std::to_string(limit), ZOLAN_PROGRAM},
                             {"DISPLAY=", "WAYLAND_DISPLAY="});
        if (outcome.errors.find(thread_refused) != std::string::npos) break;
    }
    // If no run showed the message, these checks fail on the last run and print its errors.
    EXPECT_EQ(outcome.status, 101);
    EXPECT_NE(outcome.errors.find(std::string("fatal error: ") + thread_refused +
                                  "Resource temporarily unavailable (os error 11)"),
              std::string::npos)
        << outcome.errors;
    // The build's own failure text must be absent: the run has to stop at the thread, not later.
    EXPECT_EQ(outcome.errors.find(build_failed), std::string::npos);
}

}  // namespace
