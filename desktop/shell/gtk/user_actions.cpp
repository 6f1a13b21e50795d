/*
 * Calls begin() whenever a mouse button, key or touch goes down on a widget or inside it, and lets
 * the event pass on.
 */
#include "gtk/user_actions.hpp"

namespace taviq::shell::gtk {

UserActions::UserActions(GtkWidget* widget) : controller_(gtk_event_controller_legacy_new()) {
    // In the capture phase the event is seen before the widget's children can consume it.
    gtk_event_controller_set_propagation_phase(controller_.get(), GTK_PHASE_CAPTURE);
    event_ = SignalConnection(controller_.get(), "event", &on_event, this);
    // The widget takes over the reference it is given, so an extra one is passed and controller_
    // keeps its own.
    gtk_widget_add_controller(widget, GTK_EVENT_CONTROLLER(g_object_ref(controller_.get())));
}

gboolean UserActions::on_event(GtkEventControllerLegacy*, GdkEvent* event, gpointer self) {
    switch (gdk_event_get_event_type(event)) {
        case GDK_BUTTON_PRESS:
        case GDK_KEY_PRESS:
        case GDK_TOUCH_BEGIN:
            static_cast<UserActions*>(self)->begin();
            break;
        default:
            break;
    }
    return FALSE;  // the event goes on as if nobody had looked
}

}  // namespace taviq::shell::gtk
