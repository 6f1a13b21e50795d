/*
 * Tells the user through the application's notifications that a download finished or failed, and
 * opens a finished file when its notification is clicked. A notification carries only a number;
 * finished_ maps it back to the path when the application's action is activated with it.
 */
#include "notifications.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* open_download_action = "open-download";

std::string base_name(const std::string& path) {
    GCharPtr name(g_path_get_basename(path.c_str()));
    return name.get();
}

}  // namespace

// The action's parameter type, a 64-bit unsigned number, must agree with the "t" target that
// download_finished sends.
Notifications::Notifications(GApplication* application)
    : application_(application),
      open_download_(adopt(g_simple_action_new(open_download_action, G_VARIANT_TYPE_UINT64))) {
    open_download_activated_ = SignalConnection(open_download_.get(), "activate", &on_open_download, this);
    g_action_map_add_action(G_ACTION_MAP(application_), G_ACTION(open_download_.get()));
}

Notifications::~Notifications() {
    // The application may outlive this object, so the action is taken out of its map.
    g_action_map_remove_action(G_ACTION_MAP(application_), open_download_action);
}

std::string Notifications::next_id(const char* kind) {
    // Finished and failed downloads share the counter, giving download-1, download-2 and so on; a
    // repeated id would replace the earlier notification.
    return std::string(kind) + "-" + std::to_string(++sent_);
}

void Notifications::download_finished(const std::string& path) {
    auto notification = adopt(g_notification_new("Download finished"));
    g_notification_set_body(notification.get(), base_name(path).c_str());
    // Numbers start at 1 and stay unique because entries are not erased from the map.
    const guint64 number = finished_.size() + 1;
    finished_.emplace(number, path);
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
    // An unknown number is ignored.
    if (file == finished.end()) {
        return;
    }
    // Launching needs a URI; a path that cannot be turned into one, such as a relative path, gives
    // null and nothing opens.
    GCharPtr uri(g_filename_to_uri(file->second.c_str(), nullptr, nullptr));
    if (uri) {
        g_app_info_launch_default_for_uri(uri.get(), nullptr, nullptr);
    }
}

}  // namespace taviq::shell::gtk
