// The executable's own resources: the icon group 32512 and the version record.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/window_icon.hpp"

namespace {

TEST(ProgramIcon, LoadsAsRgbaAtTheLargeIconSize) {
    int edge = platform::large_icon_size();
    ASSERT_GT(edge, 0);
    auto icon = platform::load_program_icon(edge);
    ASSERT_TRUE(icon.has_value()) << icon.error();
    EXPECT_EQ(icon->width, static_cast<std::uint32_t>(edge));
    EXPECT_EQ(icon->height, static_cast<std::uint32_t>(edge));
    ASSERT_EQ(icon->rgba.size(), static_cast<std::size_t>(edge) * edge * 4);
    // The brand mark sits on a transparent ground: a clear corner and an opaque middle.
    EXPECT_EQ(icon->rgba[3], 0);
    std::size_t middle = (static_cast<std::size_t>(edge) / 2 * edge + edge / 2) * 4;
    EXPECT_EQ(icon->rgba[middle + 3], 255);
}

TEST(ProgramIcon, LoadsAtOtherSizesOfTheGroup) {
    for (int edge : {16, 48, 256}) {
        auto icon = platform::load_program_icon(edge);
        ASSERT_TRUE(icon.has_value()) << edge << ": " << icon.error();
        EXPECT_EQ(icon->width, static_cast<std::uint32_t>(edge));
    }
}

std::wstring own_path() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, length);
}

TEST(VersionResource, ReadsOnePointZeroPointZeroPointZero) {
    std::wstring path = own_path();
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixed_size = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixed_size));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));

    for (auto [key, expected] :
         {std::pair{L"CompanyName", L"Zolan"}, std::pair{L"FileDescription", L"ZolanZazevavora"},
          std::pair{L"FileVersion", L"1.0.0"}, std::pair{L"ProductName", L"ZolanZazevavora"},
          std::pair{L"ProductVersion", L"1.0.0"}}) {
        std::wstring query = std::wstring(L"\\StringFileInfo\\000004b0\\") + key;
        wchar_t* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(
            VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length));
        EXPECT_EQ(std::wstring(value), expected);
    }
}

}  // namespace
