#include "tray/tray.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace taviq {

shell::Result<> build_tray(shell::App& app, bool start_at_login, const shell::Image& icon,
                           MenuCommandHandler on_menu_event, shell::TrayEventHandler on_tray_event) {
    std::vector<std::shared_ptr<shell::MenuItem>> entries;
    std::shared_ptr<shell::CheckItem> boot;
    for (const MenuEntry& entry : menu_entries) {
        shell::Result<std::shared_ptr<shell::MenuItem>> item;
        switch (entry.kind) {
            case MenuEntry::Kind::Item:
                item = app.create_item(std::string(entry.id), std::string(entry.text), true);
                break;
            case MenuEntry::Kind::CheckItem:
                if (auto check_item = app.create_check_item(std::string(entry.id), std::string(entry.text),
                                                            true, start_at_login)) {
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
            return std::unexpected(item.error());
        entries.push_back(std::move(*item));
    }
    auto menu = app.create_menu(std::move(entries));
    if (!menu)
        return std::unexpected(menu.error());

    return app.build_tray({
        .id = "taviq",
        .icon = &icon,
        .tooltip = "TAVIQ: the room of Oren Valtis",
        .menu = std::move(*menu),
        .menu_on_left_click = shell::MenuOnLeftClick::No,
        .on_menu_event = [boot, handler = std::move(on_menu_event)](
                             shell::App& a, std::string_view id) { handler(a, *boot, id); },
        .on_tray_event = std::move(on_tray_event),
    });
}

}  // namespace taviq
