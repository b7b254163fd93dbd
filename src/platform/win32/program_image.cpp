/*
 * Finds the running executable's path and starts a new process from it, ending this one only once
 * the new one exists.
 */
#include "platform/program_image.hpp"

#include <windows.h>

#include "utf16.hpp"

namespace platform {

std::optional<std::string> program_path() {
    // Room for the longest path the system allows, past MAX_PATH.
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means that the path was cut off.
    if (length == 0 || length >= path.size()) return std::nullopt;
    path.resize(length);
    return to_utf8(path);
}

void start_program_again(const std::string& path) {
    std::wstring program = to_utf16(path);
    // The quotes keep a path with blanks as one argument. CreateProcessW may write to this buffer,
    // so it must be a modifiable string.
    std::wstring command_line = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    ExitProcess(0);
}

}  // namespace platform
