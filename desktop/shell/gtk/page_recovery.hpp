#pragma once

#include <webkit/webkit.h>

#include <functional>
#include <string>

#include "gtk/gobject.hpp"
#include "taviq/shell/builder.hpp"
#include "taviq/shell/page_keeper.hpp"
#include "taviq/shell/system.hpp"

namespace taviq::shell::gtk {

// Why WebKit says a load failed.
LoadFailure load_failure_of(const GError* error);

// Keeps a web view's page up: reports its failed loads, commits and crashed web processes to a
// PageKeeper and carries out its answers, with one GLib timer and a network-monitor connection
// that exist only while something is failing.
class PageRecovery {
public:
    // `load` loads an address as the window's own page.
    PageRecovery(WebKitWebView* view, AssetLookup assets, const System& system,
                 std::function<void(const std::string&)> load);
    ~PageRecovery();
    PageRecovery(const PageRecovery&) = delete;
    PageRecovery& operator=(const PageRecovery&) = delete;

    // Before the program navigates the window.
    void navigation_requested();
    // Before the program runs a script in the page: false when the page it meant was loaded instead.
    bool script_may_run();
    void window_shown();

private:
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer self);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self);
    static void on_network_changed(GNetworkMonitor*, gboolean available, gpointer self);
    static void on_connectivity_changed(GNetworkMonitor* monitor, GParamSpec*, gpointer self);
    static gboolean on_timer(gpointer self);

    // Carries a step out; true when it showed the waiting page.
    bool carry_out(const PageStep& step);
    void set_timer(const std::optional<Instant>& wake_at);

    WebKitWebView* view_;
    AssetLookup assets_;
    const System& system_;
    std::function<void(const std::string&)> load_;
    PageKeeper keeper_;
    bool waiting_page_loading_ = false;
    guint timer_ = 0;
    SignalConnection load_failed_;
    SignalConnection load_changed_;
    SignalConnection web_process_terminated_;
    SignalConnection network_changed_;
    SignalConnection connectivity_changed_;
};

}  // namespace taviq::shell::gtk
