// Popup menus and their entries, on real menu handles.

#include <windows.h>

#include <gtest/gtest.h>

#include "win32/tray_menu.hpp"

namespace taviq::shell::win32 {
namespace {

std::shared_ptr<MenuEntry> item(std::string id, std::string text) {
    return std::make_shared<MenuEntry>(MenuEntry::Kind::Item, std::move(id), std::move(text), Enabled::Yes,
                                       Checked::No);
}

std::shared_ptr<MenuEntry> separator() {
    return std::make_shared<MenuEntry>(MenuEntry::Kind::Separator, "", "", Enabled::Yes, Checked::No);
}

// The buffer holds 63 characters and the NUL; a longer text would come back cut. It starts zeroed,
// so a position without text gives an empty string.
std::wstring text_at(HMENU menu, UINT position) {
    wchar_t text[64] = {};
    GetMenuStringW(menu, position, text, 64, MF_BYPOSITION);
    return text;
}

// The menu and the test share the same entries, so a change made through an entry can be followed
// on the real menu handle. Positions count separators: room is 0, the separator 1, boot 2 and quit
// 3.
TEST(PopupMenu, HoldsItsEntriesInOrderAndFollowsTheCheckMark) {
    auto boot = std::make_shared<MenuEntry>(MenuEntry::Kind::Check, "boot", "Start with Windows", Enabled::Yes,
                                            Checked::Yes);
    const auto room = item("room", "Rock & roll");
    auto menu = PopupMenu::create(std::make_shared<EntryMenu>(
        std::vector<std::shared_ptr<MenuEntry>>{room, separator(), boot, item("quit", "Quit")}));
    ASSERT_TRUE(menu);
    const HMENU handle = (*menu)->handle();
    ASSERT_EQ(GetMenuItemCount(handle), 4);
    EXPECT_EQ(text_at(handle, 0), L"Rock && roll");  // "&&" shows one "&" rather than a mnemonic
    EXPECT_TRUE(GetMenuState(handle, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(handle, 2, MF_BYPOSITION) & MF_CHECKED);

    // The command id is read from the menu and not assumed, then led back to the entry's own id.
    EXPECT_EQ((*menu)->id_of(GetMenuItemID(handle, 0)), "room");
    EXPECT_EQ((*menu)->id_of(GetMenuItemID(handle, 2)), "boot");
    EXPECT_EQ((*menu)->id_of(0), std::nullopt);  // separators deliver nothing
    // Three entries can be chosen here, and 4 belongs to none of them.
    EXPECT_EQ((*menu)->id_of(4), std::nullopt);

    // The mark changes on the existing handle; the menu is not built again.
    ASSERT_TRUE(boot->set_checked(false));
    EXPECT_FALSE(GetMenuState(handle, 2, MF_BYPOSITION) & MF_CHECKED);
    ASSERT_TRUE(boot->set_checked(true));
    EXPECT_TRUE(GetMenuState(handle, 2, MF_BYPOSITION) & MF_CHECKED);

    // The program keeps its item after the menu is gone; setting the mark then touches no menu.
    menu->reset();
    EXPECT_TRUE(boot->set_checked(false));
    // The handle was copied before the reset, so this shows that the menu destroyed it.
    EXPECT_FALSE(IsMenu(handle));
}

}  // namespace
}  // namespace taviq::shell::win32
