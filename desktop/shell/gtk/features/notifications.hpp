#pragma once

#include <gio/gio.h>
#include <webkit/webkit.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "gtk/gobject.hpp"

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

    // A page's notification, which it may close again; a click tells the page and calls `clicked`.
    void show_page_notification(WebKitWebView* view, WebKitNotification* notification,
                                std::function<void()> clicked);
    // Takes back the notifications of a web view that goes away.
    void withdraw_page_notifications(WebKitWebView* view);

private:
    struct PageNotification;
    static void on_open_download(GSimpleAction*, GVariant* number, gpointer self);
    static void on_page_notification_clicked(GSimpleAction*, GVariant* id, gpointer self);
    static void on_page_notification_closed(WebKitNotification* notification, gpointer self);
    void withdraw(guint64 id);
    std::string next_id(const char* kind);

    GApplication* application_;
    GObjectPtr<GSimpleAction> open_download_;
    SignalConnection open_download_activated_;
    GObjectPtr<GSimpleAction> page_notification_clicked_;
    SignalConnection page_notification_activated_;
    std::map<guint64, std::unique_ptr<PageNotification>> shown_;  // by WebKit's id
    unsigned long long sent_ = 0;
    // The files that finished, by number: the action, which any program on the session bus can
    // activate, opens only these.
    std::map<guint64, std::string> finished_;
};

}  // namespace taviq::shell::gtk
