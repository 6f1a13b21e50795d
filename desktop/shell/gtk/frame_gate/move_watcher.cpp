#include "gtk/frame_gate/move_watcher.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* watch_world = "taviq-move-watcher";
constexpr const char* message_name = "taviqMoves";

// Runs in the top document only, in its own world, before the page's scripts, so that its listeners
// come first among the window's own; what a handler of the page's cancelled is not told. A link or
// form that names another frame, a new window or a download is not the page's move.
constexpr const char* watcher_script = R"js(
(() => {
  const tell = (address) => window.webkit.messageHandlers.taviqMoves.postMessage(address);
  const movesPage = (target) => {
    const base = document.querySelector("base[target]");
    const name = (target || (base ? base.getAttribute("target") : "") || "").toLowerCase();
    return name === "" || name === "_self" || name === "_top" || name === "_parent";
  };
  addEventListener("click", (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.ctrlKey || event.shiftKey || event.metaKey ||
        event.altKey)
      return;
    const link = event.composedPath().find((node) =>
      (node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement) && node.hasAttribute("href"));
    if (link && !link.hasAttribute("download") && movesPage(link.getAttribute("target")))
      tell(link.href);
  });
  addEventListener("submit", (event) => {
    const form = event.target;
    const submitter = event.submitter;
    const attribute = (name, fallback) =>
      submitter && submitter.hasAttribute("form" + name) ? submitter.getAttribute("form" + name) : fallback;
    if (event.defaultPrevented || !(form instanceof HTMLFormElement) ||
        !movesPage(attribute("target", form.getAttribute("target"))))
      return;
    const method = attribute("method", form.method).toLowerCase();
    if (method === "dialog")
      return;
    const action = new URL(submitter && submitter.hasAttribute("formaction") ? submitter.formAction : form.action);
    if (method === "get")
      action.search = new URLSearchParams(new FormData(form, submitter)).toString();
    tell(action.href);
  });
})();
)js";

}  // namespace

MoveWatcher::MoveWatcher(WebKitWebView* view) : content_(webkit_web_view_get_user_content_manager(view)) {
    webkit_user_content_manager_register_script_message_handler(content_, message_name, watch_world);
    WebKitUserScript* script = webkit_user_script_new_for_world(
        watcher_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        watch_world, nullptr, nullptr);
    webkit_user_content_manager_add_script(content_, script);
    webkit_user_script_unref(script);
    message_ = SignalConnection(content_, (std::string("script-message-received::") + message_name).c_str(),
                                &on_message, this);
}

MoveWatcher::~MoveWatcher() {
    message_.disconnect();
    webkit_user_content_manager_unregister_script_message_handler(content_, message_name, watch_world);
}

bool MoveWatcher::told(const char* address) {
    if (address == nullptr || !told_ || *told_ != address)
        return false;
    told_.reset();
    return true;
}

void MoveWatcher::on_message(WebKitUserContentManager*, JSCValue* value, gpointer self) {
    if (!jsc_value_is_string(value))
        return;
    GCharPtr address(jsc_value_to_string(value));
    static_cast<MoveWatcher*>(self)->told_ = address.get();
}

}  // namespace taviq::shell::gtk
