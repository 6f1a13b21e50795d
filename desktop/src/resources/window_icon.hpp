#pragma once

#include <optional>

#include "taviq/shell/image.hpp"
#include "taviq/shell/platform.hpp"
#include "taviq/shell/result.hpp"

namespace taviq::resources {

// The size the program icon is loaded at: the system's standard icon size, where a value below 1
// counts as 32.
shell::IconMetrics icon_load_size(shell::IconMetrics metrics);

// The program icon as an RGBA image: the colour bitmap's blue and red swapped; when no pixel has
// any alpha, the mask gives it (0 in the mask: opaque, anything else: transparent).
shell::Result<shell::Image> to_rgba_icon(const shell::IconBitmaps& icon);

// The default window icon of the window and the tray, made once at start; nullopt when the program
// icon cannot be loaded or converted.
std::optional<shell::Image> make_default_window_icon(shell::Platform& platform);

}  // namespace taviq::resources
