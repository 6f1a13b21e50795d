#pragma once

#include <string_view>

#include "taviq/shell/app.hpp"
#include "taviq/shell/tray.hpp"

namespace taviq {

// Leads the main window to a path of the home site and brings it forward, without the reload a
// stale page would otherwise get on top of the navigation.
void open_path(shell::App& app, std::string_view path);

// Registers or removes start at login, then sets the check mark to the registration as read back.
void switch_start_at_login(shell::App& app, shell::CheckItem& boot);

}  // namespace taviq
