/*
 * Puts a script into the top document of a web view and turns the strings it posts back into calls
 * on PageMoves. The constructor sets up the channel and the script, on_message translates each
 * report, and the destructor closes the channel. The view's content manager and the PageMoves
 * object are only borrowed, so both must outlive the watcher.
 */
#include "gtk/frame_gate/move_watcher.hpp"

#include <memory>
#include <string>
#include <string_view>

// Made by glib-compile-resources from frame_gate/frame_gate.gresource.xml.
extern "C" GResource* taviq_frame_gate_get_resource();

namespace taviq::shell::gtk {

namespace {

constexpr const char* watch_world = "taviq-move-watcher";
constexpr const char* message_name = "taviqMoves";

struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

}  // namespace

MoveWatcher::MoveWatcher(WebKitWebView* view, PageMoves& moves)
    : content_(webkit_web_view_get_user_content_manager(view)), moves_(moves) {
    // The same name and world must be used here, in the script, in the signal's detail below and
    // when unregistering; otherwise messages go unheard.
    webkit_user_content_manager_register_script_message_handler(content_, message_name, watch_world);
    // Compiled into the program, so always there; a resource's data ends in a NUL byte.
    const std::unique_ptr<GBytes, GBytesUnref> source(
        g_resource_lookup_data(taviq_frame_gate_get_resource(), "/taviq/frame_gate/move_watcher.js",
                               G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
    WebKitUserScript* script = webkit_user_script_new_for_world(
        static_cast<const char*>(g_bytes_get_data(source.get(), nullptr)), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, watch_world, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    // The content manager keeps its own reference to the script, so this one is given back.
    webkit_user_script_unref(script);
    message_ = SignalConnection(content_, (std::string("script-message-received::") + message_name).c_str(),
                                &on_message, this);
}

MoveWatcher::~MoveWatcher() {
    // The handler holds a bare pointer to this object, so it goes before anything else is torn
    // down.
    message_.disconnect();
    webkit_user_content_manager_unregister_script_message_handler(content_, message_name, watch_world);
}

void MoveWatcher::on_message(WebKitUserContentManager*, JSCValue* value, gpointer self) {
    if (!jsc_value_is_string(value))
        return;
    GCharPtr text(jsc_value_to_string(value));
    PageMoves& moves = static_cast<MoveWatcher*>(self)->moves_;
    const std::string_view what = text.get();
    // A "script" click becomes Gesture::None, which PageMoves matches with an action of either
    // gesture, while "user" needs a user's action; other strings are ignored.
    if (what == "user")
        moves.click_reported(Gesture::User);
    else if (what == "script")
        moves.click_reported(Gesture::None);
    else if (what == "over")
        moves.click_over();
}

}  // namespace taviq::shell::gtk
