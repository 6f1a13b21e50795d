/*
 * Maps each notice of the tray icon to a click event, a request for the menu, or nothing. Two
 * flags carry a button's release over to the notice that follows it, so that the shell's follow-up
 * to the same click is not reported twice; react() must therefore get the notices in the order
 * they arrive.
 */
#include "win32/tray_notices.hpp"

#include <shellapi.h>

#include <utility>

namespace taviq::shell::win32 {

namespace {

TrayEvent click(MouseButton button, ButtonState state) {
    return TrayEvent{TrayEvent::Kind::Click, button, state};
}

TrayEvent double_click(MouseButton button) {
    return TrayEvent{TrayEvent::Kind::DoubleClick, button};
}

}  // namespace

TrayReaction TrayNotices::react(UINT notice) {
    using Menu = TrayReaction::Menu;
    const Menu on_left = menu_on_left_click_ == MenuOnLeftClick::Yes ? Menu::AtCursor : Menu::None;
    // A choice made by keyboard has no pointer position to go by, so its menu opens at the anchor.
    const Menu on_left_key = menu_on_left_click_ == MenuOnLeftClick::Yes ? Menu::AtAnchor : Menu::None;
    // Both flags are taken and cleared up front, so a release counts only for the next notice the
    // switch names; the default case puts them back.
    const bool follows_left_release = std::exchange(left_released_, false);
    const bool follows_right_release = std::exchange(right_released_, false);
    switch (notice) {
        case WM_LBUTTONDOWN:
            return {click(MouseButton::Left, ButtonState::Pressed)};
        case WM_RBUTTONDOWN:
            return {click(MouseButton::Right, ButtonState::Pressed)};
        case WM_MBUTTONDOWN:
            return {click(MouseButton::Middle, ButtonState::Pressed)};
        case WM_LBUTTONUP:
            left_released_ = true;
            return {click(MouseButton::Left, ButtonState::Released), on_left};
        case WM_RBUTTONUP:
            right_released_ = true;
            return {click(MouseButton::Right, ButtonState::Released), Menu::AtCursor};
        case WM_MBUTTONUP:
            return {click(MouseButton::Middle, ButtonState::Released)};
        case WM_LBUTTONDBLCLK:
            return {double_click(MouseButton::Left)};
        case WM_RBUTTONDBLCLK:
            return {double_click(MouseButton::Right)};
        case WM_MBUTTONDBLCLK:
            return {double_click(MouseButton::Middle)};
        case NIN_SELECT:
            // WM_LBUTTONUP has already given this click and its menu. NIN_SELECT without it is
            // reported as a release of its own.
            if (follows_left_release)
                return {};
            return {click(MouseButton::Left, ButtonState::Released), on_left_key};
        case NIN_KEYSELECT:
            return {click(MouseButton::Left, ButtonState::Released), on_left_key};
        case WM_CONTEXTMENU:
            if (follows_right_release)
                return {};
            return {std::nullopt, Menu::AtAnchor};
        default:
            // The pointer's moves, and notices of balloons and pop-ups, which say nothing of a click;
            // a click's follow-up still counts after them.
            left_released_ = follows_left_release;
            right_released_ = follows_right_release;
            return {};
    }
}

}  // namespace taviq::shell::win32
