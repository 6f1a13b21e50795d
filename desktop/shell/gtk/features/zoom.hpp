#pragma once

#include <webkit/webkit.h>

#include <string>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// A web view's page zoom, kept in a file of the program's own so that it survives a restart: every
// change is saved, whatever made it.
class ZoomState {
public:
    ZoomState(WebKitWebView* view, std::string file);
    ~ZoomState();
    ZoomState(const ZoomState&) = delete;
    ZoomState& operator=(const ZoomState&) = delete;

    void zoom_in();
    void zoom_out();
    void reset();

private:
    static void on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer self);

    WebKitWebView* view_;
    std::string file_;
    SignalConnection changed_;
};

}  // namespace taviq::shell::gtk
