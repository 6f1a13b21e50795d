#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "taviq/configuration.hpp"
#include "taviq/shell/app.hpp"
#include "taviq/shell/tray.hpp"

namespace taviq {

// A row of the tray menu's model: what kind of entry, its id and its text.
struct MenuRow {
    enum class Kind { Item, CheckItem, Separator };
    Kind kind;
    std::string_view id;
    std::string_view text;
};

// The tray menu, top to bottom. It never changes while the program runs, except for the check
// mark of "boot".
inline constexpr std::array<MenuRow, 7> menu_rows{{
    {MenuRow::Kind::Item, "room", "Open the room"},
    {MenuRow::Kind::Item, "lees", "Open Read"},
    {MenuRow::Kind::Separator, "", ""},
    {MenuRow::Kind::CheckItem, "boot", configuration::start_at_login_text},
    {MenuRow::Kind::Separator, "", ""},
    {MenuRow::Kind::Item, "restart", "Restart TAVIQ"},
    {MenuRow::Kind::Item, "quit", "Quit TAVIQ"},
}};

// The menu handler, with the "boot" item whose check mark it keeps.
using MenuCommandHandler = std::function<void(shell::App&, shell::CheckItem& boot, std::string_view id)>;

// Builds the menu and the tray icon, which shows the application's default window icon; "boot"
// starts checked when start at login is registered. A failure's message is the line start-up writes.
shell::Result<> build_tray(shell::App& app, shell::Checked boot_checked, MenuCommandHandler on_menu_event,
                           shell::TrayEventHandler on_tray_event);

}  // namespace taviq
