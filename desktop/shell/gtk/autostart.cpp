#include "gtk/autostart.hpp"

#include <glib.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <utility>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* entry_group = "Desktop Entry";

// What one folder says about the entry.
struct Reading {
    bool present = false;
    bool turned_off = false;
};

// Access denied lets enable and disable move on to the user's folder.
bool is_access_denied(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::unexpected<Error> folder_error(int error, const std::string& path) {
    return failure(is_access_denied(error) ? Error::Kind::AccessDenied : Error::Kind::Platform,
                   path + ": " + std::strerror(error));
}

Error::Kind kind_of(const GError* error) {
    const bool denied =
        error->domain == G_FILE_ERROR && (error->code == G_FILE_ERROR_ACCES ||
                                          error->code == G_FILE_ERROR_PERM || error->code == G_FILE_ERROR_ROFS);
    return denied ? Error::Kind::AccessDenied : Error::Kind::Platform;
}

bool is_denied(const Error& error) {
    return error.kind == Error::Kind::AccessDenied;
}

bool says(GKeyFile* file, const char* key, bool value) {
    GError* error = nullptr;
    const bool read = g_key_file_get_boolean(file, entry_group, key, &error);
    if (error != nullptr) {
        g_error_free(error);
        return false;
    }
    return read == value;
}

Result<Reading> read_entry(const std::string& path) {
    gchar* raw_contents = nullptr;
    gsize length = 0;
    GError* raw = nullptr;
    if (!g_file_get_contents(path.c_str(), &raw_contents, &length, &raw)) {
        GErrorPtr error(raw);
        if (g_error_matches(raw, G_FILE_ERROR, G_FILE_ERROR_NOENT))
            return Reading{};
        return failure(kind_of(error.get()), error->message);
    }
    GCharPtr contents(raw_contents);
    // Desktop entries are UTF-8 throughout; GKeyFile itself only checks the values it is asked for.
    if (!g_utf8_validate(contents.get(), static_cast<gssize>(length), nullptr))
        return failure(path + ": not valid UTF-8");
    GKeyFilePtr file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), contents.get(), length, G_KEY_FILE_NONE, &raw)) {
        GErrorPtr error(raw);
        return failure(path + ": " + error->message);
    }
    if (!g_key_file_has_group(file.get(), entry_group))
        return failure(path + ": not a desktop entry");
    return Reading{true,
                   says(file.get(), "Hidden", true) || says(file.get(), "X-GNOME-Autostart-enabled", false)};
}

Result<> write_entry(const std::string& folder, const std::string& path, const std::string& contents) {
    if (g_mkdir_with_parents(folder.c_str(), 0755) != 0)
        return folder_error(errno, folder);
    GError* raw = nullptr;
    // Written to a temporary file and renamed, so that a reader never sees half an entry.
    if (!g_file_set_contents(path.c_str(), contents.c_str(), static_cast<gssize>(contents.size()), &raw)) {
        GErrorPtr error(raw);
        return failure(kind_of(error.get()), error->message);
    }
    return {};
}

Result<> remove_entry(const std::string& path) {
    if (g_unlink(path.c_str()) != 0 && errno != ENOENT)
        return folder_error(errno, path);
    return {};
}

std::string environment_folder(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] == '/' ? value : "";
}

bool needs_quotes(std::string_view argument) {
    return argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

}  // namespace

AutostartFolders autostart_folders_from_environment() {
    std::string machine = "/etc/xdg";
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs != nullptr) {
        std::string_view list(dirs);
        std::string_view first = list.substr(0, list.find(':'));
        if (!first.empty() && first.front() == '/')
            machine = first;
    }
    std::string user = environment_folder("XDG_CONFIG_HOME");
    if (user.empty())
        user = std::string(g_get_home_dir()) + "/.config";
    return {machine + "/autostart", user + "/autostart"};
}

std::string desktop_exec_line(std::string_view executable, const std::vector<std::string>& arguments) {
    auto quoted = [](std::string_view argument) {
        std::string out = "\"";
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    };
    std::string line = quoted(executable);
    for (const auto& argument : arguments) {
        line += ' ';
        line += needs_quotes(argument) ? quoted(argument) : argument;
    }
    // "%" starts a field code in an Exec line.
    std::string escaped;
    for (char c : line) {
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return escaped;
}

XdgAutostart::XdgAutostart(AutostartFolders folders, std::string product_name, std::string executable,
                           std::vector<std::string> launch_arguments)
    : folders_(std::move(folders)),
      product_name_(std::move(product_name)),
      file_name_(product_name_ + ".desktop"),
      executable_(executable),
      exec_line_(desktop_exec_line(executable, launch_arguments)) {}

std::string XdgAutostart::file_in(const std::string& folder) const {
    return folder + "/" + file_name_;
}

Result<bool> XdgAutostart::is_enabled() {
    auto machine = read_entry(file_in(folders_.machine));
    if (!machine)
        return pass_up(machine);
    auto user = read_entry(file_in(folders_.user));
    if (!machine->present && !user)
        return pass_up(user);
    if (!machine->present && !user->present)
        return false;
    if (machine->turned_off)
        return false;
    if (!user)
        return pass_up(user);
    return !user->turned_off;
}

Result<> XdgAutostart::enable() {
    GKeyFilePtr file(g_key_file_new());
    g_key_file_set_string(file.get(), entry_group, "Type", "Application");
    g_key_file_set_string(file.get(), entry_group, "Name", product_name_.c_str());
    // A session skips the entry once the program is gone, as after the package is purged.
    g_key_file_set_string(file.get(), entry_group, "TryExec", executable_.c_str());
    g_key_file_set_string(file.get(), entry_group, "Exec", exec_line_.c_str());
    g_key_file_set_boolean(file.get(), entry_group, "X-GNOME-Autostart-enabled", TRUE);
    gsize length = 0;
    GCharPtr data(g_key_file_to_data(file.get(), &length, nullptr));
    const std::string contents(data.get(), length);

    auto machine = write_entry(folders_.machine, file_in(folders_.machine), contents);
    if (machine || !is_denied(machine.error()))
        return machine;
    return write_entry(folders_.user, file_in(folders_.user), contents);
}

Result<> XdgAutostart::disable() {
    auto machine = remove_entry(file_in(folders_.machine));
    if (!machine && !is_denied(machine.error()))
        return machine;
    return remove_entry(file_in(folders_.user));
}

}  // namespace taviq::shell::gtk
