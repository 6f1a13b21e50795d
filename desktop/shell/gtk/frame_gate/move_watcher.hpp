#pragma once

#include <webkit/webkit.h>

#include "gtk/frame_gate/page_moves.hpp"
#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// Hears from the window's own document when a click or a submission of its own is under way, just
// before the engine asks about the move it may make: a script in a world of its own, apart from the
// page's scripts (move_watcher.js), watches the top document's clicks and submissions and tells the
// page's moves. WebKit does not say which frame a navigation action is for; for these, the program
// knows, and decides the move before the document starts to leave.
class MoveWatcher {
public:
    MoveWatcher(WebKitWebView* view, PageMoves& moves);
    ~MoveWatcher();
    MoveWatcher(const MoveWatcher&) = delete;
    MoveWatcher& operator=(const MoveWatcher&) = delete;

private:
    static void on_message(WebKitUserContentManager*, JSCValue* value, gpointer self);

    WebKitUserContentManager* content_;  // the view's own
    PageMoves& moves_;
    SignalConnection message_;
};

}  // namespace taviq::shell::gtk
