// The command names and argument errors, before any device is touched.
#include <gtest/gtest.h>

#include "invoke_call.hpp"

namespace {

using devices_test::call;
using nlohmann::json;

TEST(DispatchCommand, OnlyTheExactNamesAreHandled) {
    for (const char* name : {"List_printers", "list_printers ", "list_printer", "print", "",
                             "READ_SCALE", "plugin:process|exit", " print_raw"}) {
        auto answer = call(name);
        EXPECT_FALSE(answer.handled) << name;
        EXPECT_FALSE(answer.reply.has_value()) << name;
    }
}

TEST(DispatchCommand, ArgumentErrorsNameKeyCommandAndReason) {
    struct Case {
        const char* command;
        json args;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"print_raw", json::object(),
         "invalid args `kind` for command `print_raw`: command print_raw missing required key "
         "kind"},
        {"print_raw",
         {{"Kind", "usb"}, {"address", "x"}, {"data", json::array()}},
         "invalid args `kind` for command `print_raw`: command print_raw missing required key "
         "kind"},
        {"print_raw",
         {{"kind", "bluetooth"}},
         "invalid args `address` for command `print_raw`: command print_raw missing required "
         "key address"},
        {"print_raw",
         {{"kind", 7}, {"address", "x"}},
         "invalid args `kind` for command `print_raw`: invalid type: integer 7, expected a "
         "string"},
        {"print_raw",
         {{"kind", "network"}, {"address", "127.0.0.1:1"}, {"data", {1, 256}}},
         "invalid args `data` for command `print_raw`: invalid value: integer 256, expected u8"},
        {"print_raw",
         {{"kind", "network"}, {"address", "127.0.0.1:1"}, {"data", {-1}}},
         "invalid args `data` for command `print_raw`: invalid value: integer -1, expected u8"},
        {"print_raw",
         {{"kind", "network"}, {"address", "127.0.0.1:1"}, {"data", "x"}},
         "invalid args `data` for command `print_raw`: invalid type: string \"x\", expected a "
         "sequence"},
        {"print_raw",
         {{"kind", "network"}, {"address", "127.0.0.1:1"}, {"data", {1.5}}},
         "invalid args `data` for command `print_raw`: invalid type: floating point 1.5, "
         "expected u8"},
        {"read_scale",
         {{"port", "ttyS0"}, {"baud", -1}},
         "invalid args `baud` for command `read_scale`: invalid value: integer -1, expected u32"},
        {"read_scale",
         {{"port", "ttyS0"}, {"baud", 4294967296u}},
         "invalid args `baud` for command `read_scale`: invalid value: integer 4294967296, "
         "expected u32"},
        {"read_scale",
         {{"port", "ttyS0"}, {"baud", "9600"}},
         "invalid args `baud` for command `read_scale`: invalid type: string \"9600\", expected "
         "u32"},
        {"read_scale",
         {{"port", "ttyS0"}, {"baud", nullptr}},
         "invalid args `baud` for command `read_scale`: invalid type: null, expected u32"},
        {"read_scale",
         {{"port", "ttyS0"}},
         "invalid args `baud` for command `read_scale`: command read_scale missing required key "
         "baud"},
        {"read_scale",
         {{"baud", 9600}},
         "invalid args `port` for command `read_scale`: command read_scale missing required key "
         "port"},
    };
    for (const auto& c : cases) {
        auto answer = call(c.command, c.args);
        EXPECT_TRUE(answer.handled) << c.args;
        EXPECT_EQ(answer.error(), c.error) << c.args;
    }
}

TEST(DispatchCommand, BytesPayloadHasNoKeys) {
    auto answer = call("read_scale", std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_EQ(answer.error(),
              "invalid args `port` for command `read_scale`: command read_scale expected a value "
              "for key port but the IPC call used a bytes payload");
}

// The kind is judged only after every argument was read.
TEST(DispatchCommand, UnknownPrinterKindIsRefusedAfterTheArguments) {
    for (const char* kind : {"bluetooth", "USB", "Network", ""}) {
        auto answer = call("print_raw", json{{"kind", kind}, {"address", "x"}, {"data", {27, 64}}});
        EXPECT_TRUE(answer.handled);
        EXPECT_EQ(answer.error(), "نوع چاپگر نامعتبر است") << kind;
    }
}

}  // namespace
