#include "gtk/window.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "gtk/accessible_name.hpp"
#include "gtk/activation.hpp"
#include "gtk/focus_ring.hpp"
#include "gtk/frame_gate/frame_rules.hpp"
#include "gtk/icons.hpp"
#include "taviq/shell/web_view_policy.hpp"
#include "taviq/url/origin.hpp"

namespace taviq::shell::gtk {

namespace {

// The window a web view belongs to, kept on the view for the requests that come with only the view.
constexpr const char* window_key = "taviq-window";

Gesture gesture_of(WebKitNavigationAction* action) {
    return webkit_navigation_action_is_user_gesture(action) ? Gesture::User : Gesture::None;
}

// Whether the document that asked for a load is of another origin than the window's page, as the
// request's Referer tells: the page itself is always on its own origin, so such a load is a frame's
// (or a frame's move of the page). Without a Referer nothing is known. A redirect is the server's
// answer to whoever asked first, and the view's address has already moved on to it.
Initiator initiator_of(WebKitNavigationAction* action, WebKitWebView* view) {
    if (webkit_navigation_action_is_redirect(action))
        return Initiator::Page;
    SoupMessageHeaders* headers =
        webkit_uri_request_get_http_headers(webkit_navigation_action_get_request(action));
    auto asker =
        url::parse_address(headers != nullptr ? soup_message_headers_get_one(headers, "Referer") : nullptr);
    auto page = url::parse_address(webkit_web_view_get_uri(view));
    return asker && page && !(url::origin_of(*asker) == url::origin_of(*page)) ? Initiator::FrameOfAnotherOrigin
                                                                               : Initiator::Page;
}

}  // namespace

WebWindow::WebWindow(WindowOptions options, WindowServices services)
    : options_(std::move(options)), services_(std::move(services)) {
    auto* window = GTK_WINDOW(gtk_application_window_new(services_.application));
    window_ = GObjectPtr<GtkWindow>(GTK_WINDOW(g_object_ref(window)));
    gtk_window_set_title(window, options_.title.c_str());
    gtk_window_set_default_size(window, static_cast<int>(options_.inner_size.width),
                                static_cast<int>(options_.inner_size.height));

    auto policies = adopt(webkit_website_policies_new_with_policies(
        "autoplay",
        autoplay == Autoplay::WithoutUserGesture ? WEBKIT_AUTOPLAY_ALLOW : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND,
        nullptr));
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "network-session",
                                              services_.network_session, "web-context", services_.web_context,
                                              "website-policies", policies.get(), nullptr));
    view_ = GObjectPtr<WebKitWebView>(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
    move_watcher_ = std::make_unique<MoveWatcher>(view);
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view),
                                                developer_tools == DeveloperTools::On);
    g_object_set_data(G_OBJECT(view), window_key, this);
    // The minimum inner size is the web view's size request: the window cannot get smaller.
    gtk_widget_set_size_request(GTK_WIDGET(view), static_cast<int>(options_.min_inner_size.width),
                                static_cast<int>(options_.min_inner_size.height));
    gtk_widget_set_vexpand(GTK_WIDGET(view), TRUE);
    downloads_ =
        std::make_unique<Downloads>(services_.network_session, view, *services_.notifications,
                                    [this](const std::string& address) { return starter_of(address); });
    zoom_ = std::make_unique<ZoomState>(view, services_.data_folder + "/zoom.ini");
    find_bar_ = std::make_unique<FindBar>(view);
    shortcuts_ = std::make_unique<Shortcuts>(window, view, *zoom_, *find_bar_);
    context_menu_ = std::make_unique<ContextMenu>(
        view, [this](const std::string& address) { new_window_requested(address.c_str(), Gesture::User); });
    // A screen reader names the page after the window; WebKit exports nothing of its own for it.
    set_accessible_name(GTK_WIDGET(view), options_.title);
    gtk_window_set_child(window, focus_ring_new(find_bar_->widget(), GTK_WIDGET(view), downloads_->bar()));
    permissions_ = std::make_unique<PermissionPrompts>(window, view, url::origin_of(options_.first_address),
                                                       *services_.permissions);

    realize_ = SignalConnection(window, "realize", &on_realize, this);
    close_request_ = SignalConnection(window, "close-request", &on_close_request, this);
    decide_policy_ = SignalConnection(view, "decide-policy", &on_decide_policy, this);
    create_ = SignalConnection(view, "create", &on_create, this);
    show_notification_ = SignalConnection(view, "show-notification", &on_show_notification, this);
    user_message_ = SignalConnection(view, "user-message-received", &on_user_message, this);
    recovery_ = std::make_unique<PageRecovery>(view, *services_.system);

    load(options_.first_address.href());
    if (options_.visibility == Visibility::Shown)
        gtk_window_present(window);
}

WebWindow::~WebWindow() {
    set_sleep_timer(std::nullopt);
    recovery_.reset();
    g_object_set_data(G_OBJECT(view_.get()), window_key, nullptr);
    realize_.disconnect();
    close_request_.disconnect();
    decide_policy_.disconnect();
    create_.disconnect();
    show_notification_.disconnect();
    user_message_.disconnect();
    services_.notifications->withdraw_page_notifications(view_.get());
    gtk_window_destroy(window_.get());
}

// The mark tells the web process extension, and the navigation action, that the program asked.
void WebWindow::load(const std::string& address) {
    auto request = adopt(webkit_uri_request_new(address.c_str()));
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request.get()))
        soup_message_headers_replace(headers, frames::own_load_header, services_.own_load_token.c_str());
    webkit_web_view_load_request(view_.get(), request.get());
}

WebWindow* WebWindow::of(WebKitWebView* view) {
    return static_cast<WebWindow*>(g_object_get_data(G_OBJECT(view), window_key));
}

// The extension held the page's move back before its request left: the program decides it now. The
// extension holds only a move off the origin the page is on, which the program hands to the browser
// or refuses, so the page stays. Nothing is loaded again: a load of the program's own would not be the
// page's move (it would lose its method, body, Referer and history kind).
void WebWindow::held_navigation(const std::string& address) {
    const auto found = asked_.find(address);
    const Asked asked = found != asked_.end() ? found->second : Asked{Gesture::None, Initiator::Page};
    if (found != asked_.end())
        asked_.erase(found);
    if (options_.on_navigation)
        (void)options_.on_navigation(
            {.target = address, .gesture = asked.gesture, .initiator = asked.initiator});
}

// A load the table lost for room is taken for the most suspect kind.
std::optional<DownloadStarter> WebWindow::starter_of(const std::string& address) const {
    if (const auto found = asked_.find(address); found != asked_.end())
        return DownloadStarter{found->second.gesture, found->second.initiator};
    if (forgot_)
        return DownloadStarter{Gesture::None, Initiator::FrameOfAnotherOrigin};
    return std::nullopt;
}

void WebWindow::remember(const std::string& address, Asked asked) {
    asked.order = ++asked_count_;
    asked_.insert_or_assign(address, asked);
    if (asked_.size() <= asked_limit)
        return;
    auto oldest = asked_.begin();
    for (auto one = asked_.begin(); one != asked_.end(); ++one)
        if (one->second.order < oldest->second.order)
            oldest = one;
    asked_.erase(oldest);
    forgot_ = true;
}

Result<> WebWindow::show() {
    gtk_widget_set_visible(GTK_WIDGET(window_.get()), TRUE);
    sleep_.shown();
    set_sleep_timer(std::nullopt);
    wake();
    recovery_->window_shown();
    return {};
}

Result<> WebWindow::hide() {
    // Without a tray host nothing could bring a hidden window back, so it is minimised instead.
    if (!services_.tray_host_present || !services_.tray_host_present()) {
        gtk_window_minimize(window_.get());
        return {};
    }
    gtk_widget_set_visible(GTK_WIDGET(window_.get()), FALSE);
    // GTK 4.8 on Wayland asks the compositor for the window's frame only while it realizes the
    // window: shown again as it is, the window would come back without one.
    if (display_kind(gtk_widget_get_display(GTK_WIDGET(window_.get()))) == DisplayKind::Wayland)
        gtk_widget_unrealize(GTK_WIDGET(window_.get()));
    return {};
}

Result<> WebWindow::unminimize() {
    gtk_window_unminimize(window_.get());
    return {};
}

// The keyboard goes to the page, so that typing works without a click first.
Result<> WebWindow::set_focus() {
    gtk_window_present(window_.get());
    sleep_.shown();
    set_sleep_timer(std::nullopt);
    wake();
    gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
    return {};
}

Result<> WebWindow::eval(std::string_view script) {
    // The page the script was meant for is gone with its process: the page is loaded anew instead.
    if (asleep_) {
        wake();
        return {};
    }
    if (!recovery_->script_may_run())
        return {};
    webkit_web_view_evaluate_javascript(view_.get(), script.data(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
    return {};
}

Result<> WebWindow::navigate(const url::Url& address) {
    asleep_ = false;  // the load starts a new web process
    recovery_->navigation_requested();
    load(address.href());
    return {};
}

Result<> WebWindow::sleep_when_hidden(std::chrono::seconds after) {
    if (state() != WindowState::Hidden)
        return {};
    set_sleep_timer(sleep_.hidden(services_.system->now(), after));
    return {};
}

WindowState WebWindow::state() const {
    if (!gtk_widget_get_visible(GTK_WIDGET(window_.get())))
        return WindowState::Hidden;
    GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window_.get()));
    const bool minimized = surface != nullptr && GDK_IS_TOPLEVEL(surface) &&
                           (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED);
    return minimized ? WindowState::Minimized : WindowState::Shown;
}

// WebKitGTK cannot suspend a page: ending its web process frees all it held.
gboolean WebWindow::on_sleep_timer(gpointer self) {
    auto* window = static_cast<WebWindow*>(self);
    window->sleep_timer_ = 0;
    const PageActivity activity{
        .playing_audio = webkit_web_view_is_playing_audio(window->view_.get()) != FALSE,
        .downloading = window->downloads_->running(),
        .prompt_open = window->permissions_->prompt_open(),
        .may_notify = window->permissions_->may_notify(),
    };
    const SleepStep step =
        window->sleep_.timer_fired(window->services_.system->now(), window->state(), activity);
    window->set_sleep_timer(step.wait);
    if (step.sleep) {
        window->asleep_ = true;
        webkit_web_view_terminate_web_process(window->view_.get());
    }
    return G_SOURCE_REMOVE;
}

// In whole seconds, which GLib may gather with other wake-ups of the process.
void WebWindow::set_sleep_timer(std::optional<std::chrono::nanoseconds> wait) {
    if (sleep_timer_ != 0) {
        g_source_remove(sleep_timer_);
        sleep_timer_ = 0;
    }
    if (!wait)
        return;
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(*wait).count();
    sleep_timer_ = g_timeout_add_seconds(static_cast<guint>(std::clamp<std::int64_t>(seconds, 0, G_MAXUINT)),
                                         &on_sleep_timer, this);
}

void WebWindow::wake() {
    if (std::exchange(asleep_, false))
        webkit_web_view_reload(view_.get());
}

// GTK sets its own icon while it realises the window; this handler runs after it.
void WebWindow::on_realize(GtkWidget* widget, gpointer self) {
    if (const Image* icon = static_cast<WebWindow*>(self)->options_.icon)
        set_window_icon(GTK_WINDOW(widget), *icon);
}

gboolean WebWindow::on_close_request(GtkWindow*, gpointer self) {
    auto* window = static_cast<WebWindow*>(self);
    return window->services_.on_close_request(*window) ? TRUE : FALSE;
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
    auto* window = static_cast<WebWindow*>(self);
    bool allowed = true;
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
            allowed = window->decide_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            break;
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            window->new_window_requested(webkit_navigation_policy_decision_get_navigation_action(
                WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
            allowed = false;  // the program never opens a second window
            break;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
            const std::string address = uri != nullptr ? uri : "";
            // Asked before the response's decision takes the load out of the table; a response of a
            // load the table does not know is counted as the page's own without a click.
            const auto starter =
                window->starter_of(address).value_or(DownloadStarter{Gesture::None, Initiator::Page});
            allowed = window->decide_main_response(response);
            if (allowed && Downloads::wanted(response)) {
                window->downloads_->expect(address, starter);
                webkit_policy_decision_download(decision);
                return TRUE;
            }
            break;
        }
    }
    if (allowed)
        webkit_policy_decision_use(decision);
    else
        webkit_policy_decision_ignore(decision);
    return TRUE;
}

// Links with a target come as new-window decisions; window.open comes straight as "create", which
// gets no web view back, so no window opens.
GtkWidget* WebWindow::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self) {
    static_cast<WebWindow*>(self)->new_window_requested(action);
    return nullptr;
}

// The extension tells of a move of the page that a document of another origin asked for, as the
// engine's fetch metadata show where the Referer did not.
gboolean WebWindow::on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
    if (g_strcmp0(webkit_user_message_get_name(message), frames::move_by_another_origin_message) != 0)
        return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING))
        return TRUE;
    auto* window = static_cast<WebWindow*>(self);
    const std::string address = g_variant_get_string(parameters, nullptr);
    const auto found = window->asked_.find(address);
    Asked asked = found != window->asked_.end() ? found->second : Asked{Gesture::None, Initiator::Page};
    asked.initiator = Initiator::FrameOfAnotherOrigin;
    asked.decided = false;
    window->remember(address, asked);
    return TRUE;
}

// Only pages the user allowed to notify get here: WebKit asks for the permission first.
gboolean WebWindow::on_show_notification(WebKitWebView* view, WebKitNotification* notification, gpointer self) {
    auto* window = static_cast<WebWindow*>(self);
    window->services_.notifications->show_page_notification(view, notification,
                                                            window->options_.on_notification_click);
    return TRUE;
}

void WebWindow::new_window_requested(WebKitNavigationAction* action) {
    new_window_requested(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)),
                         gesture_of(action));
}

void WebWindow::new_window_requested(const char* address, Gesture gesture) {
    if (options_.on_new_window)
        options_.on_new_window({.target = address != nullptr ? address : "", .gesture = gesture});
}

// WebKitGTK asks about frames' loads as it asks about the page's own and does not say which frame a
// load is for. A load the program asked for, a link or form that the page's document told of (see
// MoveWatcher), and any address that gets no network request, are decided at once: a refused one
// leaves the page and its requests in flight as they are (a move let through stops the document's
// loads, and a refused one let through would end in WebKit's error page in place of the page); so is
// a redirect whose request the engine marked as the page's document. The rest go ahead: the web
// process extension holds back the page's own request when it would take the page to another
// origin (see held_navigation), and the response of the page's main resource, which WebKit does
// mark, lets the program decide those that reach it.
bool WebWindow::decide_navigation_action(WebKitNavigationPolicyDecision* decision) {
    auto* action = webkit_navigation_policy_decision_get_navigation_action(decision);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = webkit_uri_request_get_uri(request);
    if (!options_.on_navigation)
        return true;
    auto target = url::parse_address(uri);
    if (!target) {
        // The program refuses an address it cannot read, whoever's load it is.
        return options_.on_navigation({.target = uri != nullptr ? uri : ""});
    }
    const Asked asked{.gesture = gesture_of(action), .initiator = initiator_of(action, view_.get())};
    SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request);
    auto header = [headers](const char* name) {
        return headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
    };
    const char* mark = header(frames::own_load_header);
    const auto type = webkit_navigation_action_get_navigation_type(action);
    frames::StartedBy started_by = frames::StartedBy::Page;
    if (mark != nullptr && services_.own_load_token == mark)
        started_by = frames::StartedBy::Program;
    else if ((type == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED || type == WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED) &&
             move_watcher_->told(uri))
        started_by = frames::StartedBy::PageDocument;
    const frames::ActionFacts facts{
        started_by, frames::address_kind(*target),
        webkit_navigation_action_is_redirect(action) ? frames::Step::Redirect : frames::Step::First,
        frames::destination(header("Sec-Fetch-Dest"))};
    if (frames::decision_moment(facts) == frames::Moment::Request) {
        remember(uri, asked);
        return true;
    }
    const bool allowed =
        options_.on_navigation({.target = uri, .gesture = asked.gesture, .initiator = asked.initiator});
    if (allowed)
        remember(uri, {.gesture = asked.gesture, .initiator = asked.initiator, .decided = true});
    return allowed;
}

bool WebWindow::decide_main_response(WebKitResponsePolicyDecision* decision) {
    if (!options_.on_navigation)
        return true;
    const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(decision));
    if (!webkit_response_policy_decision_is_main_frame_main_resource(decision)) {
        if (uri != nullptr)
            asked_.erase(uri);
        return true;
    }
    const auto found = uri != nullptr ? asked_.find(uri) : asked_.end();
    std::optional<Asked> asked;
    if (found != asked_.end())
        asked = found->second;
    else if (forgot_)
        asked = Asked{Gesture::None, Initiator::FrameOfAnotherOrigin};
    // A new page starts: loads still undecided belonged to frames of the old one.
    asked_.clear();
    forgot_ = false;
    if (!asked || asked->decided)
        return true;
    return options_.on_navigation(
        {.target = uri != nullptr ? uri : "", .gesture = asked->gesture, .initiator = asked->initiator});
}

}  // namespace taviq::shell::gtk
