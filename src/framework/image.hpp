#pragma once

#include <cstdint>
#include <vector>

namespace framework {

// An image as straight RGBA bytes, four a pixel, row after row from the top.
struct Image {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

}  // namespace framework
