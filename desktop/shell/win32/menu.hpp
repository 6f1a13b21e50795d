#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "handles.hpp"
#include "taviq/shell/tray.hpp"

namespace taviq::shell::win32 {

// What every entry of a popup menu carries; `menu` is set while a menu holds the entry.
struct MenuEntry {
    enum class Kind { Item, Check, Separator };
    Kind kind = Kind::Item;
    std::string id;
    std::wstring text;
    bool enabled = true;
    bool checked = false;
    UINT command = 0;  // the WM_COMMAND identifier, unique in the process
    HMENU menu = nullptr;
};

class PlainEntry final : public MenuItem {
public:
    explicit PlainEntry(MenuEntry entry) : entry_(std::move(entry)) {}
    MenuEntry& entry() { return entry_; }

private:
    MenuEntry entry_;
};

class CheckEntry final : public CheckItem {
public:
    explicit CheckEntry(MenuEntry entry) : entry_(std::move(entry)) {}
    MenuEntry& entry() { return entry_; }
    Result<> set_checked(bool checked) override;

private:
    MenuEntry entry_;
};

class PopupMenu final : public Menu {
public:
    static Result<std::shared_ptr<PopupMenu>> create(std::vector<std::shared_ptr<MenuItem>> entries);
    PopupMenu(MenuHandle menu, std::vector<std::shared_ptr<MenuItem>> entries)
        : menu_(std::move(menu)), entries_(std::move(entries)) {}
    ~PopupMenu() override;

    HMENU handle() const { return menu_.get(); }
    // The id of the entry with this WM_COMMAND identifier; separators have none.
    std::optional<std::string> id_of(UINT command) const;

private:
    MenuHandle menu_;
    std::vector<std::shared_ptr<MenuItem>> entries_;
};

// A new entry's WM_COMMAND identifier: 1, 2, 3... in the order entries are made.
UINT next_menu_command();

}  // namespace taviq::shell::win32
