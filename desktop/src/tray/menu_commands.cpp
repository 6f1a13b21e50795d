/*
 * Carries out the tray commands that navigate or change start at login.
 */
#include "tray/menu_commands.hpp"

#include "startup/home_address.hpp"
#include "window/hidden.hpp"
#include "window/main_window.hpp"
#include "window/show_room.hpp"

namespace taviq {

void open_path(shell::App& app, std::string_view path) {
    // Must come before show_room(), which would otherwise still find the time of hiding.
    if (auto* hidden = app.state().find<Hidden>())
        hidden->store(std::nullopt);
    shell::Window* window = app.window(main_window);
    if (auto home = resolve_home_address(app.system())) {
        // "/read/?from=room" replaces the home address's path and query, keeping its host.
        auto target = url::parse(path, &*home);
        if (window && target)
            (void)window->navigate(*target);
    }
    show_room(app);
}

void switch_start_at_login(shell::App& app, shell::CheckItem& boot) {
    auto& autostart = app.autostart();
    // An unreadable registration counts as off, so enabling is tried.
    const bool requested = !autostart.is_enabled().value_or(false);
    (void)(requested ? autostart.enable() : autostart.disable());
    (void)boot.set_checked(autostart.is_enabled().value_or(requested));
}

}  // namespace taviq
