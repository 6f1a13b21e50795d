#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "gtk/features/find_bar.hpp"
#include "gtk/features/zoom.hpp"
#include "gtk/gobject.hpp"
#include "taviq/shell/shortcuts.hpp"

namespace taviq::shell::gtk {

// The keys and mouse buttons a browser answers inside a page: reload, zoom (Ctrl and the wheel as
// well), history, find and print. They are taken before the page sees them.
class Shortcuts {
public:
    Shortcuts(GtkWindow* window, WebKitWebView* view, ZoomState& zoom, FindBar& find_bar);
    ~Shortcuts();
    Shortcuts(const Shortcuts&) = delete;
    Shortcuts& operator=(const Shortcuts&) = delete;

private:
    static gboolean on_key_pressed(GtkEventControllerKey*, guint keyval, guint keycode, GdkModifierType state,
                                   gpointer self);
    static void on_button_pressed(GtkGestureClick* gesture, int presses, double x, double y, gpointer self);
    static gboolean on_scroll(GtkEventControllerScroll* controller, double dx, double dy, gpointer self);
    void carry_out(Command command);

    GtkWindow* window_;
    WebKitWebView* view_;
    ZoomState& zoom_;
    FindBar& find_bar_;
    double scrolled_ = 0;  // wheel movement with Ctrl held, not yet a whole zoom step
    // The controllers belong to the widgets they are added to; these keep them until disconnected.
    GObjectPtr<GtkEventController> keys_;
    GObjectPtr<GtkEventController> buttons_;
    GObjectPtr<GtkEventController> wheel_;
    SignalConnection key_pressed_, button_pressed_, scrolled_signal_;
};

}  // namespace taviq::shell::gtk
