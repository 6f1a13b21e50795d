#pragma once

#include <cstdint>

#include "taviq/shell/image.hpp"

namespace taviq::shell {

// The image resampled to width x height by area: each new pixel is the mean of the part of the
// image it covers, weighted by alpha, so that transparent pixels lend it no colour. An image whose
// size does not match its pixels, or a size of 0, gives the image back unchanged.
Image scaled_image(const Image& image, std::uint32_t width, std::uint32_t height);

}  // namespace taviq::shell
