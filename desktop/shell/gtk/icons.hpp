#pragma once

#include <cstdint>
#include <span>

#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"

namespace taviq::shell::gtk {

// The program icon compiled into the executable: an ICO file whose images are PNGs.
std::span<const std::uint8_t> program_icon_file();

// Picks the image of the ICO file closest to the size (the same size, else the next larger, else
// the largest), decodes it and scales it to the size. The mask is left empty: PNG images carry
// their own alpha.
Result<IconBitmaps> decode_icon(std::span<const std::uint8_t> ico, int width, int height);

}  // namespace taviq::shell::gtk
