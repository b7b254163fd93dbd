// Compressing the web files: one complete Brotli stream each, all declaring a 22-bit window.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolan::embed {

inline constexpr int stream_window_bits = 22;

// One stream per input, in the same order, compressed on every core. An input that the encoder
// refuses yields an error naming its index.
std::expected<std::vector<std::string>, std::size_t> compress_all(
    std::span<const std::string_view> inputs);

// One stream on the calling thread, or nothing when the encoder fails.
std::optional<std::string> compress_one(std::string_view input);

}  // namespace zolan::embed
