// Reads lines through a buffer that outlives each line, so bytes after a line feed wait for the
// next read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>

namespace zolan {

enum class LineReadError { timed_out, device, invalid_utf8, ended, too_long };

// A scale answers in tens of bytes; a run of bytes this long without a line feed is not a
// reading, and keeping it would let a flood fill the memory.
inline constexpr std::size_t max_line_bytes = 1024;

class LineReader {
  public:
    // Fills the span with what arrived; 0 means the input has ended.
    using Source =
        std::function<std::expected<std::size_t, LineReadError>(std::span<std::uint8_t>)>;
    explicit LineReader(Source source) : source_(std::move(source)) {}

    // The bytes up to and including a line feed. Input that ends first, a failing source,
    // invalid UTF-8 or a line longer than `max_line_bytes` drops what this line had gathered.
    // A line that is not UTF-8 or too long is still consumed up to its line feed, but the bytes
    // of a long one are not kept.
    std::expected<std::string, LineReadError> read_line();

  private:
    Source source_;
    std::array<std::uint8_t, 8192> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

}  // namespace zolan
