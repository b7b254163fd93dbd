/*
 * Opens the serial port and returns the first line that is not blank after trimming. The line
 * reader pulls its bytes through a callback that checks a shared deadline before each port read.
 * One reader serves all attempts, so bytes buffered behind a line feed reach the next one.
 */
#include "read_scale.hpp"

#include "line_reader.hpp"
#include "platform/serial.hpp"
#include "unicode_trim.hpp"

namespace zolan {

std::expected<std::string, std::string> read_scale(std::string_view port, std::uint32_t baud) {
    auto serial = platform::open_serial_port(port, baud);
    if (!serial) return std::unexpected("پورت " + std::string(port) + ": " + serial.error());

    // Taken after the port is open, so the time spent opening it does not count.
    auto deadline = std::chrono::steady_clock::now() + scale_call_bound;
    LineReader reader(
        [&](std::span<std::uint8_t> buffer) -> std::expected<std::size_t, LineReadError> {
            if (std::chrono::steady_clock::now() >= deadline)
                return std::unexpected(LineReadError::timed_out);
            auto count = serial->read(buffer);
            if (count) return *count;
            return std::unexpected(count.error() == platform::SerialReadError::timed_out
                                       ? LineReadError::timed_out
                                       : LineReadError::device);
        });
    for (int attempt = 0; attempt < scale_read_attempts; ++attempt) {
        auto line = reader.read_line();
        // Failed reads and blank lines both use up an attempt. Past the deadline, an attempt that
        // needs new bytes fails without touching the port. The cause is dropped: the caller gets
        // one "no answer from the scale" text.
        if (!line) continue;
        auto trimmed = trim_unicode_white_space(*line);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::unexpected("پاسخی از ترازو دریافت نشد");
}

}  // namespace zolan
