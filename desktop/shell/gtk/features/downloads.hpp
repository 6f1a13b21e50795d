#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <string>

#include "gtk/features/download_bar.hpp"
#include "gtk/features/download_prompt.hpp"
#include "gtk/features/download_transfers.hpp"
#include "gtk/features/notifications.hpp"

namespace taviq::shell::gtk {

// The downloads of one web view as the window holds them: the transfers (see DownloadTransfers) and
// what the user sees of them, their rows at the bottom of the window and the question about a page's
// further downloads.
class Downloads final : private DownloadsShown {
public:
    Downloads(WebKitNetworkSession* session, WebKitWebView* view, Notifications& notifications,
              DownloadStarterLookup starter_of);
    Downloads(const Downloads&) = delete;
    Downloads& operator=(const Downloads&) = delete;

    // The rows of the running downloads, for the bottom of the window; empty, it takes no room.
    GtkWidget* bar() const { return bar_.widget(); }

    // Whether a response is a download rather than a page: the server marks it as an attachment, or
    // the web view cannot show its type.
    static bool wanted(WebKitResponsePolicyDecision* decision);

private:
    void added(TransferId id, const std::string& name) override { bar_.add(id, name); }
    void progressed(TransferId id, double fraction) override { bar_.progress(id, fraction); }
    void removed(TransferId id) override { bar_.remove(id); }
    void ask(const std::string& host) override { prompt_.ask(host); }
    void withdraw_question() override { prompt_.close(); }

    DownloadBar bar_;
    DownloadPrompt prompt_;
    DownloadTransfers transfers_;  // last, so that it goes first and tells the widgets nothing then
};

}  // namespace taviq::shell::gtk
