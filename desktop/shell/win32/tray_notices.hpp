#pragma once

#include <windows.h>

#include <optional>

#include "taviq/shell/tray.hpp"

namespace taviq::shell::win32 {

// What one notice of the tray icon asks of the tray: an event for the program, and whether its menu
// opens, at the pointer or at the anchor point the notice carries.
struct TrayReaction {
    enum class Menu { None, AtCursor, AtAnchor };
    std::optional<TrayEvent> event;
    Menu menu = Menu::None;

    bool operator==(const TrayReaction&) const = default;
};

// The icon's notices at NOTIFYICON_VERSION_4 (the message in the low word of lParam), which also
// reads the plain mouse messages of an icon left at version 0. A click still comes as its mouse
// messages; at version 4 the area follows a left release with NIN_SELECT and a right release with
// WM_CONTEXTMENU, which are that same click and do nothing more. Enter or Space on the icon chosen
// by keyboard (NIN_KEYSELECT) is its left click, and the menu key or Shift+F10 (WM_CONTEXTMENU
// alone) opens the menu at the icon.
class TrayNotices {
public:
    explicit TrayNotices(MenuOnLeftClick menu_on_left_click) : menu_on_left_click_(menu_on_left_click) {}

    TrayReaction react(UINT notice);

private:
    MenuOnLeftClick menu_on_left_click_;
    bool left_released_ = false;   // a NIN_SELECT now is the same click's
    bool right_released_ = false;  // a WM_CONTEXTMENU now is the same click's
};

}  // namespace taviq::shell::win32
