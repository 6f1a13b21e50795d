#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <memory>
#include <optional>

#include "taviq/shell/tray.hpp"
#include "win32/handles.hpp"
#include "win32/tray_balloon.hpp"
#include "win32/tray_menu.hpp"
#include "win32/tray_notices.hpp"

namespace taviq::shell::win32 {

// What the tray asks of the system, apart so that a test can stand in for the notification area
// and the display scale.
struct TraySystem {
    std::function<BOOL(DWORD, NOTIFYICONDATAW*)> notify = Shell_NotifyIconW;
    std::function<BOOL(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT)> allow_message = ChangeWindowMessageFilterEx;
    std::function<UINT(HWND)> dpi_of = GetDpiForWindow;
};

// A notification from the tray icon.
struct TrayBalloon {
    BalloonText text;
    bool silent = false;
};

// The icon in the notification area, with its popup menu. Its messages arrive at a hidden window
// of its own.
class TrayIcon {
    // Made only by create(), which finishes what a constructor could not report failing at.
    struct Made {
        explicit Made() = default;
    };

public:
    static Result<std::unique_ptr<TrayIcon>> create(App& app, TrayOptions options, TraySystem system = {});
    TrayIcon(Made, App& app, TrayOptions options, std::unique_ptr<PopupMenu> menu, TraySystem system);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Shows a notification from the icon, with the program's icon, in place of the one it shows;
    // the icon itself, its tooltip and its menu stay as they are. Nothing when the area refused it.
    std::optional<BalloonId> show_balloon(const TrayBalloon& balloon, BalloonReports reports);
    // Takes the notification back, if it is still the one shown.
    void withdraw_balloon(BalloonId id);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    // The image at the notification area's small-icon size for this scale.
    Result<> make_icon(UINT dpi);
    bool add();
    // Adds the icon, or tries again later while the notification area refuses it.
    void add_or_retry();
    void report(const TrayEvent& event);
    void on_notice(UINT notice, POINT anchor);
    void show_menu(POINT at);
    void on_balloon_notice(UINT notice);
    // The notification shown ends: its reports go, `closed` last.
    void balloon_ended(bool clicked);

    App& app_;
    TrayOptions options_;
    std::unique_ptr<PopupMenu> menu_;
    TraySystem system_;
    TrayNotices notices_;
    IconHandle icon_;
    IconHandle balloon_icon_;  // the program's icon at the size of a notification's
    struct Balloon {
        BalloonId id;
        BalloonReports reports;
        bool shown = false;
    };
    std::optional<Balloon> balloon_;
    BalloonId balloons_ = 0;
    WindowHandle window_;
    UINT taskbar_created_ = 0;
    unsigned refusals_ = 0;
    bool pointer_inside_ = false;
    bool menu_open_ = false;
};

}  // namespace taviq::shell::win32
