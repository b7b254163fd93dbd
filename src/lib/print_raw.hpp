// "print_raw": bytes, unchanged, to a receipt printer through the spooler or over TCP.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace zolan {

inline constexpr std::string_view receipt_document_name = "Zolan Receipt";
inline constexpr std::chrono::milliseconds printer_connect_timeout{4000};
// A receipt of a few hundred kilobytes reaches a working printer in about a second; a printer
// that accepted the connection and stopped reading must not hold the window for longer.
inline constexpr std::chrono::milliseconds printer_send_bound{10000};

std::expected<void, std::string> print_to_spooler(std::string_view printer,
                                                  std::span<const std::uint8_t> data);

std::expected<void, std::string> print_to_socket(std::string_view address,
                                                 std::span<const std::uint8_t> data);

// Kind "usb" prints through the spooler, "network" over TCP; any other kind is refused.
std::expected<void, std::string> print_raw(std::string_view kind, std::string_view address,
                                           std::span<const std::uint8_t> data);

}  // namespace zolan
