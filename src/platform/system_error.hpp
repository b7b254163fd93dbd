// The system's words for an error, in the forms the commands report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The last error of this thread as the system keeps it (errno, or GetLastError on Windows).
int last_os_error();

// The system's message for an error number, trailing white space removed; empty when the system
// has none.
std::string system_message(int code);

// The system's message followed by " (os error N)".
std::string os_error_text(int code);

// The message, a blank and the code in parentheses as "0x" and eight upper-case hexadecimal
// digits; the code alone when there is no message.
std::string coded_error_text(std::string_view message, std::uint32_t code);

}  // namespace platform
