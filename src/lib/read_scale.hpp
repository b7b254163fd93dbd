// "read_scale": one line of text from a weighing scale on a serial port, trimmed.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace zolan {

inline constexpr int scale_read_attempts = 5;
// Five silent attempts of 1.5 s each: a scale streaming bytes without a line feed is given no
// longer than a silent one. No read starts after it, so a call lasts at most one more 1.5 s read.
inline constexpr std::chrono::milliseconds scale_call_bound{7500};

std::expected<std::string, std::string> read_scale(std::string_view port, std::uint32_t baud);

}  // namespace zolan
