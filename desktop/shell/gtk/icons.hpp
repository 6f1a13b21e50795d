#pragma once

#include <gtk/gtk.h>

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

// Whether an image can serve as a window icon: a size and a full set of pixels.
bool usable_icon(const Image& icon);

// GTK 4 takes window icons only by name from the icon theme. On X11 the window manager reads the
// icon from the window's _NET_WM_ICON property, which this sets from the image itself; call it once
// the window is realised. Other displays (Wayland) take the icon from the application's desktop
// entry, so nothing is done there.
void set_window_icon(GtkWindow* window, const Image& icon);

}  // namespace taviq::shell::gtk
