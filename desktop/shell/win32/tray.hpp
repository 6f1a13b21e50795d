#pragma once

#include <windows.h>

#include <memory>

#include "taviq/shell/tray.hpp"
#include "win32/handles.hpp"
#include "win32/tray_menu.hpp"

namespace taviq::shell::win32 {

// The icon in the notification area, with its popup menu. Its messages arrive at a hidden window
// of its own.
class TrayIcon {
public:
    static Result<std::unique_ptr<TrayIcon>> create(App& app, TrayOptions options);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

private:
    TrayIcon(App& app, TrayOptions options, std::unique_ptr<PopupMenu> menu);
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    bool add();
    // Adds the icon, or tries again later while the notification area refuses it.
    void add_or_retry();
    void report(const TrayEvent& event);
    void on_mouse(UINT mouse_message);
    void show_menu();

    App& app_;
    TrayOptions options_;
    std::unique_ptr<PopupMenu> menu_;
    IconHandle icon_;
    WindowHandle window_;
    UINT taskbar_created_ = 0;
    unsigned refusals_ = 0;
    bool pointer_inside_ = false;
};

}  // namespace taviq::shell::win32
