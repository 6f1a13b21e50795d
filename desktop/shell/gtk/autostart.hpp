#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/add_ons.hpp"

namespace taviq::shell::gtk {

// Where autostart entries live: the system's folder (for every user) and the user's own.
struct AutostartFolders {
    std::string machine;  // the first of $XDG_CONFIG_DIRS (else /etc/xdg), then "autostart"
    std::string user;     // $XDG_CONFIG_HOME (else ~/.config), then "autostart"
};

AutostartFolders autostart_folders_from_environment();

// The Exec line of a desktop entry: the executable quoted, then the arguments, escaped as the
// Exec key wants ("%" doubled; '"', '`', '$' and '\' backslashed inside quotes).
std::string desktop_exec_line(std::string_view executable, const std::vector<std::string>& arguments);

// Start at login through XDG Autostart: "<product>.desktop" in the machine-wide folder when the
// process may write there, else in the user's; its TryExec names the executable. An entry counts
// as turned off when it says Hidden=true or X-GNOME-Autostart-enabled=false, and a turned-off mark
// in either folder wins.
class XdgAutostart final : public Autostart {
public:
    XdgAutostart(AutostartFolders folders, std::string product_name, std::string executable,
                 std::vector<std::string> launch_arguments);

    Result<bool> is_enabled() override;
    Result<> enable() override;
    Result<> disable() override;

private:
    std::string file_in(const std::string& folder) const;

    AutostartFolders folders_;
    std::string product_name_;
    std::string file_name_;
    std::string executable_;
    std::string exec_line_;
};

}  // namespace taviq::shell::gtk
