#pragma once

#include <gtk/gtk.h>

#include "taviq/shell/image.hpp"

namespace taviq::shell::gtk {

// Whether an image can serve as a window icon: a size and a full set of pixels.
bool usable_icon(const Image& icon);

// GTK 4 takes window icons only by name from the icon theme. On X11 the window manager reads the
// icon from the window's _NET_WM_ICON property, which this sets from the image itself; call it once
// the window is realised. Other displays (Wayland) take the icon from the application's desktop
// entry, so nothing is done there.
void set_window_icon(GtkWindow* window, const Image& icon);

}  // namespace taviq::shell::gtk
