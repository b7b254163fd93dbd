// The program's own icon, compiled into it, as the default window icon.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace platform {

struct RgbaImage {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The edge of a large icon as the system reports it; 0 or less when it does not know.
int large_icon_size();

// The program's icon at the given edge, as straight RGBA.
std::expected<RgbaImage, std::string> load_program_icon(int edge);

}  // namespace platform
