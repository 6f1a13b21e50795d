/*
 * Turns keys, the mouse's side buttons and Ctrl with the wheel into browser commands. Three
 * controllers catch the input, the one for keys on the window and the other two on the web view.
 * Keys and buttons are translated from GTK's values and matched to a Command by the shell's shared
 * functions, while the wheel picks its zoom command here. Whatever the input, carry_out then acts
 * on the web view, the zoom state or the find bar. The only state kept between events is the part
 * of a wheel step not yet used.
 */
#include "gtk/features/shortcuts.hpp"

#include <cmath>

namespace taviq::shell::gtk {

namespace {

// X numbers the mouse's back and forward buttons 8 and 9.
constexpr guint back_button = 8;
constexpr guint forward_button = 9;

// GDK gives a letter another keyval when Shift or Caps Lock is on, so both cases map to one Key
// and Shift is told by the modifiers alone.
Key key_of(guint keyval) {
    switch (keyval) {
        case GDK_KEY_F5:
            return Key::F5;
        case GDK_KEY_r:
        case GDK_KEY_R:
            return Key::R;
        case GDK_KEY_plus:
            return Key::Plus;
        case GDK_KEY_equal:
            return Key::Equal;
        case GDK_KEY_minus:
            return Key::Minus;
        case GDK_KEY_0:
            return Key::Digit0;
        case GDK_KEY_KP_Add:
            return Key::KeypadAdd;
        case GDK_KEY_KP_Subtract:
            return Key::KeypadSubtract;
        case GDK_KEY_KP_0:
            return Key::Keypad0;
        case GDK_KEY_Left:
            return Key::Left;
        case GDK_KEY_Right:
            return Key::Right;
        case GDK_KEY_f:
        case GDK_KEY_F:
            return Key::F;
        case GDK_KEY_p:
        case GDK_KEY_P:
            return Key::P;
        default:
            return Key::Other;
    }
}

// Bits such as Caps Lock or a held mouse button are dropped, so Ctrl with Caps Lock still equals
// plain Ctrl in on_scroll's exact comparison.
Modifiers modifiers_of(GdkModifierType state) {
    Modifiers held = Modifiers::None;
    if ((state & GDK_CONTROL_MASK) != 0)
        held = held | Modifiers::Ctrl;
    if ((state & GDK_SHIFT_MASK) != 0)
        held = held | Modifiers::Shift;
    if ((state & GDK_ALT_MASK) != 0)
        held = held | Modifiers::Alt;
    return held;
}

}  // namespace

Shortcuts::Shortcuts(GtkWindow* window, WebKitWebView* view, ZoomState& zoom, FindBar& find_bar)
    : window_(window),
      view_(view),
      zoom_(zoom),
      find_bar_(find_bar),
      keys_(gtk_event_controller_key_new()),
      buttons_(GTK_EVENT_CONTROLLER(gtk_gesture_click_new())),
      wheel_(gtk_event_controller_scroll_new(GTK_EVENT_CONTROLLER_SCROLL_VERTICAL)) {
    // Capture: the window sees these before the page and the find bar's entry do.
    for (auto* controller : {keys_.get(), buttons_.get(), wheel_.get()})
        gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_CAPTURE);
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(buttons_.get()), 0);  // any; only 8 and 9 are taken
    // The handlers get this object as a raw pointer, so its address must stay the same while they
    // are connected.
    key_pressed_ = SignalConnection(keys_.get(), "key-pressed", &on_key_pressed, this);
    button_pressed_ = SignalConnection(buttons_.get(), "pressed", &on_button_pressed, this);
    scrolled_signal_ = SignalConnection(wheel_.get(), "scroll", &on_scroll, this);
    // Adding a controller hands the widget a reference; the extra g_object_ref leaves the member
    // with its own. On the window, the keys work wherever the focus is, the find bar included.
    gtk_widget_add_controller(GTK_WIDGET(window), GTK_EVENT_CONTROLLER(g_object_ref(keys_.get())));
    gtk_widget_add_controller(GTK_WIDGET(view), GTK_EVENT_CONTROLLER(g_object_ref(buttons_.get())));
    gtk_widget_add_controller(GTK_WIDGET(view), GTK_EVENT_CONTROLLER(g_object_ref(wheel_.get())));
}

// Members go in reverse order of declaration, so the connections are destroyed before the
// controllers they were made on.
Shortcuts::~Shortcuts() = default;

gboolean Shortcuts::on_key_pressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType state,
                                   gpointer self) {
    const auto command = shortcut_command(key_of(keyval), modifiers_of(state));
    // FALSE passes the key on to the focused widget; TRUE ends it here, so the page never gets a
    // key that ran a command.
    if (!command)
        return FALSE;
    static_cast<Shortcuts*>(self)->carry_out(*command);
    return TRUE;
}

void Shortcuts::on_button_pressed(GtkGestureClick* gesture, int, double, double, gpointer self) {
    const guint button = gtk_gesture_single_get_current_button(GTK_GESTURE_SINGLE(gesture));
    if (button != back_button && button != forward_button) {
        // Denying gives the press up, so ordinary clicks still reach the page; claiming, below,
        // keeps the side buttons from it.
        gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_DENIED);
        return;
    }
    gtk_gesture_set_state(GTK_GESTURE(gesture), GTK_EVENT_SEQUENCE_CLAIMED);
    static_cast<Shortcuts*>(self)->carry_out(
        mouse_command(button == back_button ? HistoryButton::Back : HistoryButton::Forward));
}

gboolean Shortcuts::on_scroll(GtkEventControllerScroll* controller, double, double dy, gpointer self) {
    auto* shortcuts = static_cast<Shortcuts*>(self);
    const auto state = gtk_event_controller_get_current_event_state(GTK_EVENT_CONTROLLER(controller));
    // Only Ctrl alone zooms: with Ctrl and Shift the page scrolls. The reset keeps a part step
    // from counting towards a later zoom.
    if (modifiers_of(state) != Modifiers::Ctrl) {
        shortcuts->scrolled_ = 0;
        return FALSE;
    }
    // A wheel moves by whole steps; a touchpad by fractions, which add up to one.
    shortcuts->scrolled_ += dy;
    // A negative dy is upwards. A total of -2.5 zooms in twice, passing -1.5, and leaves -0.5 for
    // the next event; one large event can thus give several steps.
    while (std::abs(shortcuts->scrolled_) >= 1) {
        const bool up = shortcuts->scrolled_ < 0;
        shortcuts->carry_out(up ? Command::ZoomIn : Command::ZoomOut);
        shortcuts->scrolled_ += up ? 1 : -1;
    }
    // Taken even when no whole step was reached, or the page would scroll while the fractions add
    // up.
    return TRUE;
}

void Shortcuts::carry_out(Command command) {
    switch (command) {
        case Command::Reload:
            webkit_web_view_reload(view_);
            break;
        case Command::ReloadBypassingCache:
            webkit_web_view_reload_bypass_cache(view_);
            break;
        case Command::ZoomIn:
            zoom_.zoom_in();
            break;
        case Command::ZoomOut:
            zoom_.zoom_out();
            break;
        case Command::ZoomReset:
            zoom_.reset();
            break;
        case Command::Back:
            webkit_web_view_go_back(view_);
            break;
        case Command::Forward:
            webkit_web_view_go_forward(view_);
            break;
        case Command::Find:
            find_bar_.open();
            break;
        case Command::Print: {
            // GTK's print dialog, run until the user closes it.
            auto operation = adopt(webkit_print_operation_new(view_));
            webkit_print_operation_run_dialog(operation.get(), window_);
            break;
        }
    }
}

}  // namespace taviq::shell::gtk
