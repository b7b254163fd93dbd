// The window size a Brotli stream declares in its first bits (WBITS, RFC 7932 section 9.1).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace zolan::embed {

inline std::optional<int> declared_window_bits(std::span<const std::uint8_t> stream) {
    if (stream.empty()) return std::nullopt;
    std::uint8_t first = stream[0];
    if ((first & 1) == 0) return 16;
    int n = (first >> 1) & 7;
    if (n != 0) return 17 + n;
    int m = (first >> 4) & 7;
    if (m == 1) return std::nullopt;  // the large-window extension, not RFC 7932
    return m == 0 ? 17 : 8 + m;
}

}  // namespace zolan::embed
