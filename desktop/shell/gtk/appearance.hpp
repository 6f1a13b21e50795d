#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <optional>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// The desktop's colour scheme, as the settings portal's "color-scheme" tells it.
enum class ColorScheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

// The scheme a portal's value names (a uint32, inside as many variants as the portal's version
// wraps it in); nothing for any other value.
std::optional<ColorScheme> color_scheme_of(GVariant* value);

// Whether GTK is to draw its dark variant: as the desktop prefers, or as GTK's own settings say
// when the desktop prefers neither.
bool prefers_dark(ColorScheme desktop, bool gtk_own);

// GTK 4.8 without its platform library does not follow the desktop's dark preference: this reads the
// settings portal's colour scheme, follows its changes, and sets GTK's dark preference from it, which
// the frame, the program's dialogs and the page's prefers-color-scheme follow. Without a portal
// nothing changes.
class DesktopAppearance {
public:
    DesktopAppearance(GDBusConnection* bus, GtkSettings* settings);
    ~DesktopAppearance();
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

private:
    static void on_read(GObject* bus, GAsyncResult* result, gpointer self);
    static void on_setting_changed(GDBusConnection*, const char*, const char*, const char*, const char*,
                                   GVariant* parameters, gpointer self);
    void apply(GVariant* value);

    GDBusConnection* bus_;
    GtkSettings* settings_;
    bool gtk_own_ = false;
    GObjectPtr<GCancellable> reading_;
    guint subscription_ = 0;
};

}  // namespace taviq::shell::gtk
