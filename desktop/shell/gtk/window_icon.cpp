#include "gtk/window_icon.hpp"

#include <X11/Xatom.h>
#include <gdk/x11/gdkx.h>

#include <vector>

namespace taviq::shell::gtk {

bool usable_icon(const Image& icon) {
    return icon.width != 0 && icon.height != 0 && icon.rgba.size() == std::size_t{icon.width} * icon.height * 4;
}

void set_window_icon(GtkWindow* window, const Image& icon) {
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window));
    if (surface == nullptr || !GDK_IS_X11_SURFACE(surface) || !usable_icon(icon))
        return;
    // _NET_WM_ICON is width, height, then one ARGB value a pixel; Xlib wants each 32-bit item of
    // the property in a long.
    std::vector<unsigned long> data;
    data.reserve(2 + std::size_t{icon.width} * icon.height);
    data.push_back(icon.width);
    data.push_back(icon.height);
    for (std::size_t i = 0; i + 3 < icon.rgba.size(); i += 4) {
        data.push_back(static_cast<unsigned long>(icon.rgba[i + 3]) << 24 |
                       static_cast<unsigned long>(icon.rgba[i]) << 16 |
                       static_cast<unsigned long>(icon.rgba[i + 1]) << 8 | icon.rgba[i + 2]);
    }
    GdkDisplay* display = gdk_surface_get_display(surface);
    XChangeProperty(gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface),
                    gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

}  // namespace taviq::shell::gtk
