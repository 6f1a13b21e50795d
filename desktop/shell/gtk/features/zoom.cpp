/*
 * Restores the web view's zoom from a key file, then writes the file anew on each change. The view
 * itself holds the current level: the zoom methods only set it there, and its notify signal leads
 * to the save.
 */
#include "gtk/features/zoom.hpp"

#include <utility>

#include "taviq/shell/zoom_levels.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* group = "zoom";
constexpr const char* key = "level";

}  // namespace

ZoomState::ZoomState(WebKitWebView* view, std::string file) : view_(view), file_(std::move(file)) {
    GKeyFilePtr keys(g_key_file_new());
    if (g_key_file_load_from_file(keys.get(), file_.c_str(), G_KEY_FILE_NONE, nullptr)) {
        GError* raw = nullptr;
        const double level = g_key_file_get_double(keys.get(), group, key, &raw);
        // A missing or malformed level reads as 0, so the error, not the number, tells whether
        // there was one.
        GErrorPtr error(raw);
        if (!error) {
            if (auto restored = restored_zoom(level))
                webkit_web_view_set_zoom_level(view_, *restored);
        }
    }
    // Connected after the restore, so that setting the saved level does not write the file again.
    changed_ = SignalConnection(view_, "notify::zoom-level", &on_zoom_changed, this);
}

ZoomState::~ZoomState() = default;

void ZoomState::zoom_in() {
    webkit_web_view_set_zoom_level(view_, shell::zoom_in(webkit_web_view_get_zoom_level(view_)));
}

void ZoomState::zoom_out() {
    webkit_web_view_set_zoom_level(view_, shell::zoom_out(webkit_web_view_get_zoom_level(view_)));
}

void ZoomState::reset() {
    webkit_web_view_set_zoom_level(view_, default_zoom);
}

// g_key_file_save_to_file writes a new file and renames it over the old one.
void ZoomState::on_zoom_changed(WebKitWebView* view, GParamSpec*, gpointer self) {
    GKeyFilePtr keys(g_key_file_new());
    g_key_file_set_double(keys.get(), group, key, webkit_web_view_get_zoom_level(view));
    // A failed write is ignored: the zoom still holds in the open view.
    g_key_file_save_to_file(keys.get(), static_cast<ZoomState*>(self)->file_.c_str(), nullptr);
}

}  // namespace taviq::shell::gtk
