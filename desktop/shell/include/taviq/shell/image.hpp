#pragma once

#include <cstdint>
#include <vector>

namespace taviq::shell {

// An RGBA image, 4 bytes a pixel (red, green, blue, alpha), rows top to bottom.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// The program icon as the platform hands it over, before conversion to an Image:
// the colour bitmap as 32-bit pixels in blue, green, red, alpha order (absent for a monochrome icon)
// and the mask, one byte a pixel (0 where the icon is drawn).
struct IconBitmaps {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;  // empty: no colour bitmap
    std::vector<std::uint8_t> mask;  // width * height bytes, or empty
};

}  // namespace taviq::shell
