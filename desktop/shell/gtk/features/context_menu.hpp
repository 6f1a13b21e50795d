#pragma once

#include <webkit/webkit.h>

#include <functional>
#include <string>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// WebKit's own context menu, with its entries that open a new window made into entries that ask
// for the new window as a page does, so that the program's rule for new windows decides.
class ContextMenu {
public:
    ContextMenu(WebKitWebView* view, std::function<void(const std::string& address)> new_window);
    ~ContextMenu();
    ContextMenu(const ContextMenu&) = delete;
    ContextMenu& operator=(const ContextMenu&) = delete;

private:
    static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult* hit,
                                    gpointer self);
    static void on_open_in_new_window(GSimpleAction*, GVariant* address, gpointer self);

    std::function<void(const std::string&)> new_window_;
    GObjectPtr<GSimpleAction> open_in_new_window_;
    SignalConnection context_menu_;
    SignalConnection activated_;
};

}  // namespace taviq::shell::gtk
