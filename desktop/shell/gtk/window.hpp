#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gtk/features/context_menu.hpp"
#include "gtk/features/downloads.hpp"
#include "gtk/features/find_bar.hpp"
#include "gtk/features/notifications.hpp"
#include "gtk/features/permissions.hpp"
#include "gtk/features/shortcuts.hpp"
#include "gtk/features/zoom.hpp"
#include "gtk/frame_gate/move_watcher.hpp"
#include "gtk/frame_gate/page_moves.hpp"
#include "gtk/gobject.hpp"
#include "gtk/page_recovery.hpp"
#include "gtk/user_actions.hpp"
#include "taviq/shell/window.hpp"

namespace taviq::shell::gtk {

class WebWindow;

// What a window needs of the application around it.
struct WindowServices {
    GtkApplication* application = nullptr;
    WebKitNetworkSession* network_session = nullptr;
    WebKitWebContext* web_context = nullptr;
    Notifications* notifications = nullptr;
    PermissionStore* permissions = nullptr;
    std::string data_folder;  // where the program keeps its state, such as the zoom level
    // Called on a close request; true when the window must stay.
    std::function<bool(WebWindow&)> on_close_request;
    // Whether a tray host shows the tray icon, so that a hidden window can be brought back.
    std::function<bool()> tray_host_present;
    // The mark of the program's own loads, shared with the web process extension.
    std::string own_load_token;
    // The clock that counts the page's recoveries.
    const System* system = nullptr;
};

// A GtkApplicationWindow filled by one WebKitWebView.
class WebWindow final : public Window {
public:
    WebWindow(WindowOptions options, WindowServices services);
    ~WebWindow() override;
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    std::string_view label() const override { return options_.label; }
    Result<> show() override;
    Result<> hide() override;
    Result<> unminimize() override;
    Result<> set_focus() override;
    Result<> eval(std::string_view script) override;
    Result<> navigate(const url::Url& address) override;

    // The window whose web view this is, or null.
    static WebWindow* of(WebKitWebView* view);
    // A move of the page off the home origin that the web process extension held back before its
    // request left.
    void held_navigation(const std::string& address) { moves_.held(address); }

private:
    static void on_realize(GtkWidget*, gpointer self);
    static gboolean on_close_request(GtkWindow*, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static gboolean on_show_notification(WebKitWebView* view, WebKitNotification* notification, gpointer self);
    static gboolean on_user_message(WebKitWebView*, WebKitUserMessage* message, gpointer self);
    void new_window_requested(WebKitNavigationAction* action);
    // The context menu's entry, which the user chose, comes with the address alone.
    void new_window_requested(const char* address, Gesture gesture, UserAction user_action);
    void load(const std::string& address);

    WindowOptions options_;
    WindowServices services_;
    GObjectPtr<GtkWindow> window_;
    GObjectPtr<WebKitWebView> view_;
    std::unique_ptr<Downloads> downloads_;
    std::unique_ptr<PermissionPrompts> permissions_;
    std::unique_ptr<ZoomState> zoom_;
    std::unique_ptr<FindBar> find_bar_;
    std::unique_ptr<Shortcuts> shortcuts_;
    std::unique_ptr<ContextMenu> context_menu_;
    PageMoves moves_;
    std::unique_ptr<MoveWatcher> move_watcher_;
    std::unique_ptr<UserActions> user_actions_;
    SignalConnection realize_;
    SignalConnection close_request_;
    SignalConnection decide_policy_;
    SignalConnection create_;
    SignalConnection show_notification_;
    SignalConnection user_message_;
    std::unique_ptr<PageRecovery> recovery_;
};

}  // namespace taviq::shell::gtk
