#pragma once

#include <gtk/gtk.h>

namespace taviq::shell::gtk {

// The window's column: the find bar, the page and the downloads' rows, top to bottom. Tab and
// Shift+Tab go round them and never out of the window. When the page gives the keyboard up past
// its last element (or before its first), the keyboard goes to the find bar's controls or the
// downloads' buttons where there are any, and otherwise into the page again, as a browser's tab
// does: the page itself first, then its first (or last) element.
GtkWidget* focus_ring_new(GtkWidget* find_bar, GtkWidget* page, GtkWidget* downloads);

}  // namespace taviq::shell::gtk
