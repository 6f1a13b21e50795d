/*
 * Builds a Win32 popup menu from an EntryMenu and turns a chosen command back into an entry's id.
 * create() appends the entries in order, numbers those that are not separators, and then has each
 * of these update its check mark when it changes. id_of() repeats the count, so the order of the
 * entries must stay the same while the menu exists.
 */
#include "win32/tray_menu.hpp"

#include "win32/system_error.hpp"
#include "win32/wide_text.hpp"

namespace taviq::shell::win32 {
namespace {

// "&" marks a mnemonic in menu texts; "&&" shows one.
std::wstring menu_text(const std::string& text) {
    std::wstring escaped;
    for (const wchar_t c : to_wide_lossy(text)) {
        if (c == L'&')
            escaped.push_back(L'&');
        escaped.push_back(c);
    }
    return escaped;
}

}  // namespace

Result<std::unique_ptr<PopupMenu>> PopupMenu::create(std::shared_ptr<EntryMenu> menu) {
    MenuHandle handle(CreatePopupMenu());
    if (!handle)
        return std::unexpected(system_error("could not create the menu"));
    UINT command = 0;
    for (const auto& entry : menu->entries()) {
        BOOL added = FALSE;
        if (entry->kind() == MenuEntry::Kind::Separator) {
            added = AppendMenuW(handle.get(), MF_SEPARATOR, 0, nullptr);
        } else {
            const UINT flags = MF_STRING | (entry->enabled() ? MF_ENABLED : MF_GRAYED) |
                               (entry->checked() ? MF_CHECKED : MF_UNCHECKED);
            const std::wstring text = menu_text(entry->text());
            added = AppendMenuW(handle.get(), flags, ++command, text.c_str());
        }
        if (!added)
            return std::unexpected(system_error("could not add an entry to the menu"));
    }
    const HMENU shown = handle.get();
    // Listening begins only once the whole menu is built, so a failed append returns with no
    // listener left behind. The count restarts to give each entry the identifier it was appended
    // with.
    command = 0;
    for (const auto& entry : menu->entries()) {
        if (entry->kind() == MenuEntry::Kind::Separator)
            continue;
        entry->listen([shown, own = ++command](const MenuEntry& changed) -> Result<> {
            if (CheckMenuItem(shown, own, MF_BYCOMMAND | (changed.checked() ? MF_CHECKED : MF_UNCHECKED)) ==
                static_cast<DWORD>(-1))
                return failure("the menu has no such item");
            return {};
        });
    }
    return std::make_unique<PopupMenu>(Made{}, std::move(handle), std::move(menu));
}

// The listeners hold the bare HMENU, so they go first; handle_ is destroyed after this body.
PopupMenu::~PopupMenu() {
    for (const auto& entry : menu_->entries())
        entry->listen(nullptr);
}

// For A, separator, B, command 2 gives B; 0 matches nothing.
std::optional<std::string> PopupMenu::id_of(UINT command) const {
    UINT own = 0;
    for (const auto& entry : menu_->entries())
        if (entry->kind() != MenuEntry::Kind::Separator && ++own == command)
            return entry->id();
    return std::nullopt;
}

}  // namespace taviq::shell::win32
