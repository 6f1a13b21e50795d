/*
 * Turns the program's icon bitmaps into the RGBA image used as the default window icon. The
 * requested size is settled first, then the bitmaps are loaded and converted, and a failure on the
 * way gives nullopt.
 */
#include "resources/window_icon.hpp"

#include <utility>
#include <cstddef>

namespace taviq::resources {

shell::IconMetrics icon_load_size(shell::IconMetrics metrics) {
    return {metrics.width < 1 ? 32 : metrics.width, metrics.height < 1 ? 32 : metrics.height};
}

shell::Result<shell::Image> to_rgba_icon(const shell::IconBitmaps& icon) {
    if (icon.bgra.empty())
        return shell::failure("monochrome icons are not supported");
    // Widened first, so the product is computed in size_t.
    const std::size_t pixels = std::size_t{icon.width} * icon.height;
    if (icon.bgra.size() != pixels * 4)
        return shell::failure("the icon's colour bitmap does not match its size");

    shell::Image image{icon.width, icon.height, icon.bgra};
    auto& rgba = image.rgba;
    bool has_alpha = false;
    // The whole image is searched before any alpha is written, since one nonzero value means the
    // mask is ignored.
    for (std::size_t p = 0; p < pixels; ++p)
        has_alpha = has_alpha || rgba[p * 4 + 3] != 0;
    for (std::size_t p = 0; p < pixels; ++p) {
        std::swap(rgba[p * 4], rgba[p * 4 + 2]);
        if (!has_alpha) {
            // Pixels beyond the mask's end count as opaque: bytes 10, 20, 30, 0 become 30, 20, 10,
            // 255.
            const std::uint8_t mask = p < icon.mask.size() ? icon.mask[p] : 0;
            rgba[p * 4 + 3] = mask == 0 ? 0xFF : 0x00;
        }
    }
    return image;
}

std::optional<shell::Image> make_default_window_icon(shell::Platform& platform) {
    const auto size = icon_load_size(platform.icon_metrics());
    auto bitmaps = platform.load_program_icon(size.width, size.height);
    if (!bitmaps)
        return std::nullopt;
    auto image = to_rgba_icon(*bitmaps);
    if (!image)
        return std::nullopt;
    return std::move(*image);
}

}  // namespace taviq::resources
