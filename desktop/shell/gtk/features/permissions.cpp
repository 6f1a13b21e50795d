/*
 * Answers WebKit when a page wants a permission or asks what state it is in. Both paths turn the
 * request into a kind and an origin and put them to decide_permission with the remembered answers,
 * so a query reports what a request would meet. Only an undecided request opens a dialog; the
 * user's answer is stored, then passed to WebKit, and the prompt is destroyed. The store is shared
 * by reference and must outlive the prompts. It keeps notification answers in a file and hands
 * them to WebKit when asked for the initial permissions.
 */
#include "gtk/features/permissions.hpp"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "gtk/accessible_name.hpp"
#include "taviq/url/url.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* notifications_group = "notifications";

// Sorts a request by its GObject type. A type not listed gives nothing, which
// on_permission_request turns into a denial, so a new kind has to be added here before it can be
// granted.
std::optional<PermissionKind> kind_of(WebKitPermissionRequest* request) {
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))
        return PermissionKind::Location;
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
        return PermissionKind::Notifications;
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        // Screen capture comes as a user media request too, so it is told apart before the devices
        // are looked at.
        if (webkit_user_media_permission_is_for_display_device(media))
            return PermissionKind::ScreenSharing;
        const bool audio = webkit_user_media_permission_is_for_audio_device(media);
        const bool video = webkit_user_media_permission_is_for_video_device(media);
        // A page that wants both gets one question with a kind of its own, so an answer for the
        // pair is stored apart from one for the camera alone.
        if (audio && video)
            return PermissionKind::CameraAndMicrophone;
        return video ? PermissionKind::Camera : PermissionKind::Microphone;
    }
    if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request))
        return PermissionKind::MediaDevices;
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request))
        return PermissionKind::PointerLock;
    if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request))
        return PermissionKind::ProtectedMedia;
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request))
        return PermissionKind::StorageAccess;
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request))
        return PermissionKind::Clipboard;
    return std::nullopt;
}

// The names of the Permissions API that WebKit asks about.
std::optional<PermissionKind> kind_of(std::string_view name) {
    if (name == "geolocation")
        return PermissionKind::Location;
    // Push shares the kind of notifications, and so the same remembered answer.
    if (name == "notifications" || name == "push")
        return PermissionKind::Notifications;
    if (name == "camera")
        return PermissionKind::Camera;
    if (name == "microphone")
        return PermissionKind::Microphone;
    if (name == "clipboard-read")
        return PermissionKind::Clipboard;
    // Other names are left to WebKit, unlike an unknown request, which is denied.
    return std::nullopt;
}

// Nothing when the address does not parse. Callers then use an opaque origin, skip the entry or
// report the permission as denied.
std::optional<url::Origin> origin_of(const char* address) {
    const auto parsed = url::parse_address(address);
    if (!parsed)
        return std::nullopt;
    return url::origin_of(*parsed);
}

}  // namespace

// Reads the saved notification answers back, but only those for the home origin. Other origins in
// the file are skipped, and since save writes from memory alone, they are gone after the next
// save.
PermissionStore::PermissionStore(WebKitWebContext* context, std::string file, const url::Origin& home)
    : file_(std::move(file)) {
    GKeyFilePtr keys(g_key_file_new());
    // Without a readable file, as on a first run, the store starts with no answers.
    if (g_key_file_load_from_file(keys.get(), file_.c_str(), G_KEY_FILE_NONE, nullptr)) {
        for (auto [key, answer] :
             {std::pair{"allowed", PermissionAnswer::Allow}, {"denied", PermissionAnswer::Deny}}) {
            const GStrvPtr origins(
                g_key_file_get_string_list(keys.get(), notifications_group, key, nullptr, nullptr));
            // The list is null when its key is absent, so that is checked before the entry it
            // points to.
            for (gchar** one = origins.get(); one != nullptr && *one != nullptr; ++one)
                if (auto origin = origin_of(*one); origin && *origin == home)
                    memory_.remember(*origin, PermissionKind::Notifications, answer);
        }
    }
    // Connected after loading, so the answers are there when WebKit asks for them.
    initialize_ = SignalConnection(context, "initialize-notification-permissions",
                                   &on_initialize_notification_permissions, this);
}

PermissionStore::~PermissionStore() = default;

// Answers of other kinds stay in memory and last only as long as the store does.
void PermissionStore::remember(const url::Origin& origin, PermissionKind kind, PermissionAnswer answer) {
    memory_.remember(origin, kind, answer);
    if (kind == PermissionKind::Notifications)
        save();
}

// Written to a new file that then replaces the old one, so that a crash leaves one or the other.
void PermissionStore::save() const {
    GKeyFilePtr keys(g_key_file_new());
    std::vector<std::string> allowed;
    std::vector<std::string> denied;
    // Splits the answers into the two lists that the constructor reads under the same keys;
    // anything but Allow is written as denied.
    for (const auto& [origin, answer] : memory_.answers(PermissionKind::Notifications))
        (answer == PermissionAnswer::Allow ? allowed : denied).push_back(origin);
    for (auto [key, origins] : {std::pair{"allowed", &allowed}, {"denied", &denied}}) {
        // Holds pointers into the strings of allowed or denied, which must stay unchanged until
        // the key file has copied them.
        std::vector<const char*> list;
        for (const auto& origin : *origins)
            list.push_back(origin.c_str());
        g_key_file_set_string_list(keys.get(), notifications_group, key, list.data(), list.size());
    }
    g_key_file_save_to_file(keys.get(), file_.c_str(), nullptr);
}

// WebKit wants the known answers up front, as two lists of origins. The lists and the origins in
// them remain ours after the call and are freed here.
void PermissionStore::on_initialize_notification_permissions(WebKitWebContext* context, gpointer self) {
    auto* store = static_cast<PermissionStore*>(self);
    GList* allowed = nullptr;
    GList* denied = nullptr;
    for (const auto& [origin, answer] : store->memory_.answers(PermissionKind::Notifications)) {
        WebKitSecurityOrigin* security_origin = webkit_security_origin_new_for_uri(origin.c_str());
        if (answer == PermissionAnswer::Allow)
            allowed = g_list_prepend(allowed, security_origin);
        else
            denied = g_list_prepend(denied, security_origin);
    }
    webkit_web_context_initialize_notification_permissions(context, allowed, denied);
    g_list_free_full(allowed, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
    g_list_free_full(denied, reinterpret_cast<GDestroyNotify>(webkit_security_origin_unref));
}

// One open question. It holds a reference to the request, because the answer comes long after the
// signal handler has returned. It owns its dialog and is itself owned by prompts_.
struct PermissionPrompts::Prompt {
    Prompt(PermissionPrompts& prompts, WebKitPermissionRequest* asked, url::Origin origin, PermissionKind what,
           GtkWidget* window)
        : owner(prompts),
          request(WEBKIT_PERMISSION_REQUEST(g_object_ref(asked))),
          asker(std::move(origin)),
          kind(what),
          dialog(window) {}

    PermissionPrompts& owner;
    GObjectPtr<WebKitPermissionRequest> request;
    url::Origin asker;
    PermissionKind kind;
    GtkWidget* dialog;  // destroyed with the prompt
    SignalConnection response;

    ~Prompt() {
        // Disconnected before the dialog goes, so that no response can arrive with a pointer to a
        // prompt being destroyed.
        response.disconnect();
        gtk_window_destroy(GTK_WINDOW(dialog));
    }
};

PermissionPrompts::PermissionPrompts(GtkWindow* window, WebKitWebView* view, url::Origin home,
                                     PermissionStore& store)
    : window_(window), view_(view), home_(std::move(home)), store_(store) {
    permission_request_ = SignalConnection(view, "permission-request", &on_permission_request, this);
    query_permission_state_ =
        SignalConnection(view, "query-permission-state", &on_query_permission_state, this);
}

// A request still waiting is denied when the last reference to it goes.
PermissionPrompts::~PermissionPrompts() {
    // No new request may come in and add a prompt while the list is being cleared.
    permission_request_.disconnect();
    query_permission_state_.disconnect();
    prompts_.clear();
}

// WebKit does not say which frame asks; frames of other origins are stopped by WebKit itself (their
// permissions policy allows no powerful feature by default), so a request is the page's own.
url::Origin PermissionPrompts::page_origin() const {
    auto origin = origin_of(webkit_web_view_get_uri(view_));
    // An opaque origin equals no other, so a page without a usable address cannot pass for the
    // home origin.
    return origin ? *std::move(origin) : url::Origin::opaque();
}

// Settles the request at once or leaves it to a dialog. It returns TRUE either way, which tells
// WebKit that the request is taken care of; in the dialog's case the reference held by the prompt
// keeps it open until on_response.
gboolean PermissionPrompts::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                                  gpointer self) {
    auto* prompts = static_cast<PermissionPrompts*>(self);
    const auto kind = kind_of(request);
    if (!kind) {
        webkit_permission_request_deny(request);
        return TRUE;
    }
    url::Origin asker = prompts->page_origin();
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) {
        // Asked by a site embedded in the page, which the request names.
        const char* domain = webkit_website_data_access_permission_request_get_requesting_domain(
            WEBKIT_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request));
        auto embedded = origin_of((std::string("https://") + (domain != nullptr ? domain : "")).c_str());
        asker = embedded ? *std::move(embedded) : url::Origin::opaque();
    }
    switch (decide_permission(asker, prompts->home_, *kind, prompts->store_.memory())) {
        case PermissionStep::Allow:
            webkit_permission_request_allow(request);
            return TRUE;
        case PermissionStep::Deny:
            webkit_permission_request_deny(request);
            return TRUE;
        case PermissionStep::Ask:
            break;
    }
    const std::string question = permission_question(asker, *kind);
    // The question is passed as an argument to "%s", so a percent sign in it is shown and not read
    // as a format. The dialog is modal but does not block: this handler returns while it is open.
    GtkWidget* dialog = gtk_message_dialog_new(prompts->window_, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_NONE, "%s", question.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), "Permission");
    // The underscore makes the next letter the Alt key, so "_Deny" answers to Alt+D. Label and
    // shortcut have to change together.
    for (auto [text, name, shortcut, response] :
         {std::tuple{"_Deny", "Deny", "Alt+D", GTK_RESPONSE_REJECT},
          std::tuple{"_Allow", "Allow", "Alt+A", GTK_RESPONSE_ACCEPT}}) {
        GtkWidget* button = gtk_dialog_add_button(GTK_DIALOG(dialog), text, response);
        // Read as its label, with the mnemonic told as the key it is.
        set_accessible_name(button, name);
        // The -1 ends the list of properties.
        gtk_accessible_update_property(GTK_ACCESSIBLE(button), GTK_ACCESSIBLE_PROPERTY_KEY_SHORTCUTS, shortcut,
                                       -1);
    }
    // Enter pressed without choosing a button refuses.
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_REJECT);
    // The prompt exists before its signal is connected, since its address is the handler's data.
    // Moving the unique_ptr into the list leaves that address as it is. The asker is moved only
    // now, after the question was made from it.
    auto prompt = std::make_unique<Prompt>(*prompts, request, std::move(asker), *kind, dialog);
    prompt->response = SignalConnection(dialog, "response", &on_response, prompt.get());
    prompts->prompts_.push_back(std::move(prompt));
    gtk_window_present(GTK_WINDOW(dialog));
    return TRUE;
}

// Closing the prompt without an answer denies this request and remembers nothing.
void PermissionPrompts::on_response(GtkDialog*, int response, gpointer data) {
    auto* prompt = static_cast<Prompt*>(data);
    auto& owner = prompt->owner;
    if (response == GTK_RESPONSE_ACCEPT || response == GTK_RESPONSE_REJECT) {
        const auto answer = response == GTK_RESPONSE_ACCEPT ? PermissionAnswer::Allow : PermissionAnswer::Deny;
        owner.store_.remember(prompt->asker, prompt->kind, answer);
    }
    if (response == GTK_RESPONSE_ACCEPT)
        webkit_permission_request_allow(prompt->request.get());
    else
        webkit_permission_request_deny(prompt->request.get());
    // Has to come last: it destroys the prompt, its dialog and the connection this handler was
    // called through, so prompt must not be used afterwards.
    owner.prompts_.remove_if([prompt](const auto& one) { return one.get() == prompt; });
}

// Tells a page the state of a permission without asking the user: an undecided one is reported as
// a prompt to come, and no dialog opens.
gboolean PermissionPrompts::on_query_permission_state(WebKitWebView*, WebKitPermissionStateQuery* query,
                                                      gpointer self) {
    auto* prompts = static_cast<PermissionPrompts*>(self);
    const auto kind = kind_of(webkit_permission_state_query_get_name(query));
    if (!kind)
        return FALSE;  // WebKit's own answer
    // The query names its own origin, so that is used here and not the address of the page.
    GCharPtr text(webkit_security_origin_to_string(webkit_permission_state_query_get_security_origin(query)));
    auto asker = origin_of(text.get());
    // The starting value also serves an origin that cannot be parsed, which is reported as denied.
    WebKitPermissionState state = WEBKIT_PERMISSION_STATE_DENIED;
    if (asker) {
        switch (decide_permission(*asker, prompts->home_, *kind, prompts->store_.memory())) {
            case PermissionStep::Allow:
                state = WEBKIT_PERMISSION_STATE_GRANTED;
                break;
            case PermissionStep::Deny:
                state = WEBKIT_PERMISSION_STATE_DENIED;
                break;
            case PermissionStep::Ask:
                state = WEBKIT_PERMISSION_STATE_PROMPT;
                break;
        }
    }
    webkit_permission_state_query_finish(query, state);
    return TRUE;
}

}  // namespace taviq::shell::gtk
