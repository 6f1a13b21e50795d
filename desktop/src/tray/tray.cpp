/*
 * Builds the tray icon and its menu from menu_rows and routes clicks back to the same table.
 * build_tray() makes the entries in row order, then the menu, then the icon, and stops at the
 * first failure. A later click brings an id to run_menu_command(), which calls that row's command
 * with the check item kept from the build.
 */
#include "tray/tray.hpp"

#include "startup/setup_failure.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace taviq {

void run_menu_command(shell::App& app, shell::CheckItem& boot, std::string_view id) {
    for (const MenuRow& row : menu_rows) {
        // Separators have an empty id and no command, so the null test keeps an empty id from
        // calling through a null pointer.
        if (row.command != nullptr && row.id == id) {
            row.command(app, boot);
            return;
        }
    }
}

shell::Result<> build_tray(shell::App& app, shell::Checked boot_checked,
                           shell::TrayEventHandler on_tray_event) {
    const shell::Image* icon = app.default_window_icon();
    if (!icon)
        return shell::failure("TAVIQ has an icon");
    std::vector<std::shared_ptr<shell::MenuItem>> entries;
    std::shared_ptr<shell::CheckItem> boot;
    for (const MenuRow& row : menu_rows) {
        shell::Result<std::shared_ptr<shell::MenuItem>> item;
        switch (row.kind) {
            case MenuRow::Kind::Item:
                item = app.create_item(std::string(row.id), std::string(row.text), shell::Enabled::Yes);
                break;
            case MenuRow::Kind::CheckItem: {
                auto check_item = app.create_check_item(std::string(row.id), std::string(row.text),
                                                        shell::Enabled::Yes, boot_checked);
                if (!check_item)
                    return setup_failed(check_item.error());
                // Kept apart from the other entries because commands receive it. The menu callback
                // dereferences it without a test, so menu_rows must keep a CheckItem row.
                boot = *check_item;
                item = boot;
                break;
            }
            case MenuRow::Kind::Separator:
                item = app.create_separator();
                break;
        }
        if (!item)
            return setup_failed(item.error());
        entries.push_back(std::move(*item));
    }
    auto menu = app.create_menu(std::move(entries));
    if (!menu)
        return setup_failed(menu.error());

    // The callback captures boot by value, so the check item lives on after this function returns.
    auto built = app.build_tray({
        .id = "taviq",
        .icon = icon,
        .tooltip = "TAVIQ: the room of Oren Valtis",
        .menu = std::move(*menu),
        .menu_on_left_click = shell::MenuOnLeftClick::No,
        .on_menu_event = [boot](shell::App& a, std::string_view id) { run_menu_command(a, *boot, id); },
        .on_tray_event = std::move(on_tray_event),
    });
    if (!built)
        return setup_failed(built.error());
    return {};
}

}  // namespace taviq
