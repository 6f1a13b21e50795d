#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "taviq/shell/menu_entry.hpp"
#include "win32/handles.hpp"

namespace taviq::shell::win32 {

// A popup menu showing a menu's entries. The entries other than separators have the WM_COMMAND
// identifiers 1, 2, 3... from the top; the check marks follow the entries while the popup menu exists.
class PopupMenu final {
    // Made only by create(), which finishes what a constructor could not report failing at.
    struct Made {
        explicit Made() = default;
    };

public:
    static Result<std::unique_ptr<PopupMenu>> create(std::shared_ptr<EntryMenu> menu);
    PopupMenu(Made, MenuHandle handle, std::shared_ptr<EntryMenu> menu)
        : handle_(std::move(handle)), menu_(std::move(menu)) {}
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    HMENU handle() const { return handle_.get(); }
    // The id of the entry with this WM_COMMAND identifier; separators have none.
    std::optional<std::string> id_of(UINT command) const;

private:
    MenuHandle handle_;
    std::shared_ptr<EntryMenu> menu_;
};

}  // namespace taviq::shell::win32
