/*
 * Cuts a stream of byte chunks into lines. Each call looks for a line feed in the buffered bytes
 * and asks the source for more only once they are used up. Length and encoding are judged after
 * the line feed is found.
 */
#include "line_reader.hpp"

#include <algorithm>

#include "unicode_trim.hpp"

namespace zolan {

std::expected<std::string, LineReadError> LineReader::read_line() {
    std::string line;
    bool too_long = false;
    while (true) {
        if (start_ == end_) {
            auto count = source_(buffer_);
            if (!count) return std::unexpected(count.error());
            start_ = 0;
            end_ = *count;
            // The port closed before the line feed: what came is a reading cut short.
            if (end_ == 0) return std::unexpected(LineReadError::ended);
        }
        auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_);
        auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        auto feed = std::find(first, last, std::uint8_t{'\n'});
        bool complete = feed != last;
        auto taken = complete ? feed + 1 : last;
        if (!too_long) line.append(first, taken);
        // The line feed counts towards the limit: 1024 bytes including it pass, 1025 do not.
        if (line.size() > max_line_bytes) {
            too_long = true;
            std::string().swap(line);
        }
        // With "12\n34\n" buffered, start_ becomes 3 and the next call returns "34\n" without
        // asking the source.
        start_ = static_cast<std::size_t>(taken - buffer_.begin());
        if (complete) break;
    }
    // Must precede the UTF-8 check, which the emptied line would pass.
    if (too_long) return std::unexpected(LineReadError::too_long);
    if (!is_valid_utf8(line)) return std::unexpected(LineReadError::invalid_utf8);
    return line;
}

}  // namespace zolan
