// The tray icon's notices, as the events and menus they ask for.

#include <windows.h>

#include <shellapi.h>
#include <gtest/gtest.h>

#include <vector>

#include "win32/tray_notices.hpp"

namespace taviq::shell::win32 {
namespace {

using Menu = TrayReaction::Menu;

// The menu defaults to none, so a case names one just where the reaction must also open a menu.
TrayReaction click(MouseButton button, ButtonState state, Menu menu = Menu::None) {
    return {TrayEvent{TrayEvent::Kind::Click, button, state}, menu};
}

const TrayReaction left_press = click(MouseButton::Left, ButtonState::Pressed);
const TrayReaction left_release = click(MouseButton::Left, ButtonState::Released);
const TrayReaction right_press = click(MouseButton::Right, ButtonState::Pressed);
// The menu is expected with the release itself, at the pointer, so the WM_CONTEXTMENU that belongs
// to this release must add nothing.
const TrayReaction right_release = click(MouseButton::Right, ButtonState::Released, Menu::AtCursor);
const TrayReaction nothing{};
// No event, just a menu: the answer to a WM_CONTEXTMENU that no right release accounts for.
const TrayReaction menu_at_anchor{std::nullopt, Menu::AtAnchor};

// At version 4 one click arrives twice, as WM_LBUTTONUP then NIN_SELECT, or as WM_RBUTTONUP then
// WM_CONTEXTMENU. The second notice must be swallowed when it belongs to the first and answered
// when it stands alone. A pointer move between the two does not part them, but another button's
// press does: after WM_RBUTTONUP and WM_LBUTTONDOWN, WM_CONTEXTMENU counts as the menu key.
// NIN_KEYSELECT is not paired with a button, so it gives a left release even straight after one.
TEST(TrayNotices, AClickIsReportedOnceAndTheKeyboardActsAtTheIcon) {
    struct Case {
        const char* name;
        std::vector<UINT> notices;
        std::vector<TrayReaction> reactions;
    };
    const Case cases[] = {
        {"a left click at version 4",
         {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT},
         {left_press, left_release, nothing}},
        {"a left click at version 0", {WM_LBUTTONDOWN, WM_LBUTTONUP}, {left_press, left_release}},
        {"a pointer move before the area's notice",
         {WM_LBUTTONUP, WM_MOUSEMOVE, NIN_SELECT},
         {left_release, nothing, nothing}},
        {"a double click",
         {WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT, WM_LBUTTONDBLCLK, WM_LBUTTONUP, NIN_SELECT},
         {left_press,
          left_release,
          nothing,
          {TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Left}},
          left_release,
          nothing}},
        {"a selection without its button's messages", {NIN_SELECT}, {left_release}},
        {"Enter or Space, twice", {NIN_KEYSELECT, NIN_KEYSELECT}, {left_release, left_release}},
        {"a keyboard choice after a left release", {WM_LBUTTONUP, NIN_KEYSELECT}, {left_release, left_release}},
        {"a right click at version 4",
         {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU},
         {right_press, right_release, nothing}},
        {"a right click at version 0", {WM_RBUTTONDOWN, WM_RBUTTONUP}, {right_press, right_release}},
        {"a pointer move before the menu's notice",
         {WM_RBUTTONUP, WM_MOUSEMOVE, WM_CONTEXTMENU},
         {right_release, nothing, nothing}},
        {"the menu key", {WM_CONTEXTMENU}, {menu_at_anchor}},
        {"the menu key after a right click whose notice never came",
         {WM_RBUTTONUP, WM_LBUTTONDOWN, WM_CONTEXTMENU},
         {right_release, left_press, menu_at_anchor}},
        {"a selection after a right click",
         {WM_RBUTTONUP, WM_CONTEXTMENU, NIN_SELECT},
         {right_release, nothing, left_release}},
        {"the middle button",
         {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
         {click(MouseButton::Middle, ButtonState::Pressed),
          click(MouseButton::Middle, ButtonState::Released),
          {TrayEvent{TrayEvent::Kind::DoubleClick, MouseButton::Middle}}}},
        {"balloons and pop-ups", {NIN_BALLOONSHOW, NIN_POPUPOPEN, NIN_POPUPCLOSE}, {nothing, nothing, nothing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh object, since the answer to a notice depends on those before it:
        // a release left over from one case could swallow the next one's first notice.
        TrayNotices notices(MenuOnLeftClick::No);
        std::vector<TrayReaction> reactions;
        for (const UINT notice : c.notices)
            reactions.push_back(notices.react(notice));
        EXPECT_EQ(reactions, c.reactions);
    }
}

// With the option on, the left release carries the menu, so the NIN_SELECT after it must not open
// a second one. All three notices go to the same object because NIN_SELECT is judged by the
// release before it.
TEST(TrayNotices, AMenuOnTheLeftClickOpensAtThePointerOrForTheKeyboardAtTheIcon) {
    TrayNotices notices(MenuOnLeftClick::Yes);
    EXPECT_EQ(notices.react(WM_LBUTTONUP), click(MouseButton::Left, ButtonState::Released, Menu::AtCursor));
    EXPECT_EQ(notices.react(NIN_SELECT), nothing);
    EXPECT_EQ(notices.react(NIN_KEYSELECT), click(MouseButton::Left, ButtonState::Released, Menu::AtAnchor));
}

}  // namespace
}  // namespace taviq::shell::win32
