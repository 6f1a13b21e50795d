#pragma once

#include <webkit/webkit.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gtk/features/download_bar.hpp"
#include "gtk/features/download_folder.hpp"
#include "gtk/features/notifications.hpp"
#include "gtk/frame_gate/page_moves.hpp"
#include "gtk/gobject.hpp"
#include "taviq/shell/download_admission.hpp"

namespace taviq::shell::gtk {

// Who started the load of the web view that became a download, by its address (see PageMoves).
using DownloadStarterLookup = std::function<std::optional<LoadStarter>(const std::string& address)>;

// What the user is shown of the downloads, as they change.
class DownloadsShown {
public:
    // A download saved under `name` has started; it is shown until it is removed.
    virtual void added(TransferId id, const std::string& name) = 0;
    virtual void progressed(TransferId id, double fraction) = 0;
    virtual void removed(TransferId id) = 0;
    // Downloads wait for the user's answer about the page of `host` (the answer comes to `answered`),
    // until the question is withdrawn.
    virtual void ask(const std::string& host) = 0;
    virtual void withdraw_question() = 0;

protected:
    ~DownloadsShown() = default;
};

// The downloads that one web view starts: which of them are saved, asked about or refused, where they
// are written, and how each ends, with a desktop notification. A page that downloads by itself more
// than once per load is asked about first.
class DownloadTransfers {
public:
    DownloadTransfers(WebKitNetworkSession* session, WebKitWebView* view, Notifications& notifications,
                      DownloadStarterLookup starter_of, DownloadsShown& shown);
    ~DownloadTransfers();
    DownloadTransfers(const DownloadTransfers&) = delete;
    DownloadTransfers& operator=(const DownloadTransfers&) = delete;

    void cancel(TransferId id);
    // The user's answer about the page's further downloads; nothing when the question was closed
    // without one, which refuses those waiting and remembers nothing.
    void answered(std::optional<DownloadAnswer> answer);

private:
    struct Transfer;
    static void on_started(WebKitNetworkSession*, WebKitDownload* download, gpointer self);
    static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer transfer);
    static void on_progress(WebKitDownload* download, GParamSpec*, gpointer transfer);
    static void on_failed(WebKitDownload*, GError* error, gpointer transfer);
    static void on_finished(WebKitDownload* download, gpointer transfer);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    void ask();
    void save_as(Transfer& transfer, const char* suggested);
    void finish(Transfer& transfer);

    WebKitWebView* view_;
    Notifications& notifications_;
    DownloadsShown& shown_;
    DownloadFolder folder_;
    std::map<TransferId, std::unique_ptr<Transfer>> transfers_;
    TransferId last_id_ = 0;
    DownloadStarterLookup starter_of_;
    PageDownloads page_;
    bool asking_ = false;
    SignalConnection started_;
    SignalConnection load_changed_;
};

}  // namespace taviq::shell::gtk
