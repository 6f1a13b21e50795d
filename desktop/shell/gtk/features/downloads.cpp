#include "gtk/features/downloads.hpp"

#include <glib/gstdio.h>

#include <optional>
#include <utility>

#include "taviq/shell/download_name.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* partial_suffix = ".part";
// WebKit writes a download next to its destination under this suffix and moves it there at the end.
constexpr const char* webkit_suffix = ".wkdownload";

std::string downloads_folder() {
    if (const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        return special;
    GCharPtr folder(g_build_filename(g_get_home_dir(), "Downloads", nullptr));
    return folder.get();
}

std::string in_folder(const std::string& folder, const std::string& name) {
    GCharPtr path(g_build_filename(folder.c_str(), name.c_str(), nullptr));
    return path.get();
}

bool exists(const std::string& path) {
    GStatBuf status;
    return g_lstat(path.c_str(), &status) == 0;
}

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

struct Downloads::Transfer {
    Transfer(Downloads& downloads, WebKitDownload* started)
        : owner(downloads), download(WEBKIT_DOWNLOAD(g_object_ref(started))) {}

    Downloads& owner;
    GObjectPtr<WebKitDownload> download;
    std::string name;          // the file's final name in the folder, once chosen
    std::string partial;       // the path being written
    GtkWidget* row = nullptr;  // owned by the bar
    GtkProgressBar* progress = nullptr;
    GObjectPtr<GtkWidget> cancel;  // kept until its handler is gone, even when the row went first
    GErrorPtr error;
    SignalConnection decide_destination, progress_changed, failed, finished, cancel_clicked;

    // Stops telling of the download, cancels it and removes what it wrote.
    void abandon() {
        decide_destination.disconnect();
        progress_changed.disconnect();
        failed.disconnect();
        finished.disconnect();
        cancel_clicked.disconnect();
        webkit_download_cancel(download.get());
        if (!partial.empty()) {
            g_remove(partial.c_str());
            g_remove((partial + webkit_suffix).c_str());
        }
    }
};

Downloads::Downloads(WebKitNetworkSession* session, WebKitWebView* view, Notifications& notifications)
    : view_(view), notifications_(notifications), bar_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)) {
    started_ = SignalConnection(session, "download-started", &on_started, this);
}

// Downloads still running when the window goes are cancelled, and their partial files removed.
Downloads::~Downloads() {
    started_.disconnect();
    for (auto& [download, transfer] : transfers_)
        transfer->abandon();
}

bool Downloads::wanted(WebKitResponsePolicyDecision* decision) {
    SoupMessageHeaders* headers =
        webkit_uri_response_get_http_headers(webkit_response_policy_decision_get_response(decision));
    char* disposition = nullptr;
    if (headers != nullptr && soup_message_headers_get_content_disposition(headers, &disposition, nullptr)) {
        GCharPtr owned(disposition);
        if (g_ascii_strcasecmp(disposition, "attachment") == 0)
            return true;
    }
    return !webkit_response_policy_decision_is_mime_type_supported(decision);
}

void Downloads::on_started(WebKitNetworkSession*, WebKitDownload* download, gpointer self) {
    auto* downloads = static_cast<Downloads*>(self);
    if (webkit_download_get_web_view(download) != downloads->view_)
        return;  // another window's
    auto transfer = std::make_unique<Transfer>(*downloads, download);
    Transfer* raw = transfer.get();
    raw->decide_destination = SignalConnection(download, "decide-destination", &on_decide_destination, raw);
    raw->progress_changed = SignalConnection(download, "notify::estimated-progress", &on_progress, raw);
    raw->failed = SignalConnection(download, "failed", &on_failed, raw);
    raw->finished = SignalConnection(download, "finished", &on_finished, raw);
    downloads->transfers_.emplace(download, std::move(transfer));
}

bool Downloads::taken(const std::string& name) const {
    const std::string path = in_folder(folder_, name);
    return reserved_.contains(name) || exists(path) || exists(path + partial_suffix) ||
           exists(path + partial_suffix + webkit_suffix);
}

// The page never chooses the folder: only the name it suggests is used, made safe.
gboolean Downloads::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    auto& owner = transfer.owner;
    owner.folder_ = downloads_folder();
    g_mkdir_with_parents(owner.folder_.c_str(), 0755);
    auto name = unique_file_name(safe_file_name(suggested != nullptr ? suggested : ""),
                                 [&owner](const std::string& candidate) { return owner.taken(candidate); });
    if (!name) {
        webkit_download_cancel(download);
        return TRUE;
    }
    transfer.name = *name;
    transfer.partial = in_folder(owner.folder_, *name) + partial_suffix;
    owner.reserved_.insert(*name);
    webkit_download_set_destination(download, transfer.partial.c_str());

    transfer.row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    for (auto* set_margin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end, gtk_widget_set_margin_top,
                             gtk_widget_set_margin_bottom})
        set_margin(transfer.row, 4);
    GtkWidget* label = gtk_label_new(name->c_str());
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 40);
    GtkWidget* progress = gtk_progress_bar_new();
    gtk_widget_set_hexpand(progress, TRUE);
    gtk_widget_set_valign(progress, GTK_ALIGN_CENTER);
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    transfer.progress = GTK_PROGRESS_BAR(progress);
    transfer.cancel = GObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref(cancel)));
    transfer.cancel_clicked = SignalConnection(cancel, "clicked", &on_cancel_clicked, &transfer);
    gtk_box_append(GTK_BOX(transfer.row), label);
    gtk_box_append(GTK_BOX(transfer.row), progress);
    gtk_box_append(GTK_BOX(transfer.row), cancel);
    gtk_box_append(GTK_BOX(owner.bar_), transfer.row);
    return TRUE;
}

void Downloads::on_progress(WebKitDownload* download, GParamSpec*, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (transfer.progress != nullptr)
        gtk_progress_bar_set_fraction(transfer.progress, webkit_download_get_estimated_progress(download));
}

void Downloads::on_failed(WebKitDownload*, GError* error, gpointer data) {
    static_cast<Transfer*>(data)->error = GErrorPtr(g_error_copy(error));
}

void Downloads::on_cancel_clicked(GtkButton*, gpointer data) {
    webkit_download_cancel(static_cast<Transfer*>(data)->download.get());
}

void Downloads::on_finished(WebKitDownload* download, gpointer data) {
    // The transfer goes below, and the download with it, while WebKit is still telling of it.
    GObjectPtr<WebKitDownload> keep(WEBKIT_DOWNLOAD(g_object_ref(download)));
    auto& transfer = *static_cast<Transfer*>(data);
    transfer.owner.finish(transfer);
}

void Downloads::finish(Transfer& transfer) {
    WebKitDownload* download = transfer.download.get();
    const bool cancelled = transfer.error && g_error_matches(transfer.error.get(), WEBKIT_DOWNLOAD_ERROR,
                                                             WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER);
    std::optional<std::string> saved;
    if (!transfer.error && !transfer.partial.empty() && received_whole(download)) {
        reserved_.erase(transfer.name);
        // Moved without overwriting: a file that took the name meanwhile makes it count up again.
        auto partial = adopt(g_file_new_for_path(transfer.partial.c_str()));
        const auto taken_by_another = [this, &transfer](const std::string& n) {
            return n == transfer.name ? exists(in_folder(folder_, n)) : taken(n);
        };
        while (auto name = unique_file_name(transfer.name, taken_by_another)) {
            const std::string path = in_folder(folder_, *name);
            auto file = adopt(g_file_new_for_path(path.c_str()));
            GError* raw = nullptr;
            if (g_file_move(partial.get(), file.get(), G_FILE_COPY_NONE, nullptr, nullptr, nullptr, &raw)) {
                saved = path;
                break;
            }
            GErrorPtr error(raw);
            if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_EXISTS))
                break;
        }
    }
    if (!transfer.partial.empty()) {
        g_remove(transfer.partial.c_str());
        g_remove((transfer.partial + webkit_suffix).c_str());
    }
    if (saved)
        notifications_.download_finished(*saved);
    else if (!cancelled && !transfer.name.empty())
        notifications_.download_failed(transfer.name);
    reserved_.erase(transfer.name);
    if (transfer.row != nullptr)
        gtk_box_remove(GTK_BOX(bar_), transfer.row);
    transfers_.erase(download);
}

}  // namespace taviq::shell::gtk
