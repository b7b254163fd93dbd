/*
 * Puts a code after its message as eight hex digits, "Busy (0x00000010)", or gives the code alone
 * without a message.
 */
#include "platform/system_error.hpp"

namespace platform {

std::string coded_error_text(std::string_view message, std::uint32_t code) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(code >> shift) & 0xF];
    if (message.empty()) return hex;
    return std::string(message) + " (" + hex + ")";
}

}  // namespace platform
