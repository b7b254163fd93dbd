// Decoding image files (PNG and ICO) into straight RGBA.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "platform/window_icon.hpp"

namespace platform {

// Larger images are refused before their pixels are allocated: a small file can claim a huge
// size, and the pixels of a plug-in image travel to the page as JSON.
inline constexpr std::uint32_t max_decoded_edge = 8192;
inline constexpr std::uint64_t max_decoded_pixels = 16 * 1024 * 1024;

// The format is told from the first bytes; any other format is refused.
std::expected<RgbaImage, std::string> decode_image(std::span<const std::uint8_t> bytes);

}  // namespace platform
