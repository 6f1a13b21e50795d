#pragma once

#include <cstddef>
#include <memory>
#include <optional>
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

// What start at login does with the entry's files; the file system, or what a test puts in its place.
class EntryFiles {
public:
    virtual ~EntryFiles() = default;
    // The contents of a regular file of at most `limit` bytes; nothing when there is no such file
    // (none at all, or something else in its place: a named pipe, a device, a file too long).
    virtual Result<std::optional<std::string>> read(const std::string& path, std::size_t limit) = 0;
    // Makes the folder if need be, then puts a regular file with the contents in the place of
    // whatever was there, at once.
    virtual Result<> write(const std::string& folder, const std::string& path, const std::string& contents) = 0;
    // Removes what is there; nothing there is no failure.
    virtual Result<> remove(const std::string& path) = 0;
};

std::unique_ptr<EntryFiles> system_entry_files();

struct EntryReading;

// Start at login through XDG Autostart: "<product>.desktop" in the machine-wide folder when the
// process may write there, else in the user's; its TryExec names the executable. An entry counts
// as turned off when it says Hidden=true or X-GNOME-Autostart-enabled=false, and a turned-off mark
// in either folder wins.
class XdgAutostart final : public Autostart {
public:
    XdgAutostart(AutostartFolders folders, std::string product_name, std::string executable,
                 std::vector<std::string> launch_arguments,
                 std::unique_ptr<EntryFiles> files = system_entry_files());

    Result<bool> is_enabled() override;
    Result<> enable() override;
    Result<> disable() override;

private:
    std::string file_in(const std::string& folder) const;
    Result<EntryReading> read_entry(const std::string& path) const;

    AutostartFolders folders_;
    std::unique_ptr<EntryFiles> files_;
    std::string product_name_;
    std::string file_name_;
    std::string executable_;
    std::string exec_line_;
};

}  // namespace taviq::shell::gtk
