#include "gtk/features/download_transfers.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "taviq/url/url.hpp"

namespace taviq::shell::gtk {

namespace {

// A server that stops early may still end the response cleanly; only a response of announced,
// unencoded length tells how much should have come.
bool received_whole(WebKitDownload* download) {
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(webkit_download_get_response(download));
    if (headers == nullptr || soup_message_headers_get_encoding(headers) != SOUP_ENCODING_CONTENT_LENGTH ||
        soup_message_headers_get_one(headers, "Content-Encoding") != nullptr)
        return true;
    return webkit_download_get_received_data_length(download) ==
           static_cast<guint64>(soup_message_headers_get_content_length(headers));
}

}  // namespace

struct DownloadTransfers::Transfer {
    Transfer(DownloadTransfers& transfers, TransferId number, WebKitDownload* started)
        : owner(transfers), id(number), download(WEBKIT_DOWNLOAD(g_object_ref(started))) {}

    DownloadTransfers& owner;
    TransferId id;
    GObjectPtr<WebKitDownload> download;
    std::optional<DownloadFolder::Place> place;  // where it is written, once chosen
    GErrorPtr error;
    DownloadStep admission = DownloadStep::Save;
    std::optional<std::string> suggested;  // the name the server suggested, while the user is asked
    SignalConnection decide_destination, progress_changed, failed, finished;

    // Stops telling of the download, cancels it and removes what it wrote.
    void abandon() {
        decide_destination.disconnect();
        progress_changed.disconnect();
        failed.disconnect();
        finished.disconnect();
        webkit_download_cancel(download.get());
        if (place)
            owner.folder_.discard(*place);
    }
};

DownloadTransfers::DownloadTransfers(WebKitNetworkSession* session, WebKitWebView* view,
                                     Notifications& notifications, DownloadStarterLookup starter_of,
                                     DownloadsShown& shown)
    : view_(view), notifications_(notifications), shown_(shown), starter_of_(std::move(starter_of)) {
    started_ = SignalConnection(session, "download-started", &on_started, this);
    load_changed_ = SignalConnection(view, "load-changed", &on_load_changed, this);
}

// Downloads still running when the window goes are cancelled, and their partial files removed.
DownloadTransfers::~DownloadTransfers() {
    started_.disconnect();
    load_changed_.disconnect();
    for (auto& [id, transfer] : transfers_)
        transfer->abandon();
}

void DownloadTransfers::on_started(WebKitNetworkSession*, WebKitDownload* download, gpointer self) {
    auto& transfers = *static_cast<DownloadTransfers*>(self);
    if (webkit_download_get_web_view(download) != transfers.view_)
        return;  // another window's
    const TransferId id = ++transfers.last_id_;
    auto transfer = std::make_unique<Transfer>(transfers, id, download);
    Transfer* raw = transfer.get();
    const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
    if (const auto starter = transfers.starter_of_(uri != nullptr ? uri : "")) {
        PageDownloads& page = transfers.page_;
        raw->admission = decide_download(starter->gesture, starter->action, starter->initiator, page);
        if (starter->gesture == Gesture::None && raw->admission != DownloadStep::Refuse)
            ++page.unasked;
        if (starter->gesture == Gesture::User && raw->admission == DownloadStep::Save)
            page.saved_for = std::max(page.saved_for.value_or(starter->action), starter->action);
    }
    raw->decide_destination = SignalConnection(download, "decide-destination", &on_decide_destination, raw);
    raw->progress_changed = SignalConnection(download, "notify::estimated-progress", &on_progress, raw);
    raw->failed = SignalConnection(download, "failed", &on_failed, raw);
    raw->finished = SignalConnection(download, "finished", &on_finished, raw);
    transfers.transfers_.emplace(id, std::move(transfer));
    if (raw->admission == DownloadStep::Ask)
        transfers.ask();
}

// A new page is a new start: what the old one was allowed or refused, and its question, go with it.
void DownloadTransfers::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto& transfers = *static_cast<DownloadTransfers*>(self);
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    if (transfers.asking_)
        transfers.answered(std::nullopt);
    transfers.page_ = {.unasked = 0, .answer = std::nullopt, .saved_for = transfers.page_.saved_for};
}

void DownloadTransfers::ask() {
    if (std::exchange(asking_, true))
        return;
    const auto address = url::parse_address(webkit_web_view_get_uri(view_));
    shown_.ask(address && !address->hostname().empty() ? address->hostname() : "This page");
}

void DownloadTransfers::answered(std::optional<DownloadAnswer> answer) {
    if (answer)
        page_.answer = answer;
    const bool allowed = answer == DownloadAnswer::Allow;
    std::vector<Transfer*> waiting;
    for (auto& [id, transfer] : transfers_)
        if (transfer->admission == DownloadStep::Ask)
            waiting.push_back(transfer.get());
    for (Transfer* transfer : waiting) {
        transfer->admission = allowed ? DownloadStep::Save : DownloadStep::Refuse;
        if (!allowed)
            webkit_download_cancel(transfer->download.get());
        else if (transfer->suggested)
            save_as(*transfer, transfer->suggested->c_str());
    }
    asking_ = false;
    shown_.withdraw_question();
}

void DownloadTransfers::cancel(TransferId id) {
    if (const auto found = transfers_.find(id); found != transfers_.end())
        webkit_download_cancel(found->second->download.get());
}

// A download the user is asked about waits here until the answer; one refused ends before it writes.
gboolean DownloadTransfers::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    switch (transfer.admission) {
        case DownloadStep::Refuse:
            webkit_download_cancel(download);
            break;
        case DownloadStep::Ask:
            transfer.suggested = suggested != nullptr ? suggested : "";
            break;
        case DownloadStep::Save:
            transfer.owner.save_as(transfer, suggested);
            break;
    }
    return TRUE;
}

void DownloadTransfers::save_as(Transfer& transfer, const char* suggested) {
    transfer.place = folder_.reserve(suggested);
    if (!transfer.place) {
        webkit_download_cancel(transfer.download.get());
        return;
    }
    webkit_download_set_destination(transfer.download.get(), transfer.place->partial.c_str());
    shown_.added(transfer.id, transfer.place->name);
}

void DownloadTransfers::on_progress(WebKitDownload* download, GParamSpec*, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (transfer.place)
        transfer.owner.shown_.progressed(transfer.id, webkit_download_get_estimated_progress(download));
}

void DownloadTransfers::on_failed(WebKitDownload*, GError* error, gpointer data) {
    static_cast<Transfer*>(data)->error = GErrorPtr(g_error_copy(error));
}

void DownloadTransfers::on_finished(WebKitDownload* download, gpointer data) {
    // The transfer goes below, and the download with it, while WebKit is still telling of it.
    GObjectPtr<WebKitDownload> keep(WEBKIT_DOWNLOAD(g_object_ref(download)));
    auto& transfer = *static_cast<Transfer*>(data);
    transfer.owner.finish(transfer);
}

void DownloadTransfers::finish(Transfer& transfer) {
    const bool cancelled = transfer.error && g_error_matches(transfer.error.get(), WEBKIT_DOWNLOAD_ERROR,
                                                             WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    std::optional<std::string> saved;
    if (transfer.place) {
        if (!transfer.error && received_whole(transfer.download.get()))
            saved = folder_.keep(*transfer.place);
        else
            folder_.discard(*transfer.place);
    }
    if (saved)
        notifications_.download_finished(*saved);
    else if (!cancelled && transfer.place)
        notifications_.download_failed(transfer.place->name);
    if (transfer.place)
        shown_.removed(transfer.id);
    transfers_.erase(transfer.id);
}

}  // namespace taviq::shell::gtk
