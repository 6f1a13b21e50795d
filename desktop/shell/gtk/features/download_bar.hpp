#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// One download as its row knows it.
using TransferId = std::uint64_t;

// The rows of the running downloads at the bottom of the window, each with its name, its progress and
// a button that cancels it; with no row, it takes no room.
class DownloadBar {
public:
    explicit DownloadBar(std::function<void(TransferId)> on_cancel);
    ~DownloadBar();
    DownloadBar(const DownloadBar&) = delete;
    DownloadBar& operator=(const DownloadBar&) = delete;

    GtkWidget* widget() const { return box_; }
    void add(TransferId id, const std::string& name);
    void progress(TransferId id, double fraction);
    void remove(TransferId id);

private:
    struct Row;
    static void on_cancel_clicked(GtkButton*, gpointer row);

    GtkWidget* box_;  // owned by the window it is placed in
    std::function<void(TransferId)> on_cancel_;
    std::map<TransferId, Row> rows_;
};

}  // namespace taviq::shell::gtk
