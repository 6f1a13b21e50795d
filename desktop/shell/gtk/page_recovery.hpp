#pragma once

#include <webkit/webkit.h>

#include "gtk/gobject.hpp"
#include "taviq/shell/page_keeper.hpp"
#include "taviq/shell/system.hpp"

namespace taviq::shell::gtk {

// Brings a web view's page back: when its web process ends under it, through a PageKeeper, whose
// answers it carries out; and when a script meant for the page finds WebKit's error page in its
// place. A failed load itself is left to WebKit, which shows its error page.
class PageRecovery {
public:
    PageRecovery(WebKitWebView* view, const System& system);
    PageRecovery(const PageRecovery&) = delete;
    PageRecovery& operator=(const PageRecovery&) = delete;

    // The user brought the window back.
    void window_shown();
    // The user chose a page, which the window loads next.
    void navigation_requested();
    // Whether WebKit's error page stands in the page's place, where a script meant for the page
    // would run in the error page instead.
    bool error_page_shown() const { return error_page_shown_; }
    // The address that failed is loaded again, as the user's reload key does.
    void reload_failed_page();

private:
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
    static gboolean on_load_failed_unshown(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self);
    void carry_out(Recovery recovery);

    WebKitWebView* view_;
    const System& system_;
    PageKeeper keeper_;
    // WebKit's error page is the next page to commit, or the page shown.
    bool error_page_next_ = false;
    bool error_page_shown_ = false;
    SignalConnection load_failed_;
    SignalConnection load_failed_unshown_;
    SignalConnection load_changed_;
    SignalConnection web_process_terminated_;
};

}  // namespace taviq::shell::gtk
