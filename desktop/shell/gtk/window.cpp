#include "gtk/window.hpp"

#include <optional>
#include <utility>

#include "gtk/accessible_name.hpp"
#include "gtk/activation.hpp"
#include "gtk/focus_ring.hpp"
#include "gtk/frame_gate/engine_facts.hpp"
#include "gtk/frame_gate/frame_rules.hpp"
#include "gtk/icons.hpp"
#include "taviq/shell/web_view_policy.hpp"

namespace taviq::shell::gtk {

namespace {

// The window a web view belongs to, kept on the view for the requests that come with only the view.
constexpr const char* window_key = "taviq-window";

}  // namespace

WebWindow::WebWindow(WindowOptions options, WindowServices services)
    : options_(std::move(options)), services_(std::move(services)), moves_(options_.on_navigation) {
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
    move_watcher_ = std::make_unique<MoveWatcher>(view, moves_);
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view),
                                                developer_tools == DeveloperTools::On);
    g_object_set_data(G_OBJECT(view), window_key, this);
    // The minimum inner size is the web view's size request: the window cannot get smaller.
    gtk_widget_set_size_request(GTK_WIDGET(view), static_cast<int>(options_.min_inner_size.width),
                                static_cast<int>(options_.min_inner_size.height));
    gtk_widget_set_vexpand(GTK_WIDGET(view), TRUE);
    downloads_ =
        std::make_unique<Downloads>(services_.network_session, view, *services_.notifications,
                                    [this](const std::string& address) { return moves_.starter_of(address); });
    zoom_ = std::make_unique<ZoomState>(view, services_.data_folder + "/zoom.ini");
    find_bar_ = std::make_unique<FindBar>(view);
    shortcuts_ = std::make_unique<Shortcuts>(window, view, *zoom_, *find_bar_);
    user_actions_ = std::make_unique<UserActions>(GTK_WIDGET(window));
    context_menu_ = std::make_unique<ContextMenu>(view, [this](const std::string& address) {
        new_window_requested(address.c_str(), Gesture::User, user_actions_->begin());
    });
    // A screen reader names the page after the window; WebKit exports nothing of its own for it.
    set_accessible_name(GTK_WIDGET(view), options_.title);
    gtk_window_set_child(window, focus_ring_new(find_bar_->widget(), GTK_WIDGET(view), downloads_->bar()));
    permissions_ =
        std::make_unique<PermissionPrompts>(window, view, options_.home_origin, *services_.permissions);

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

Result<> WebWindow::show() {
    gtk_widget_set_visible(GTK_WIDGET(window_.get()), TRUE);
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
    gtk_widget_grab_focus(GTK_WIDGET(view_.get()));
    return {};
}

// A script meant for the page would run in WebKit's error page in its place: the address that failed
// is loaded again instead, and the script is not run.
Result<> WebWindow::eval(std::string_view script) {
    if (recovery_->error_page_shown()) {
        recovery_->reload_failed_page();
        return {};
    }
    webkit_web_view_evaluate_javascript(view_.get(), script.data(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
    return {};
}

Result<> WebWindow::navigate(const url::Url& address) {
    recovery_->navigation_requested();
    load(address.href());
    return {};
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

// Each decision goes to the page's moves; a response may become a download there.
gboolean WebWindow::on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
    auto* window = static_cast<WebWindow*>(self);
    bool allowed = true;
    switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            auto facts = navigation_facts(webkit_navigation_policy_decision_get_navigation_action(
                                              WEBKIT_NAVIGATION_POLICY_DECISION(decision)),
                                          view, window->services_.own_load_token);
            facts.action = window->user_actions_->latest();
            allowed = window->moves_.navigation_action(facts);
            break;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            window->new_window_requested(webkit_navigation_policy_decision_get_navigation_action(
                WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
            allowed = false;  // the program never opens a second window
            break;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            const char* uri = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
            const bool download = Downloads::wanted(response);
            allowed = window->moves_.response(
                uri != nullptr ? uri : "",
                webkit_response_policy_decision_is_main_frame_main_resource(response), download);
            if (allowed && download) {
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

// The extension tells of each first request of the page's own that it let go.
gboolean WebWindow::on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
    if (g_strcmp0(webkit_user_message_get_name(message), frames::page_request_message) != 0)
        return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sb)")))
        return TRUE;
    const char* address = nullptr;
    gboolean by_another_origin = FALSE;
    g_variant_get(parameters, "(&sb)", &address, &by_another_origin);
    static_cast<WebWindow*>(self)->moves_.page_request(address, by_another_origin != FALSE);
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
                         gesture_of(action), user_actions_->latest());
}

void WebWindow::new_window_requested(const char* address, Gesture gesture, UserAction user_action) {
    if (options_.on_new_window)
        options_.on_new_window(
            {.target = address != nullptr ? address : "", .gesture = gesture, .action = user_action});
}

}  // namespace taviq::shell::gtk
