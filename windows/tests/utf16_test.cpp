// Printer names come from the spooler as UTF-16; one that is not valid UTF-16 becomes empty.
#include "platform/win32/utf16.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf16, ConvertsBothWaysAndRefusesUnpairedSurrogates) {
    EXPECT_EQ(platform::to_utf8(L"\\\\server\\چاپگر 80"), "\\\\server\\چاپگر 80");
    EXPECT_EQ(platform::to_utf16("Zolan Receipt"), L"Zolan Receipt");
    EXPECT_EQ(platform::to_utf8(std::wstring(L"ab") + wchar_t(0xD800) + L"cd"), std::nullopt);
    EXPECT_EQ(platform::to_utf8(std::wstring(1, wchar_t(0xDC00))), std::nullopt);
    EXPECT_EQ(platform::to_utf8(L""), "");
}

}  // namespace
