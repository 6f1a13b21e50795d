/*
 * Builds native popup menus from shared entry objects and keeps the two in step. PopupMenu::create
 * appends the entries and then gives each the menu's handle, through which CheckEntry::set_checked
 * reaches the live item. A chosen command number is turned back into an entry's id by id_of.
 */
#include "menu.hpp"

#include "system_error.hpp"

namespace taviq::shell::win32 {
namespace {

MenuEntry* entry_of(MenuItem& item) {
    if (auto* plain = dynamic_cast<PlainEntry*>(&item))
        return &plain->entry();
    if (auto* check = dynamic_cast<CheckEntry*>(&item))
        return &check->entry();
    return nullptr;
}

// "&" marks a mnemonic in menu texts; "&&" shows one.
std::wstring menu_text(const std::wstring& text) {
    std::wstring escaped;
    for (const wchar_t c : text) {
        // "Save & quit" becomes "Save && quit", which the menu shows with a single "&".
        if (c == L'&')
            escaped.push_back(L'&');
        escaped.push_back(c);
    }
    return escaped;
}

}  // namespace

UINT next_menu_command() {
    // Counting starts at 1, so 0 stays the mark of an entry that was given no number.
    static UINT last = 0;
    return ++last;
}

Result<> CheckEntry::set_checked(bool checked) {
    // Recorded even when no menu holds the entry: create reads this flag when it appends the entry
    // later.
    entry_.checked = checked;
    if (entry_.menu == nullptr)
        return {};
    if (CheckMenuItem(entry_.menu, entry_.command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED)) ==
        static_cast<DWORD>(-1)) {
        return failure("the menu has no such item");
    }
    return {};
}

Result<std::shared_ptr<PopupMenu>> PopupMenu::create(std::vector<std::shared_ptr<MenuItem>> entries) {
    MenuHandle menu(CreatePopupMenu());
    if (!menu)
        return std::unexpected(system_error("could not create the menu"));
    for (const auto& item : entries) {
        MenuEntry* entry = item ? entry_of(*item) : nullptr;
        if (entry == nullptr)
            return failure("a menu entry was not made by this shell");
        BOOL added = FALSE;
        if (entry->kind == MenuEntry::Kind::Separator) {
            added = AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            const UINT flags = MF_STRING | (entry->enabled ? MF_ENABLED : MF_GRAYED) |
                               (entry->checked ? MF_CHECKED : MF_UNCHECKED);
            const std::wstring text = menu_text(entry->text);
            added = AppendMenuW(menu.get(), flags, entry->command, text.c_str());
        }
        if (!added)
            return std::unexpected(system_error("could not add an entry to the menu"));
    }
    // Set only after every append has succeeded: a failure above destroys the unfinished menu, and
    // no entry may be left pointing at it.
    for (const auto& item : entries)
        entry_of(*item)->menu = menu.get();
    return std::make_shared<PopupMenu>(std::move(menu), std::move(entries));
}

PopupMenu::~PopupMenu() {
    // This body runs before menu_ destroys the menu, so an entry that outlives it holds no stale
    // handle and set_checked merely records the state.
    for (const auto& item : entries_)
        entry_of(*item)->menu = nullptr;
}

std::optional<std::string> PopupMenu::id_of(UINT command) const {
    for (const auto& item : entries_) {
        const MenuEntry* entry = entry_of(*item);
        if (entry->kind != MenuEntry::Kind::Separator && entry->command == command)
            return entry->id;
    }
    return std::nullopt;
}

}  // namespace taviq::shell::win32
