#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "gtk/features/notifications.hpp"
#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// The downloads that one web view starts. Each goes to the user's Downloads folder under a safe,
// unused name, is written to a partial file that becomes the file only when all of it arrived, shows
// as a row at the bottom of the window while it runs, and ends with a desktop notification.
class Downloads {
public:
    Downloads(WebKitNetworkSession* session, WebKitWebView* view, Notifications& notifications);
    ~Downloads();
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

    // The rows of the running downloads, for the bottom of the window; empty, it takes no room.
    GtkWidget* bar() const { return bar_; }

    // Whether a response is a download rather than a page: the server marks it as an attachment, or
    // the web view cannot show its type.
    static bool wanted(WebKitResponsePolicyDecision* decision);

private:
    struct Transfer;
    static void on_started(WebKitNetworkSession*, WebKitDownload* download, gpointer self);
    static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer transfer);
    static void on_progress(WebKitDownload* download, GParamSpec*, gpointer transfer);
    static void on_failed(WebKitDownload*, GError* error, gpointer transfer);
    static void on_finished(WebKitDownload* download, gpointer transfer);
    static void on_cancel_clicked(GtkButton*, gpointer transfer);
    bool taken(const std::string& name) const;
    void finish(Transfer& transfer);

    WebKitWebView* view_;
    Notifications& notifications_;
    GtkWidget* bar_;  // owned by the window it is placed in
    std::string folder_;
    std::map<WebKitDownload*, std::unique_ptr<Transfer>> transfers_;
    std::set<std::string> reserved_;  // the final names of the running downloads
    SignalConnection started_;
};

}  // namespace taviq::shell::gtk
