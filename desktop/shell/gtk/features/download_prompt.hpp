#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gtk/gobject.hpp"
#include "taviq/shell/download_admission.hpp"

namespace taviq::shell::gtk {

// The one question about a page's further downloads, over the window of a web view; Deny is the
// default. Closed without an answer, it answers nothing.
class DownloadPrompt {
public:
    DownloadPrompt(GtkWidget* over, std::function<void(std::optional<DownloadAnswer>)> on_answer);
    ~DownloadPrompt();
    DownloadPrompt(const DownloadPrompt&) = delete;
    DownloadPrompt& operator=(const DownloadPrompt&) = delete;

    // Shows the question naming the page's host, unless it is open.
    void ask(const std::string& host);
    void close();

private:
    static void on_response(GtkDialog*, int response, gpointer self);

    GtkWidget* over_;
    std::function<void(std::optional<DownloadAnswer>)> on_answer_;
    GtkWidget* dialog_ = nullptr;  // while open; destroyed on closing
    SignalConnection response_;
};

}  // namespace taviq::shell::gtk
