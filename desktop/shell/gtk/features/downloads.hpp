#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "gtk/features/notifications.hpp"
#include "gtk/gobject.hpp"
#include "taviq/shell/download_admission.hpp"

namespace taviq::shell::gtk {

// Who started the load that became a download, as its navigation action told.
struct DownloadStarter {
    Gesture gesture;
    Initiator initiator;
};
// The starter of a load of the web view by its address; nothing for a download that no load of the
// page led to (the user's choice in the context menu).
using DownloadStarterLookup = std::function<std::optional<DownloadStarter>(const std::string& address)>;

// The downloads that one web view starts. Each goes to the user's Downloads folder under a safe,
// unused name, is written to a partial file that becomes the file only when all of it arrived (never
// executable), shows as a row at the bottom of the window while it runs, and ends with a desktop
// notification. A page that downloads by itself more than once per load is asked about first.
class Downloads {
public:
    Downloads(WebKitNetworkSession* session, WebKitWebView* view, Notifications& notifications,
              DownloadStarterLookup starter_of);
    ~Downloads();
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

    // The rows of the running downloads, for the bottom of the window; empty, it takes no room.
    GtkWidget* bar() const { return bar_; }
    bool running() const { return !transfers_.empty(); }

    // Whether a response is a download rather than a page: the server marks it as an attachment, or
    // the web view cannot show its type.
    static bool wanted(WebKitResponsePolicyDecision* decision);
    // A response about to become a download, with the starter of its load, which the window's table
    // no longer holds by the time the download starts.
    void expect(const std::string& address, DownloadStarter starter);

private:
    struct Transfer;
    struct Question;
    static void on_started(WebKitNetworkSession*, WebKitDownload* download, gpointer self);
    static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer transfer);
    static void on_progress(WebKitDownload* download, GParamSpec*, gpointer transfer);
    static void on_failed(WebKitDownload*, GError* error, gpointer transfer);
    static void on_finished(WebKitDownload* download, gpointer transfer);
    static void on_cancel_clicked(GtkButton*, gpointer transfer);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static void on_answer(GtkDialog*, int response, gpointer self);
    void save_as(Transfer& transfer, const char* suggested);
    void ask();
    void answered(std::optional<DownloadAnswer> answer);
    bool taken(const std::string& name) const;
    void finish(Transfer& transfer);

    WebKitWebView* view_;
    Notifications& notifications_;
    GtkWidget* bar_;  // owned by the window it is placed in
    std::string folder_;
    std::map<WebKitDownload*, std::unique_ptr<Transfer>> transfers_;
    std::set<std::string> reserved_;  // the final names of the running downloads
    DownloadStarterLookup starter_of_;
    std::map<std::string, DownloadStarter> expected_;
    PageDownloads page_;
    std::unique_ptr<Question> question_;  // open while downloads wait for the user
    SignalConnection started_;
    SignalConnection load_changed_;
};

}  // namespace taviq::shell::gtk
