#pragma once

// The main window's web view on Windows, on the installed WebView2 runtime.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "taviq/shell/builder.hpp"
#include "taviq/shell/result.hpp"
#include "taviq/shell/system.hpp"
#include "taviq/shell/window.hpp"
#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"
#include "win32/tray_balloon.hpp"

namespace taviq::shell::win32 {

struct WebViewSettings {
    std::wstring user_data_folder;  // empty: the runtime's own default location
    std::wstring browser_arguments;
    AssetLookup assets;                               // served under the program's local origin
    url::Origin home_origin = url::Origin::opaque();  // whose notifications the window shows
};

// A notification of the page, as the page gave it.
struct PageNotice {
    std::wstring title;
    std::wstring body;
    bool silent = false;
};

struct WebViewHooks {
    NavigationHook on_navigation;
    NewWindowHook on_new_window;
    // The view could not be made after `create` had returned: at once, or after a busy profile
    // folder was tried again for a while; called once, from the runtime's callback or the wait
    // before the next attempt.
    std::function<void(Error)> on_creation_failed;
    // Shows a notification of the home origin's page as the program's own (nothing when it cannot),
    // and takes it back; the user's click on it goes to `on_notification_click`.
    std::function<std::optional<BalloonId>(const PageNotice&, BalloonReports)> show_notice;
    std::function<void(BalloonId)> withdraw_notice;
    NotificationClickHook on_notification_click;
};

class WebView {
public:
    // Finds the runtime now; when there is none, shows the runtime-missing dialog, waits for the user
    // and fails. Otherwise starts the asynchronous creation inside `parent` and returns at once: the
    // first navigation goes to `first_address` once the view exists, with both hooks attached before it.
    // The page's recovery is timed by the system's clock.
    static Result<std::unique_ptr<WebView>> create(HWND parent, const System& system,
                                                   const url::Url& first_address, WebViewHooks hooks,
                                                   WebViewSettings settings);
    virtual ~WebView() = default;

    // Fits the view to the parent's client area (called on WM_SIZE).
    virtual void resize(const RECT& client) = 0;
    // Both are queued until the view exists.
    virtual Result<> eval(std::string_view script) = 0;
    virtual Result<> navigate(const url::Url& address) = 0;
    // Hands the keyboard focus to the page (called on the parent's WM_SETFOCUS); once the view
    // exists, if it does not yet.
    virtual void focus() = 0;
    // The user brought the window back: a lost page that the crash budget left alone comes back.
    virtual void shown() = 0;
    // Whether the page can be seen: the runtime gets no window messages when its top window is
    // hidden, minimised or restored, and a page it takes for hidden is throttled; out of sight, it
    // may also keep less of the page in memory, where it can. The page goes on running either way.
    // Kept until the view exists.
    virtual void set_visible(bool visible) = 0;
    // The parent window moved on the screen (WM_MOVE, WM_MOVING): the runtime places what it shows
    // in windows of its own (a select's list, a date picker, the input method's window) and tells
    // assistive tools where the page is.
    virtual void parent_moved() = 0;
};

}  // namespace taviq::shell::win32
