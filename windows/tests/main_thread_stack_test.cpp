// The stack that the program file reserves for the main thread, read from its own PE header.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

TEST(MainThreadStack, ProgramFileReservesOneMebibyte) {
    auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    EXPECT_EQ(nt->OptionalHeader.SizeOfStackReserve, 1048576u);
}

}  // namespace
