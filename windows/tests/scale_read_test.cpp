// "read_scale" on COM ports of the Wine prefix, linked by scripts/test-windows to pseudo
// terminals: one scale that keeps sending its reading, one that stays silent.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <vector>

#include "import_hook.hpp"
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

struct CreateFileCall {
    DWORD access;
    DWORD share;
    DWORD disposition;
    DWORD flags;
    bool operator==(const CreateFileCall&) const = default;
};

std::vector<CreateFileCall> create_file_calls;
void* original_create_file = nullptr;

HANDLE WINAPI recording_create_file(LPCWSTR name, DWORD access, DWORD share,
                                    LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                    HANDLE template_file) {
    create_file_calls.push_back({access, share, disposition, flags});
    auto create = reinterpret_cast<decltype(&CreateFileW)>(original_create_file);
    return create(name, access, share, security, disposition, flags, template_file);
}

// Wine does not refuse a second opener of a COM port, so what the open asks for is watched on
// its way to CreateFileW: reading and writing, no sharing, an existing device, normal
// attributes.
TEST(ComPortScale, PortIsOpenedForReadingAndWritingWithoutSharing) {
    windows_test::ImportHook hook("KERNEL32.dll", "CreateFileW",
                                  reinterpret_cast<void*>(&recording_create_file));
    ASSERT_TRUE(hook.found());
    original_create_file = hook.original();
    create_file_calls.clear();
    auto answer = read_scale(environment("ZOLAN_TEST_TALKING_PORT"));
    EXPECT_EQ(answer.value(), "\"ST,GS,+  12.50 kg\"") << answer.error();
    EXPECT_EQ(create_file_calls, (std::vector<CreateFileCall>{{0xC0000000, 0, 3, 0x80}}));
}

TEST(ComPortScale, PortThatDoesNotExistNamesItAsGiven) {
    std::string error = read_scale("COM42").error();
    std::string prefix = "پورت COM42: ";
    EXPECT_TRUE(error.starts_with(prefix) && error.size() > prefix.size()) << error;
}

}  // namespace
