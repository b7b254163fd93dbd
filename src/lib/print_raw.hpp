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
// A working printer takes bytes as fast as it prints lines: it never leaves them untaken for
// more than a second or two, even while it cuts. One that takes nothing for 5 s has stopped
// (paper out, cover open, a hung controller), and the window waits no longer than that for it.
inline constexpr std::chrono::milliseconds printer_progress_bound{5000};
// A metre-long receipt (about 576 KB of raster) on a 50 mm/s printer takes some 20 s: the cap
// leaves room six times over and only ends a printer that keeps trickling bytes for ever.
inline constexpr std::chrono::milliseconds printer_send_cap{120000};

std::expected<void, std::string> print_to_spooler(std::string_view printer,
                                                  std::span<const std::uint8_t> data);

std::expected<void, std::string> print_to_socket(std::string_view address,
                                                 std::span<const std::uint8_t> data);

// Kind "usb" prints through the spooler, "network" over TCP; any other kind is refused.
std::expected<void, std::string> print_raw(std::string_view kind, std::string_view address,
                                           std::span<const std::uint8_t> data);

}  // namespace zolan
