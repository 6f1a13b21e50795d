#include "gtk/features/downloads.hpp"

#include <glib/gstdio.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "gtk/accessible_name.hpp"
#include "taviq/shell/download_name.hpp"
#include "taviq/url/url.hpp"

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

// The process's umask, read where reading does not change it (umask(2) would, for every thread).
mode_t process_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// How much of a download has come, in whole percent: 100 only once all of it is there.
int percent_of(double fraction) {
    return static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
}

// What a screen reader reads for a download's bar.
std::string progress_name(const std::string& file, int percent) {
    return "Downloading " + file + ", " + std::to_string(percent) + " %";
}

}  // namespace

// The one prompt about the page's further downloads; those waiting for it are the transfers marked Ask.
struct Downloads::Question {
    GtkWidget* dialog;  // destroyed with the question
    SignalConnection response;
    ~Question() {
        response.disconnect();
        gtk_window_destroy(GTK_WINDOW(dialog));
    }
};

struct Downloads::Transfer {
    Transfer(Downloads& downloads, WebKitDownload* started)
        : owner(downloads), download(WEBKIT_DOWNLOAD(g_object_ref(started))) {}

    Downloads& owner;
    GObjectPtr<WebKitDownload> download;
    std::string name;          // the file's final name in the folder, once chosen
    std::string partial;       // the path being written
    GtkWidget* row = nullptr;  // owned by the bar
    GtkProgressBar* progress = nullptr;
    int percent = 0;               // as the bar's accessible name tells it
    GObjectPtr<GtkWidget> cancel;  // kept until its handler is gone, even when the row went first
    GErrorPtr error;
    DownloadStep admission = DownloadStep::Save;
    std::optional<std::string> suggested;  // the name the server suggested, while the user is asked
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

Downloads::Downloads(WebKitNetworkSession* session, WebKitWebView* view, Notifications& notifications,
                     DownloadStarterLookup starter_of)
    : view_(view),
      notifications_(notifications),
      bar_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)),
      starter_of_(std::move(starter_of)) {
    started_ = SignalConnection(session, "download-started", &on_started, this);
    load_changed_ = SignalConnection(view, "load-changed", &on_load_changed, this);
}

// Downloads still running when the window goes are cancelled, and their partial files removed.
Downloads::~Downloads() {
    started_.disconnect();
    load_changed_.disconnect();
    question_.reset();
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

void Downloads::expect(const std::string& address, DownloadStarter starter) {
    expected_.insert_or_assign(address, starter);
}

void Downloads::on_started(WebKitNetworkSession*, WebKitDownload* download, gpointer self) {
    auto* downloads = static_cast<Downloads*>(self);
    if (webkit_download_get_web_view(download) != downloads->view_)
        return;  // another window's
    auto transfer = std::make_unique<Transfer>(*downloads, download);
    Transfer* raw = transfer.get();
    const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
    const std::string address = uri != nullptr ? uri : "";
    std::optional<DownloadStarter> starter;
    if (const auto expected = downloads->expected_.find(address); expected != downloads->expected_.end()) {
        starter = expected->second;
        downloads->expected_.erase(expected);
    } else {
        starter = downloads->starter_of_(address);
    }
    if (starter) {
        raw->admission = decide_download(starter->gesture, starter->initiator, downloads->page_);
        if (starter->gesture == Gesture::None && raw->admission != DownloadStep::Refuse)
            ++downloads->page_.unasked;
    }
    raw->decide_destination = SignalConnection(download, "decide-destination", &on_decide_destination, raw);
    raw->progress_changed = SignalConnection(download, "notify::estimated-progress", &on_progress, raw);
    raw->failed = SignalConnection(download, "failed", &on_failed, raw);
    raw->finished = SignalConnection(download, "finished", &on_finished, raw);
    downloads->transfers_.emplace(download, std::move(transfer));
    if (raw->admission == DownloadStep::Ask)
        downloads->ask();
}

// A new page is a new start: what the old one was allowed or refused, and its question, go with it.
void Downloads::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    auto* downloads = static_cast<Downloads*>(self);
    if (event != WEBKIT_LOAD_COMMITTED)
        return;
    if (downloads->question_)
        downloads->answered(std::nullopt);
    downloads->page_ = {};
}

void Downloads::ask() {
    if (question_)
        return;
    const auto address = url::parse_address(webkit_web_view_get_uri(view_));
    const std::string host = address && !address->hostname().empty() ? address->hostname() : "This page";
    auto* window = GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(view_)));
    GtkWidget* dialog = gtk_message_dialog_new(window, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                               "%s", several_downloads_question(host).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Downloads");
    GtkWidget* deny = gtk_dialog_add_button(GTK_DIALOG(dialog), "_Deny", GTK_RESPONSE_REJECT);
    gtk_dialog_add_button(GTK_DIALOG(dialog), "_Allow", GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
    gtk_window_set_focus(GTK_WINDOW(dialog), deny);
    question_ = std::make_unique<Question>(dialog);
    question_->response = SignalConnection(dialog, "response", &on_answer, this);
    gtk_window_present(GTK_WINDOW(dialog));
}

// Closing the prompt without an answer refuses the waiting downloads and remembers nothing.
void Downloads::on_answer(GtkDialog*, int response, gpointer self) {
    std::optional<DownloadAnswer> answer;
    if (response == GTK_RESPONSE_ACCEPT)
        answer = DownloadAnswer::Allow;
    else if (response == GTK_RESPONSE_REJECT)
        answer = DownloadAnswer::Deny;
    static_cast<Downloads*>(self)->answered(answer);
}

void Downloads::answered(std::optional<DownloadAnswer> answer) {
    if (answer)
        page_.answer = answer;
    const bool allowed = answer == DownloadAnswer::Allow;
    std::vector<Transfer*> waiting;
    for (auto& [download, transfer] : transfers_)
        if (transfer->admission == DownloadStep::Ask)
            waiting.push_back(transfer.get());
    for (Transfer* transfer : waiting) {
        transfer->admission = allowed ? DownloadStep::Save : DownloadStep::Refuse;
        if (!allowed)
            webkit_download_cancel(transfer->download.get());
        else if (transfer->suggested)
            save_as(*transfer, transfer->suggested->c_str());
    }
    question_.reset();
}

bool Downloads::taken(const std::string& name) const {
    const std::string path = in_folder(folder_, name);
    return reserved_.contains(name) || exists(path) || exists(path + partial_suffix) ||
           exists(path + partial_suffix + webkit_suffix);
}

// A download the user is asked about waits here until the answer; one refused ends before it writes.
gboolean Downloads::on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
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

// The page never chooses the folder: only the name it suggests is used, made safe.
void Downloads::save_as(Transfer& transfer, const char* suggested) {
    WebKitDownload* download = transfer.download.get();
    folder_ = downloads_folder();
    g_mkdir_with_parents(folder_.c_str(), 0755);
    auto name = unique_file_name(safe_file_name(suggested != nullptr ? suggested : ""),
                                 [this](const std::string& candidate) { return taken(candidate); });
    if (!name) {
        webkit_download_cancel(download);
        return;
    }
    transfer.name = *name;
    transfer.partial = in_folder(folder_, *name) + partial_suffix;
    reserved_.insert(*name);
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
    set_accessible_name(progress, progress_name(*name, 0));
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    set_accessible_name(cancel, "Cancel downloading " + *name);
    transfer.progress = GTK_PROGRESS_BAR(progress);
    transfer.cancel = GObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref(cancel)));
    transfer.cancel_clicked = SignalConnection(cancel, "clicked", &on_cancel_clicked, &transfer);
    gtk_box_append(GTK_BOX(transfer.row), label);
    gtk_box_append(GTK_BOX(transfer.row), progress);
    gtk_box_append(GTK_BOX(transfer.row), cancel);
    gtk_box_append(GTK_BOX(bar_), transfer.row);
}

void Downloads::on_progress(WebKitDownload* download, GParamSpec*, gpointer data) {
    auto& transfer = *static_cast<Transfer*>(data);
    if (transfer.progress == nullptr)
        return;
    const double fraction = webkit_download_get_estimated_progress(download);
    gtk_progress_bar_set_fraction(transfer.progress, fraction);
    // Named anew only when the whole percent changes, so that a screen reader is not flooded.
    if (const int percent = percent_of(fraction); percent != transfer.percent) {
        transfer.percent = percent;
        set_accessible_name(GTK_WIDGET(transfer.progress), progress_name(transfer.name, percent));
    }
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
                // WebKit writes what the umask leaves of 0666: a saved file is writable by the user alone.
                g_chmod(path.c_str(), 0644 & ~process_umask());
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
