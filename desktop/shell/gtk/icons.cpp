/*
 * Turns an ICO file into a BGRA bitmap of a requested size, and hands an RGBA image to the X11
 * window manager as a window's icon. For the first, decode_icon has pick choose a directory entry,
 * lets gdk-pixbuf decode the PNG bytes it points to, then scales and reorders the pixels. The
 * second path shares nothing with it but the file: set_window_icon checks the image with
 * usable_icon and packs it into a window property.
 */
#include "gtk/icons.hpp"

#include <X11/Xatom.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gdk/x11/gdkx.h>

#include <optional>
#include <string>
#include <vector>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

namespace {

struct Entry {
    int size = 0;  // width; 0 in the directory means 256
    std::uint32_t length = 0;
    // Counted from the start of the file, not from the end of the directory.
    std::uint32_t offset = 0;
};

// Reads a little-endian number of at most four bytes: 34 12 (hex) gives 0x1234. It does not check
// bounds, so callers make sure that at + count lies within the span.
std::uint32_t read_le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// Gives nothing for a wrong header, an empty directory or an entry that reaches past the file. One
// such entry rejects the whole file, even when a good one was found before it.
std::optional<Entry> pick(std::span<const std::uint8_t> ico, int wanted) {
    if (ico.size() < 6 || read_le(ico, 0, 2) != 0 || read_le(ico, 2, 2) != 1)
        return std::nullopt;
    const std::size_t count = read_le(ico, 4, 2);
    std::optional<Entry> best;
    // For a wanted 48 and images of 16, 32, 64 and 256, the choice goes 16, 32, 64 and stays
    // there: too small, larger is better; large enough, smaller is better. Of equal sizes the
    // first is kept.
    auto better = [&](const Entry& candidate) {
        if (!best)
            return true;
        const bool fits = candidate.size >= wanted;
        const bool best_fits = best->size >= wanted;
        if (fits != best_fits)
            return fits;
        return fits ? candidate.size < best->size : candidate.size > best->size;
    };
    for (std::size_t i = 0; i < count; ++i) {
        // A 6-byte header comes before entries of 16 bytes each, so the third entry starts at 6 +
        // 32 = 38.
        const std::size_t at = 6 + 16 * i;
        if (at + 16 > ico.size())
            return std::nullopt;
        Entry entry{ico[at] == 0 ? 256 : ico[at], read_le(ico, at + 8, 4), read_le(ico, at + 12, 4)};
        // Added in 64 bits, since two large 32-bit values could wrap round to a small sum and pass
        // the check.
        if (static_cast<std::uint64_t>(entry.offset) + entry.length > ico.size())
            return std::nullopt;
        if (better(entry))
            best = entry;
    }
    return best;
}

}  // namespace

Result<IconBitmaps> decode_icon(std::span<const std::uint8_t> ico, int width, int height) {
    if (width < 1 || height < 1)
        return failure("icon size out of range");
    // Only the width guides the choice; a height that differs is met by the scaling below.
    auto entry = pick(ico, width);
    if (!entry)
        return failure("the program icon is not an icon file");
    auto loader = adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    GError* raw = nullptr;
    if (!loader || !gdk_pixbuf_loader_write(loader.get(), ico.data() + entry->offset, entry->length, &raw) ||
        !gdk_pixbuf_loader_close(loader.get(), &raw)) {
        GErrorPtr error(raw);
        return failure(std::string("the program icon cannot be decoded: ") +
                       (error ? error->message : "no PNG loader"));
    }
    GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    // Gives four channels even for a PNG without alpha, which the x * 4 steps below rely on; FALSE
    // means that no colour is made transparent.
    auto rgba = adopt(gdk_pixbuf_add_alpha(decoded, FALSE, 0, 0, 0));
    if (gdk_pixbuf_get_width(rgba.get()) != width || gdk_pixbuf_get_height(rgba.get()) != height)
        rgba = adopt(gdk_pixbuf_scale_simple(rgba.get(), width, height, GDK_INTERP_BILINEAR));
    if (!rgba)
        return failure("the program icon cannot be scaled");
    IconBitmaps bitmaps;
    bitmaps.width = static_cast<std::uint32_t>(width);
    bitmaps.height = static_cast<std::uint32_t>(height);
    bitmaps.bgra.resize(bitmaps.width * bitmaps.height * 4);
    const guint8* pixels = gdk_pixbuf_read_pixels(rgba.get());
    // Rows of a pixbuf may be padded, so input rows advance by the stride while output rows are
    // packed without gaps.
    const int stride = gdk_pixbuf_get_rowstride(rgba.get());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const guint8* in = pixels + y * stride + x * 4;
            std::uint8_t* out = bitmaps.bgra.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // Red and blue change places: R, G, B, A of 10, 20, 30, 255 is stored as 30, 20, 10,
            // 255.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    }
    return bitmaps;
}

bool usable_icon(const Image& icon) {
    return icon.width != 0 && icon.height != 0 && icon.rgba.size() == std::size_t{icon.width} * icon.height * 4;
}

void set_window_icon(GtkWindow* window, const Image& icon) {
    // The surface is null until the window is realised, and the call then does nothing.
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
        // Alpha ends up in the top byte: R, G, B, A of 11, 22, 33, FF (hex) becomes 0xFF112233.
        data.push_back(static_cast<unsigned long>(icon.rgba[i + 3]) << 24 |
                       static_cast<unsigned long>(icon.rgba[i]) << 16 |
                       static_cast<unsigned long>(icon.rgba[i + 1]) << 8 | icon.rgba[i + 2]);
    }
    GdkDisplay* display = gdk_surface_get_display(surface);
    // The length passed is in items, not bytes: a 32 by 32 icon gives 2 + 1024 = 1026.
    XChangeProperty(gdk_x11_display_get_xdisplay(display), gdk_x11_surface_get_xid(surface),
                    gdk_x11_get_xatom_by_name_for_display(display, "_NET_WM_ICON"), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

}  // namespace taviq::shell::gtk
