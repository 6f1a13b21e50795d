#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "gtk/gobject.hpp"
#include "taviq/shell/window.hpp"

namespace taviq::shell::gtk {

// The user's actions in a window, told apart as the engine does not: each press of a mouse button
// or a key and each touch that begins is a new action. A request the web view marks as the user's
// belongs to the latest, since the page's handlers run after the input that started them and before
// the next reaches the page.
class UserActions {
public:
    // Listens to the widget's input before any of its descendants sees it.
    explicit UserActions(GtkWidget* widget);
    UserActions(const UserActions&) = delete;
    UserActions& operator=(const UserActions&) = delete;

    UserAction latest() const { return UserAction{count_}; }
    // An action that reaches the page by another way than the window's input (a menu's entry).
    UserAction begin() { return UserAction{++count_}; }

private:
    static gboolean on_event(GtkEventControllerLegacy*, GdkEvent* event, gpointer self);

    std::uint64_t count_ = 0;
    GObjectPtr<GtkEventController> controller_;  // kept until its handler is gone
    SignalConnection event_;
};

}  // namespace taviq::shell::gtk
