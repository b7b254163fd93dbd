/*
 * Turns Win32 error numbers into UTF-8 text. system_message asks Windows for the wording and trims
 * it; os_error_text adds the number, so code 5 ends in " (os error 5)" even when no wording is
 * found.
 */
#include "platform/system_error.hpp"

#include <windows.h>

#include <cwchar>

#include "utf16.hpp"

namespace platform {

int last_os_error() {
    return static_cast<int>(GetLastError());
}

std::string system_message(int code) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) return {};
    std::wstring_view text(buffer, length);
    while (!text.empty() && std::wcschr(L" \t\r\n", text.back())) text.remove_suffix(1);
    // The view points into the system's buffer, so the conversion has to finish before LocalFree.
    std::string message = to_utf8(text).value_or("");
    LocalFree(buffer);
    return message;
}

std::string os_error_text(int code) {
    return system_message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace platform
