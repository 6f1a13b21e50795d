#pragma once

#include <webkit/webkit.h>

#include <string_view>

#include "gtk/frame_gate/page_moves.hpp"

namespace taviq::shell::gtk {

Gesture gesture_of(WebKitNavigationAction* action);

// What a navigation action of `view` tells the page's moves; `own_load_token` is the mark of the
// program's own loads.
NavigationFacts navigation_facts(WebKitNavigationAction* action, WebKitWebView* view,
                                 std::string_view own_load_token);

}  // namespace taviq::shell::gtk
