#include "platform/system_error.hpp"

#include <cerrno>
#include <cstring>

namespace platform {

int last_os_error() {
    return errno;
}

std::string system_message(int code) {
    char buffer[256];
    // The GNU strerror_r: returns the message, in the buffer or in static storage.
    std::string message = strerror_r(code, buffer, sizeof buffer);
    while (!message.empty() && std::strchr(" \t\r\n", message.back())) message.pop_back();
    return message;
}

std::string os_error_text(int code) {
    return system_message(code) + " (os error " + std::to_string(code) + ")";
}

}  // namespace platform
