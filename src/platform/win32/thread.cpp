#include "platform/thread.hpp"

#include <windows.h>

#include "platform/system_error.hpp"
#include "utf16.hpp"

namespace platform {
namespace {

struct ThreadStart {
    const char* name;
    std::function<void()> body;
};

// Windows 10 1607 and later name threads; on older systems the thread stays unnamed.
void name_this_thread(const char* name) {
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription");
    if (!found) return;
    auto set_description = reinterpret_cast<SetDescription>(reinterpret_cast<void (*)()>(found));
    set_description(GetCurrentThread(), to_utf16(name).c_str());
}

DWORD WINAPI thread_main(void* argument) {
    auto* start = static_cast<ThreadStart*>(argument);
    name_this_thread(start->name);
    start->body();
    return 0;
}

}  // namespace

std::expected<void, std::string> run_on_thread(const char* name, std::size_t stack_size,
                                               std::function<void()> body) {
    ThreadStart start{name, std::move(body)};
    // A reservation: the stack may grow to the full size, committed only as it is used.
    HANDLE thread = CreateThread(nullptr, stack_size, &thread_main, &start,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) return std::unexpected(os_error_text(last_os_error()));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return {};
}

}  // namespace platform
