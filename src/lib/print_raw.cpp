/*
 * Sends a print job one of two ways, chosen by the printer's kind. The spooler path hands the
 * bytes over as one named job and returns the spooler's own result. The network path completes and
 * parses the address, sends under three time limits and turns a failure into text for the caller.
 */
#include "print_raw.hpp"

#include "platform/spooler.hpp"
#include "platform/system_error.hpp"
#include "platform/tcp.hpp"

namespace zolan {
namespace {

// The Persian prefixes say which stage failed, connecting to the printer or sending to it; the
// operating system's text follows where there is an error code to explain.
std::string tcp_error_text(const platform::TcpError& error) {
    using platform::TcpFailure;
    switch (error.failure) {
        case TcpFailure::connect_timed_out:
            return "اتصال به چاپگر: connection timed out";
        case TcpFailure::connect_failed:
            return "اتصال به چاپگر: " + platform::os_error_text(error.os_error);
        case TcpFailure::send_timed_out:
            return "ارسال به چاپگر: send timed out";
        case TcpFailure::send_failed:
            return platform::os_error_text(error.os_error);
        case TcpFailure::send_wrote_zero:
            return "failed to write whole buffer";
    }
    // Reached only by a value that matches no case; without it control would run off the end of a
    // function that must return a string.
    return "failed to write whole buffer";
}

}  // namespace

std::expected<void, std::string> print_to_spooler(std::string_view printer,
                                                  std::span<const std::uint8_t> data) {
    return platform::print_raw_job(printer, receipt_document_name, data);
}

std::expected<void, std::string> print_to_socket(std::string_view address,
                                                 std::span<const std::uint8_t> data) {
    std::string text(address);
    // Port 9100 is added only when the text has no colon: "a.b.c.d" becomes "a.b.c.d:9100", while
    // "a.b.c.d:9101" stays as it is.
    if (text.find(':') == std::string::npos) text += ":9100";
    auto socket_address = platform::parse_socket_address(text);
    if (!socket_address) return std::unexpected("آدرس نامعتبر: invalid socket address syntax");
    // Separate limits: 4 s to connect, 5 s without progress, 120 s for the sending as a whole.
    auto sent = platform::send_all_to(*socket_address, data,
                                      {.connect_timeout = printer_connect_timeout,
                                       .progress_bound = printer_progress_bound,
                                       .send_cap = printer_send_cap});
    if (!sent) return std::unexpected(tcp_error_text(sent.error()));
    return {};
}

// Kinds are compared exactly, so "USB" gets the "invalid printer type" error and nothing is sent.
std::expected<void, std::string> print_raw(std::string_view kind, std::string_view address,
                                           std::span<const std::uint8_t> data) {
    if (kind == "usb") return print_to_spooler(address, data);
    if (kind == "network") return print_to_socket(address, data);
    return std::unexpected("نوع چاپگر نامعتبر است");
}

}  // namespace zolan
