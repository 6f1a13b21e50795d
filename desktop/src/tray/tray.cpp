#include "tray/tray.hpp"

#include "startup/setup_failure.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace taviq {

shell::Result<> build_tray(shell::App& app, shell::Checked boot_checked, MenuCommandHandler on_menu_event,
                           shell::TrayEventHandler on_tray_event) {
    const shell::Image* icon = app.default_window_icon();
    if (!icon)
        return shell::failure("TAVIQ has an icon");
    std::vector<std::shared_ptr<shell::MenuItem>> entries;
    std::shared_ptr<shell::CheckItem> boot;
    for (const MenuEntry& entry : menu_entries) {
        shell::Result<std::shared_ptr<shell::MenuItem>> item;
        switch (entry.kind) {
            case MenuEntry::Kind::Item:
                item = app.create_item(std::string(entry.id), std::string(entry.text), shell::Enabled::Yes);
                break;
            case MenuEntry::Kind::CheckItem:
                if (auto check_item = app.create_check_item(std::string(entry.id), std::string(entry.text),
                                                            shell::Enabled::Yes, boot_checked)) {
                    boot = *check_item;
                    item = boot;
                } else {
                    item = std::unexpected(check_item.error());
                }
                break;
            case MenuEntry::Kind::Separator:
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

    auto built = app.build_tray({
        .id = "taviq",
        .icon = icon,
        .tooltip = "TAVIQ: the room of Oren Valtis",
        .menu = std::move(*menu),
        .menu_on_left_click = shell::MenuOnLeftClick::No,
        .on_menu_event = [boot, handler = std::move(on_menu_event)](
                             shell::App& a, std::string_view id) { handler(a, *boot, id); },
        .on_tray_event = std::move(on_tray_event),
    });
    if (!built)
        return setup_failed(built.error());
    return {};
}

}  // namespace taviq
