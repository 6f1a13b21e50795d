#pragma once

#include <array>
#include <string_view>

#include "taviq/configuration.hpp"
#include "taviq/shell/app.hpp"
#include "taviq/shell/tray.hpp"
#include "tray/menu_commands.hpp"

namespace taviq {

// A row of the tray menu: what kind of entry, its id and text, and what choosing it does. A new
// entry is one row.
struct MenuRow {
    enum class Kind { Item, CheckItem, Separator };
    using Command = void (*)(shell::App&, shell::CheckItem& boot);
    Kind kind;
    std::string_view id;
    std::string_view text;
    Command command;
};

// The tray menu, top to bottom. It never changes while the program runs, except for the check
// mark of "boot".
inline constexpr std::array<MenuRow, 7> menu_rows{{
    {MenuRow::Kind::Item, "room", "Open the room",
     [](shell::App& app, shell::CheckItem&) { open_path(app, "/"); }},
    {MenuRow::Kind::Item, "lees", "Open Read",
     [](shell::App& app, shell::CheckItem&) { open_path(app, "/read/?from=room"); }},
    {MenuRow::Kind::Separator, "", "", nullptr},
    {MenuRow::Kind::CheckItem, "boot", configuration::start_at_login_text, switch_start_at_login},
    {MenuRow::Kind::Separator, "", "", nullptr},
    // A copy that cannot start another runs on as it was.
    {MenuRow::Kind::Item, "restart", "Restart TAVIQ",
     [](shell::App& app, shell::CheckItem&) { (void)app.restart(); }},
    {MenuRow::Kind::Item, "quit", "Quit TAVIQ", [](shell::App& app, shell::CheckItem&) { app.exit(0); }},
}};

// Runs the command of the entry with this id, compared whole; other ids do nothing.
void run_menu_command(shell::App& app, shell::CheckItem& boot, std::string_view id);

// Builds the menu from the rows and the tray icon, which shows the application's default window
// icon; "boot" starts checked when start at login is registered. A click on an entry runs its
// command. A failure's message is the line start-up writes.
shell::Result<> build_tray(shell::App& app, shell::Checked boot_checked, shell::TrayEventHandler on_tray_event);

}  // namespace taviq
