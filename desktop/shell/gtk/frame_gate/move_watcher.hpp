#pragma once

#include <webkit/webkit.h>

#include <optional>
#include <string>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// Hears from the window's own document which of its links or forms the user (or its script) follows
// within the page, just before the engine asks about the move: a script in a world of its own, apart
// from the page's scripts, watches the top document's clicks and submissions and tells the program
// the address. WebKit does not say which frame a navigation action is for; for these, the program
// knows, and decides the move before the document starts to leave.
class MoveWatcher {
public:
    explicit MoveWatcher(WebKitWebView* view);
    ~MoveWatcher();
    MoveWatcher(const MoveWatcher&) = delete;
    MoveWatcher& operator=(const MoveWatcher&) = delete;

    // Whether the page's document told of a move to this address, which is then forgotten.
    bool told(const char* address);

private:
    static void on_message(WebKitUserContentManager*, JSCValue* value, gpointer self);

    WebKitUserContentManager* content_;  // the view's own
    std::optional<std::string> told_;
    SignalConnection message_;
};

}  // namespace taviq::shell::gtk
