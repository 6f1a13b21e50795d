#include "gtk/features/download_bar.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gtk/accessible_name.hpp"

namespace taviq::shell::gtk {

namespace {

// How much of a download has come, in whole percent: 100 only once all of it is there.
int percent_of(double fraction) {
    return static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
}

// What a screen reader reads for a download's bar.
std::string progress_name(const std::string& file, int percent) {
    return "Downloading " + file + ", " + std::to_string(percent) + " %";
}

}  // namespace

struct DownloadBar::Row {
    DownloadBar* bar = nullptr;
    TransferId id = 0;
    std::string name;
    GtkWidget* row = nullptr;  // owned by the bar
    GtkProgressBar* progress = nullptr;
    int percent = 0;               // as the progress bar's accessible name tells it
    GObjectPtr<GtkWidget> cancel;  // kept until its handler is gone, even when the row went first
    SignalConnection cancel_clicked;
};

DownloadBar::DownloadBar(std::function<void(TransferId)> on_cancel)
    : box_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 0)), on_cancel_(std::move(on_cancel)) {}

DownloadBar::~DownloadBar() = default;

void DownloadBar::add(TransferId id, const std::string& name) {
    Row& row = rows_[id];
    row.bar = this;
    row.id = id;
    row.name = name;
    row.row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    for (auto* set_margin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end, gtk_widget_set_margin_top,
                             gtk_widget_set_margin_bottom})
        set_margin(row.row, 4);
    GtkWidget* label = gtk_label_new(name.c_str());
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 40);
    GtkWidget* progress = gtk_progress_bar_new();
    gtk_widget_set_hexpand(progress, TRUE);
    gtk_widget_set_valign(progress, GTK_ALIGN_CENTER);
    set_accessible_name(progress, progress_name(name, 0));
    GtkWidget* cancel = gtk_button_new_with_label("Cancel");
    set_accessible_name(cancel, "Cancel downloading " + name);
    row.progress = GTK_PROGRESS_BAR(progress);
    row.cancel = GObjectPtr<GtkWidget>(GTK_WIDGET(g_object_ref(cancel)));
    row.cancel_clicked = SignalConnection(cancel, "clicked", &on_cancel_clicked, &row);
    gtk_box_append(GTK_BOX(row.row), label);
    gtk_box_append(GTK_BOX(row.row), progress);
    gtk_box_append(GTK_BOX(row.row), cancel);
    gtk_box_append(GTK_BOX(box_), row.row);
}

void DownloadBar::progress(TransferId id, double fraction) {
    const auto found = rows_.find(id);
    if (found == rows_.end())
        return;
    Row& row = found->second;
    gtk_progress_bar_set_fraction(row.progress, fraction);
    // Named anew only when the whole percent changes, so that a screen reader is not flooded.
    if (const int percent = percent_of(fraction); percent != row.percent) {
        row.percent = percent;
        set_accessible_name(GTK_WIDGET(row.progress), progress_name(row.name, percent));
    }
}

void DownloadBar::remove(TransferId id) {
    const auto found = rows_.find(id);
    if (found == rows_.end())
        return;
    gtk_box_remove(GTK_BOX(box_), found->second.row);
    rows_.erase(found);
}

void DownloadBar::on_cancel_clicked(GtkButton*, gpointer data) {
    const auto& row = *static_cast<Row*>(data);
    row.bar->on_cancel_(row.id);
}

}  // namespace taviq::shell::gtk
