#include "gtk/page_recovery.hpp"

#include <utility>

namespace taviq::shell::gtk {

PageRecovery::PageRecovery(WebKitWebView* view, const System& system) : view_(view), system_(system) {
    load_failed_ = SignalConnection(view, "load-failed", &on_load_failed, this);
    load_failed_unshown_ =
        SignalConnection(view, "load-failed", &on_load_failed_unshown, this, G_CONNECT_AFTER);
    load_changed_ = SignalConnection(view, "load-changed", &on_load_changed, this);
    web_process_terminated_ =
        SignalConnection(view, "web-process-terminated", &on_web_process_terminated, this);
}

void PageRecovery::window_shown() {
    carry_out(keeper_.window_shown(system_.now()));
}

void PageRecovery::navigation_requested() {
    carry_out(keeper_.navigation_requested(system_.now()));
}

// WebKit's error page is a document of its own, at about:blank: a script's location.reload() there
// would load that, where the view's reload loads the address that failed.
void PageRecovery::reload_failed_page() {
    webkit_web_view_reload(view_);
}

// Before WebKit's own handler, which shows its error page for most failures.
gboolean PageRecovery::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self) {
    static_cast<PageRecovery*>(self)->error_page_next_ = true;
    return FALSE;
}

// Reached only when WebKit's handler showed no error page (a load cancelled or stopped by policy).
gboolean PageRecovery::on_load_failed_unshown(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self) {
    static_cast<PageRecovery*>(self)->error_page_next_ = false;
    return FALSE;
}

void PageRecovery::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    if (event == WEBKIT_LOAD_COMMITTED)
        recovery->error_page_shown_ = std::exchange(recovery->error_page_next_, false);
}

// The page's process crashed or was ended for its memory: the program itself never ends it.
void PageRecovery::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
    auto* recovery = static_cast<PageRecovery*>(self);
    recovery->carry_out(
        recovery->keeper_.engine_failed(EngineFailure::PageProcessEnded, recovery->system_.now()));
}

void PageRecovery::carry_out(Recovery recovery) {
    switch (recovery) {
        case Recovery::Nothing:
        case Recovery::Recreate:  // WebKit brings its own engine processes back
            break;
        case Recovery::Reload:
            webkit_web_view_reload(view_);
            break;
    }
}

}  // namespace taviq::shell::gtk
