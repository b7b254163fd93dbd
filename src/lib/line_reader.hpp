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

enum class LineReadError { timed_out, device, invalid_utf8 };

class LineReader {
  public:
    // Fills the span with what arrived; 0 means the input has ended.
    using Source =
        std::function<std::expected<std::size_t, LineReadError>(std::span<std::uint8_t>)>;
    explicit LineReader(Source source) : source_(std::move(source)) {}

    // The bytes up to and including a line feed, or up to the end of the input. A failing
    // source or invalid UTF-8 drops what this line had gathered; a line that is not UTF-8 is
    // still consumed, up to its line feed.
    std::expected<std::string, LineReadError> read_line();

  private:
    Source source_;
    std::array<std::uint8_t, 8192> buffer_{};
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

}  // namespace zolan
