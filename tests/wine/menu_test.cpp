// Popup menus and their entries, on real menu handles.

#include <windows.h>

#include <gtest/gtest.h>

#include "menu.hpp"

namespace taviq::shell::win32 {
namespace {

// Builds popup menus from entries and reads the resulting HMENU back through Win32 calls. Check
// marks are changed through the CheckEntry the test still holds, which exercises the link between
// an entry and its live menu. The menus are never shown, so no window or message loop is needed.
std::shared_ptr<PlainEntry> item(std::string id, std::wstring text) {
    return std::make_shared<PlainEntry>(
        MenuEntry{MenuEntry::Kind::Item, std::move(id), std::move(text), true, false, next_menu_command()});
}

std::shared_ptr<PlainEntry> separator() {
    MenuEntry entry;
    entry.kind = MenuEntry::Kind::Separator;
    return std::make_shared<PlainEntry>(std::move(entry));
}

// The buffer holds 63 characters plus the terminator, so longer text comes back cut.
std::wstring text_at(HMENU menu, UINT position) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

TEST(PopupMenu, HoldsItsEntriesInOrderAndFollowsTheCheckMark) {
    auto boot = std::make_shared<CheckEntry>(
        MenuEntry{MenuEntry::Kind::Check, "boot", L"Start with Windows", true, true, next_menu_command()});
    const auto room = item("room", L"Rock & roll");
    auto menu = PopupMenu::create({room, separator(), boot, item("quit", L"Quit")});
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(menu);
    const HMENU handle = (*menu)->handle();
    ASSERT_EQ(GetMenuItemCount(handle), 4);
    EXPECT_EQ(text_at(handle, 0), L"Rock && roll");  // "&&" shows one "&" rather than a mnemonic
    EXPECT_TRUE(GetMenuState(handle, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(handle, 2, MF_BYPOSITION) & MF_CHECKED);

    EXPECT_EQ((*menu)->id_of(room->entry().command), "room");
    EXPECT_EQ((*menu)->id_of(boot->entry().command), "boot");
    EXPECT_EQ((*menu)->id_of(0), std::nullopt);  // separators deliver nothing

    // The handle is not fetched again: the change must reach the existing menu.
    ASSERT_TRUE(boot->set_checked(false));
    EXPECT_FALSE(GetMenuState(handle, 2, MF_BYPOSITION) & MF_CHECKED);
    ASSERT_TRUE(boot->set_checked(true));
    EXPECT_TRUE(GetMenuState(handle, 2, MF_BYPOSITION) & MF_CHECKED);

    // The program keeps its item after the menu is gone; setting the mark then touches no menu.
    menu->reset();
    EXPECT_TRUE(boot->set_checked(false));
    // The raw handle was copied before the reset, so it can still be queried.
    EXPECT_FALSE(IsMenu(handle));
}

TEST(PopupMenu, RefusesEntriesMadeElsewhere) {
    struct Foreign final : MenuItem {};
    // The first entry is valid, so one foreign entry is enough to refuse the whole menu.
    EXPECT_FALSE(PopupMenu::create({item("room", L"Open the room"), std::make_shared<Foreign>()}));
    EXPECT_FALSE(PopupMenu::create({nullptr}));
}

}  // namespace
}  // namespace taviq::shell::win32
