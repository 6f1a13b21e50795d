#include "gtk/focus_ring.hpp"

#include <array>
#include <cstddef>

namespace taviq::shell::gtk {

namespace {

struct FocusRing {
    GtkBox parent_instance;
    std::array<GtkWidget*, 3> stops;  // children, in the order Tab visits them
    std::size_t page;                 // which stop is the page
};

struct FocusRingClass {
    GtkBoxClass parent_class;
};

G_DEFINE_TYPE(FocusRing, focus_ring, GTK_TYPE_BOX)

bool contains_focus(GtkWidget* stop, GtkWidget* focus) {
    return focus != nullptr && (focus == stop || gtk_widget_is_ancestor(focus, stop));
}

// The page takes the keyboard as a whole: its own tab order starts from there. (Moved into with
// GTK's focus chain instead, the keyboard would end in a helper widget that WebKit keeps inside the
// web view for its key bindings, where no key reaches the page.)
gboolean enter_page(GtkWidget* page) {
    gtk_widget_grab_focus(page);
    return TRUE;
}

// WebKit shows a page's script dialog (alert, confirm, prompt) as a widget inside the web view; while
// it is open, Tab goes round its controls.
bool stays_in_dialog(GtkWidget* page, GtkWidget* focus, GtkDirectionType direction) {
    GtkWidget* dialog = focus;
    while (gtk_widget_get_parent(dialog) != page)
        dialog = gtk_widget_get_parent(dialog);
    if (GTK_IS_TEXT_VIEW(dialog))
        return false;  // the key-binding helper, which is no stop of its own
    if (gtk_widget_child_focus(dialog, direction))
        return true;
    gtk_root_set_focus(gtk_widget_get_root(page), nullptr);
    return gtk_widget_child_focus(dialog, direction);
}

gboolean focus_ring_focus(GtkWidget* widget, GtkDirectionType direction) {
    if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD)
        return GTK_WIDGET_CLASS(focus_ring_parent_class)->focus(widget, direction);
    auto* ring = reinterpret_cast<FocusRing*>(widget);
    const std::size_t count = ring->stops.size();
    GtkWidget* focus = gtk_root_get_focus(gtk_widget_get_root(widget));
    std::size_t current = count;
    for (std::size_t i = 0; i < count; ++i)
        if (contains_focus(ring->stops[i], focus))
            current = i;
    // Within the find bar or the downloads first; the page moves its own focus and comes here only
    // once it has given the keyboard up.
    if (current != count && current != ring->page && gtk_widget_child_focus(ring->stops[current], direction))
        return TRUE;
    if (current == ring->page && focus != ring->stops[current] &&
        stays_in_dialog(ring->stops[current], focus, direction))
        return TRUE;
    const bool forward = direction == GTK_DIR_TAB_FORWARD;
    // From nowhere, forward starts at the first stop and backward at the last.
    std::size_t next = current == count ? (forward ? count - 1 : 0) : current;
    for (std::size_t step = 0; step < count; ++step) {
        next = forward ? (next + 1) % count : (next + count - 1) % count;
        if (next == ring->page)
            return enter_page(ring->stops[next]);
        // A closed find bar and an empty downloads bar have nothing to take the keyboard.
        if (gtk_widget_child_focus(ring->stops[next], direction))
            return TRUE;
    }
    return enter_page(ring->stops[ring->page]);
}

void focus_ring_class_init(FocusRingClass* klass) {
    GTK_WIDGET_CLASS(klass)->focus = focus_ring_focus;
}

void focus_ring_init(FocusRing*) {}

}  // namespace

GtkWidget* focus_ring_new(GtkWidget* find_bar, GtkWidget* page, GtkWidget* downloads) {
    auto* ring = static_cast<FocusRing*>(
        g_object_new(focus_ring_get_type(), "orientation", GTK_ORIENTATION_VERTICAL, nullptr));
    ring->stops = {find_bar, page, downloads};
    ring->page = 1;
    for (GtkWidget* stop : ring->stops)
        gtk_box_append(GTK_BOX(ring), stop);
    return GTK_WIDGET(ring);
}

}  // namespace taviq::shell::gtk
