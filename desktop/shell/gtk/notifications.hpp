#pragma once

#include <gio/gio.h>

#include <map>
#include <string>

#include "gobject.hpp"

namespace taviq::shell::gtk {

// Desktop notifications, sent through the GApplication (GNotification picks the desktop's own
// service), and the application actions that their clicks activate.
class Notifications {
public:
    explicit Notifications(GApplication* application);
    ~Notifications();
    Notifications(const Notifications&) = delete;
    Notifications& operator=(const Notifications&) = delete;

    // A finished download; clicking the notification opens the file with the system's handler.
    void download_finished(const std::string& path);
    void download_failed(const std::string& name);

private:
    static void on_open_download(GSimpleAction*, GVariant* number, gpointer self);
    std::string next_id(const char* kind);

    GApplication* application_;
    GObjectPtr<GSimpleAction> open_download_;
    SignalConnection open_download_activated_;
    unsigned long long sent_ = 0;
    // The files that finished, by number: the action, which any program on the session bus can
    // activate, opens only these.
    std::map<guint64, std::string> finished_;
};

}  // namespace taviq::shell::gtk
