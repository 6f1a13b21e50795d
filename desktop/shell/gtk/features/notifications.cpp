/*
 * Sends notifications to the desktop and leads their clicks back to a file or a page. A click
 * arrives as an application action that carries only a number, which is looked up in a map kept
 * here; an unknown number does nothing. Page notifications stay in their map until the page closes
 * them, their web view goes or this object is destroyed. Finished downloads stay listed for the
 * object's whole life.
 */
#include "gtk/features/notifications.hpp"

#include <vector>

namespace taviq::shell::gtk {

namespace {

// Registered without a prefix; a notification names them with "app." in front, the scope of the
// application's actions.
constexpr const char* open_download_action = "open-download";
constexpr const char* page_notification_action = "page-notification-clicked";

// Id 7 becomes "page-7", which cannot clash with the "download-7" that next_id makes.
std::string page_notification_id(guint64 id) {
    return "page-" + std::to_string(id);
}

std::string base_name(const std::string& path) {
    GCharPtr name(g_path_get_basename(path.c_str()));
    return name.get();
}

}  // namespace

// A page notification on display. Members are destroyed in reverse order, so the connection goes
// while the notification it is attached to is still held.
struct Notifications::PageNotification {
    WebKitWebView* view;
    GObjectPtr<WebKitNotification> notification;
    std::function<void()> clicked;
    SignalConnection closed;
};

Notifications::Notifications(GApplication* application)
    : application_(application),
      open_download_(adopt(g_simple_action_new(open_download_action, G_VARIANT_TYPE_UINT64))),
      page_notification_clicked_(adopt(g_simple_action_new(page_notification_action, G_VARIANT_TYPE_UINT64))) {
    // Connected before the actions are added to the application, so an activation finds its
    // handler in place.
    open_download_activated_ = SignalConnection(open_download_.get(), "activate", &on_open_download, this);
    page_notification_activated_ =
        SignalConnection(page_notification_clicked_.get(), "activate", &on_page_notification_clicked, this);
    g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(open_download_.get()));
    g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(page_notification_clicked_.get()));
}

Notifications::~Notifications() {
    // The actions go first, so that no click can reach this object while the rest is taken down.
    g_action_map_remove_action(G_ACTION_MAP(application_), open_download_action);
    g_action_map_remove_action(G_ACTION_MAP(application_), page_notification_action);
    for (const auto& [id, shown] : shown_)
        g_application_withdraw_notification(application_, page_notification_id(id).c_str());
}

// Counts up before use, so the first is "download-1". Finished and failed downloads share the
// counter, and a new notification does not replace an earlier one.
std::string Notifications::next_id(const char* kind) {
    return std::string(kind) + "-" + std::to_string(++sent_);
}

void Notifications::download_finished(const std::string& path) {
    auto notification = adopt(g_notification_new("Download finished"));
    g_notification_set_body(notification.get(), base_name(path).c_str());
    // Numbers run 1, 2, 3 and stay unique only because entries are never erased from finished_. If
    // some were, size() + 1 could repeat a number in use, and emplace would keep the old path
    // under it.
    const guint64 number = finished_.size() + 1;
    finished_.emplace(number, path);
    // The target passes through variable arguments as "t", so the number has to be a guint64,
    // matching the parameter type of the action.
    g_notification_set_default_action_and_target(
        notification.get(), (std::string("app.") + open_download_action).c_str(), "t", number);
    g_application_send_notification(application_, next_id("download").c_str(), notification.get());
}

void Notifications::download_failed(const std::string& name) {
    auto notification = adopt(g_notification_new("Download failed"));
    g_notification_set_body(notification.get(), name.c_str());
    g_application_send_notification(application_, next_id("download").c_str(), notification.get());
}

void Notifications::on_open_download(GSimpleAction*, GVariant* number, gpointer self) {
    auto& finished = static_cast<Notifications*>(self)->finished_;
    const auto file = finished.find(g_variant_get_uint64(number));
    if (file == finished.end())
        return;
    // Gives null for a path that is not absolute, and then nothing is opened.
    GCharPtr uri(g_filename_to_uri(file->second.c_str(), nullptr, nullptr));
    if (uri)
        g_app_info_launch_default_for_uri(uri.get(), nullptr, nullptr);
}

void Notifications::show_page_notification(WebKitWebView* view, WebKitNotification* notification,
                                           std::function<void()> clicked) {
    const guint64 id = webkit_notification_get_id(notification);
    auto desktop = adopt(g_notification_new(webkit_notification_get_title(notification)));
    if (const char* body = webkit_notification_get_body(notification))
        g_notification_set_body(desktop.get(), body);
    g_notification_set_default_action_and_target(
        desktop.get(), (std::string("app.") + page_notification_action).c_str(), "t", id);
    auto shown = std::make_unique<PageNotification>(PageNotification{
        view, GObjectPtr<WebKitNotification>(WEBKIT_NOTIFICATION(g_object_ref(notification))),
        std::move(clicked), SignalConnection(notification, "closed", &on_page_notification_closed, this)});
    // Under a known id this destroys the earlier entry, and with it the connection to the
    // notification it held.
    shown_.insert_or_assign(id, std::move(shown));
    // The same id again replaces the notification on the desktop as well.
    g_application_send_notification(application_, page_notification_id(id).c_str(), desktop.get());
}

void Notifications::on_page_notification_clicked(GSimpleAction*, GVariant* id, gpointer self) {
    auto& shown = static_cast<Notifications*>(self)->shown_;
    const auto found = shown.find(g_variant_get_uint64(id));
    if (found == shown.end())
        return;
    // Told first, as a browser does: the page's click handler runs before the window comes back.
    webkit_notification_clicked(found->second->notification.get());
    if (found->second->clicked)
        found->second->clicked();
}

void Notifications::on_page_notification_closed(WebKitNotification* notification, gpointer self) {
    // withdraw erases the entry with its reference, perhaps the last one, while the notification
    // is still emitting the signal; this one holds it until the handler returns.
    GObjectPtr<WebKitNotification> keep(WEBKIT_NOTIFICATION(g_object_ref(notification)));
    static_cast<Notifications*>(self)->withdraw(webkit_notification_get_id(notification));
}

void Notifications::withdraw(guint64 id) {
    g_application_withdraw_notification(application_, page_notification_id(id).c_str());
    shown_.erase(id);
}

void Notifications::withdraw_page_notifications(WebKitWebView* view) {
    // Collected first, because withdraw erases from shown_ and would invalidate the iterator of a
    // loop over it.
    std::vector<guint64> ids;
    for (const auto& [id, shown] : shown_)
        if (shown->view == view)
            ids.push_back(id);
    for (const guint64 id : ids)
        withdraw(id);
}

}  // namespace taviq::shell::gtk
