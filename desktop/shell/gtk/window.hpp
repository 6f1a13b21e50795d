#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gtk/features/context_menu.hpp"
#include "gtk/features/downloads.hpp"
#include "gtk/features/find_bar.hpp"
#include "gtk/features/notifications.hpp"
#include "gtk/features/permissions.hpp"
#include "gtk/features/shortcuts.hpp"
#include "gtk/features/zoom.hpp"
#include "gtk/frame_gate/move_watcher.hpp"
#include "gtk/gobject.hpp"
#include "gtk/page_recovery.hpp"
#include "taviq/shell/page_sleep.hpp"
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
    Result<> sleep_when_hidden(std::chrono::seconds after) override;

    // The window whose web view this is, or null.
    static WebWindow* of(WebKitWebView* view);
    // A move of the page to another origin that the web process extension held back before its
    // request left.
    void held_navigation(const std::string& address);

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
    void new_window_requested(const char* address, Gesture gesture);
    bool decide_navigation_action(WebKitNavigationPolicyDecision* decision);
    bool decide_main_response(WebKitResponsePolicyDecision* decision);
    std::optional<DownloadStarter> starter_of(const std::string& address) const;
    void load(const std::string& address);
    static gboolean on_sleep_timer(gpointer self);
    void set_sleep_timer(std::optional<std::chrono::nanoseconds> wait);
    WindowState state() const;
    // A page whose web process was ended for its sleep is loaded again, in a new one.
    void wake();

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
    std::unique_ptr<MoveWatcher> move_watcher_;
    // The page's loads and those that may be a frame's, by address, with what their navigation action
    // told, until their response shows whose they are; those not yet decided are decided then. The
    // table is replaced with the page and holds at most so many: past that the oldest go, and a
    // response of the page's that finds no entry is taken for a gesture-less frame's of another origin.
    struct Asked {
        Gesture gesture;
        Initiator initiator;
        bool decided = false;
        unsigned long long order = 0;
    };
    static constexpr std::size_t asked_limit = 256;
    void remember(const std::string& address, Asked asked);
    std::unordered_map<std::string, Asked> asked_;
    unsigned long long asked_count_ = 0;
    bool forgot_ = false;  // entries went for room since the page was replaced
    SignalConnection realize_;
    SignalConnection close_request_;
    SignalConnection decide_policy_;
    SignalConnection create_;
    SignalConnection show_notification_;
    SignalConnection user_message_;
    std::unique_ptr<PageRecovery> recovery_;
    PageSleep sleep_;
    guint sleep_timer_ = 0;
    bool asleep_ = false;
};

}  // namespace taviq::shell::gtk
