#include "gtk/features/download_prompt.hpp"

#include <utility>

namespace taviq::shell::gtk {

DownloadPrompt::DownloadPrompt(GtkWidget* over, std::function<void(std::optional<DownloadAnswer>)> on_answer)
    : over_(over), on_answer_(std::move(on_answer)) {}

DownloadPrompt::~DownloadPrompt() {
    close();
}

void DownloadPrompt::ask(const std::string& host) {
    if (dialog_ != nullptr)
        return;
    auto* window = GTK_WINDOW(gtk_widget_get_root(over_));
    dialog_ = gtk_message_dialog_new(window, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s",
                                     several_downloads_question(host).c_str());
    gtk_window_set_title(GTK_WINDOW(dialog_), "Downloads");
    GtkWidget* deny = gtk_dialog_add_button(GTK_DIALOG(dialog_), "_Deny", GTK_RESPONSE_REJECT);
    gtk_dialog_add_button(GTK_DIALOG(dialog_), "_Allow", GTK_RESPONSE_ACCEPT);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog_), GTK_RESPONSE_REJECT);
    gtk_window_set_focus(GTK_WINDOW(dialog_), deny);
    response_ = SignalConnection(dialog_, "response", &on_response, this);
    gtk_window_present(GTK_WINDOW(dialog_));
}

void DownloadPrompt::close() {
    if (dialog_ == nullptr)
        return;
    response_.disconnect();
    gtk_window_destroy(GTK_WINDOW(std::exchange(dialog_, nullptr)));
}

void DownloadPrompt::on_response(GtkDialog*, int response, gpointer self) {
    std::optional<DownloadAnswer> answer;
    if (response == GTK_RESPONSE_ACCEPT)
        answer = DownloadAnswer::Allow;
    else if (response == GTK_RESPONSE_REJECT)
        answer = DownloadAnswer::Deny;
    static_cast<DownloadPrompt*>(self)->on_answer_(answer);
}

}  // namespace taviq::shell::gtk
