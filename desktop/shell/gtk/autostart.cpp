/*
 * Turns starting at login on and off through a desktop entry, which can stand in a machine-wide
 * folder or in the user's. Enabling tries the machine folder and falls back to the user's when
 * access is denied; reading looks at both. File access goes through EntryFiles, whose system
 * version tells "no usable entry" apart from an error, and the decisions in XdgAutostart depend on
 * that difference. The Exec line is built once, in the constructor, and written by enable().
 */
#include "gtk/autostart.hpp"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <utility>

#include "gtk/gobject.hpp"

namespace taviq::shell::gtk {

// What one folder says about the entry.
struct EntryReading {
    // Stays false both for a missing file and for one that read() refuses, such as a folder or an
    // oversized file.
    bool present = false;
    bool turned_off = false;
};

namespace {

constexpr const char* entry_group = "Desktop Entry";

// Longer than any entry this program writes or a user would: anything longer is not one.
constexpr std::size_t entry_limit = 64 * 1024;

// Access denied lets enable and disable move on to the user's folder.
bool is_access_denied(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

std::unexpected<Error> file_error(int error, const std::string& path) {
    return failure(is_access_denied(error) ? Error::Kind::AccessDenied : Error::Kind::Platform,
                   path + ": " + std::strerror(error));
}

// The counterpart of is_access_denied for GLib's errors: the codes only mean this within
// G_FILE_ERROR, so the domain is checked first.
Error::Kind kind_of(const GError* error) {
    const bool denied =
        error->domain == G_FILE_ERROR && (error->code == G_FILE_ERROR_ACCES ||
                                          error->code == G_FILE_ERROR_PERM || error->code == G_FILE_ERROR_ROFS);
    return denied ? Error::Kind::AccessDenied : Error::Kind::Platform;
}

bool is_denied(const Error& error) {
    return error.kind == Error::Kind::AccessDenied;
}

// A key that is missing or not a boolean says neither true nor false: the answer is false for
// both. So an entry without "Hidden" is not hidden, and one without the GNOME key is not turned
// off.
bool says(GKeyFile* file, const char* key, bool value) {
    GError* error = nullptr;
    const bool read = g_key_file_get_boolean(file, entry_group, key, &error);
    if (error != nullptr) {
        g_error_free(error);
        return false;
    }
    return read == value;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // A copy would close the same descriptor twice.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

class SystemEntryFiles final : public EntryFiles {
public:
    // Opened without waiting, so that a named pipe in the entry's place cannot hold the program up,
    // and read only when it is a regular file, so that a device cannot feed it without end.
    Result<std::optional<std::string>> read(const std::string& path, std::size_t limit) override {
        const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.get() < 0) {
            // These mean that no readable entry stands there: no file, a path through something
            // that is not a folder, a socket, or a loop of links. They count as absent, not as
            // failures.
            if (errno == ENOENT || errno == ENOTDIR || errno == ENXIO || errno == ELOOP)
                return std::nullopt;
            return file_error(errno, path);
        }
        struct stat status {};
        // Asks about the open descriptor, not the path, so the check holds for the very file that
        // is read below.
        if (fstat(file.get(), &status) != 0)
            return file_error(errno, path);
        if (!S_ISREG(status.st_mode) || static_cast<std::size_t>(status.st_size) > limit)
            return std::nullopt;
        // One byte more than allowed, so that a file that is too long shows itself. With a limit
        // of 65536, a file of exactly that size stops at the end of file and passes; a longer one
        // fills all 65537 bytes and is refused below.
        std::string contents(limit + 1, '\0');
        std::size_t have = 0;
        while (have < contents.size()) {
            // A read may return less than asked for or be interrupted by a signal, so it is
            // repeated until the end of the file or a full buffer.
            const ssize_t got = ::read(file.get(), contents.data() + have, contents.size() - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return file_error(errno, path);
            if (got == 0)
                break;
            have += static_cast<std::size_t>(got);
        }
        if (have > limit)
            return std::nullopt;  // it grew while it was read
        contents.resize(have);
        return contents;
    }

    Result<> write(const std::string& folder, const std::string& path, const std::string& contents) override {
        if (g_mkdir_with_parents(folder.c_str(), 0755) != 0)
            return file_error(errno, folder);
        GError* raw = nullptr;
        // Written to a temporary file and renamed, so that a reader never sees half an entry, and
        // whatever stood in the entry's place is replaced rather than written through.
        if (!g_file_set_contents(path.c_str(), contents.c_str(), static_cast<gssize>(contents.size()), &raw)) {
            GErrorPtr error(raw);
            return failure(kind_of(error.get()), error->message);
        }
        return {};
    }

    Result<> remove(const std::string& path) override {
        // A file that is already gone counts as removed, so disabling twice is no error.
        if (g_unlink(path.c_str()) != 0 && errno != ENOENT)
            return file_error(errno, path);
        return {};
    }
};

std::string environment_folder(const char* variable) {
    const char* value = std::getenv(variable);
    // Only an absolute path is taken; an unset, empty or relative one gives an empty string, and
    // the caller uses its default.
    return value != nullptr && value[0] == '/' ? value : "";
}

bool needs_quotes(std::string_view argument) {
    // An empty argument needs quotes too, or it would vanish between the spaces. "%" is not in the
    // list, as doubling it is enough and happens later for the whole line.
    return argument.empty() || argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

}  // namespace

AutostartFolders autostart_folders_from_environment() {
    std::string machine = "/etc/xdg";
    if (const char* dirs = std::getenv("XDG_CONFIG_DIRS"); dirs != nullptr) {
        std::string_view list(dirs);
        std::string_view first = list.substr(0, list.find(':'));
        // Only the first folder of the list counts: "/a:/b" gives "/a/autostart". If the first is
        // empty or relative, /etc/xdg stays, even when a later one is absolute.
        if (!first.empty() && first.front() == '/')
            machine = first;
    }
    std::string user = environment_folder("XDG_CONFIG_HOME");
    if (user.empty())
        user = std::string(g_get_home_dir()) + "/.config";
    return {machine + "/autostart", user + "/autostart"};
}

std::unique_ptr<EntryFiles> system_entry_files() {
    return std::make_unique<SystemEntryFiles>();
}

// Program "/opt/a b" with arguments "--x" and "50%" gives "/opt/a b" in quotes, then --x 50%%. The
// backslashes added here belong to the Exec quoting only; g_key_file_set_string adds the key
// file's own escaping when the entry is written.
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
    // Done last and over the whole line, so that a "%" in the program's path is doubled as well.
    for (char c : line) {
        escaped += c;
        if (c == '%')
            escaped += '%';
    }
    return escaped;
}

// `file_name_` is built from the member, not from the moved-from parameter, so `product_name_`
// must be declared before it. `executable` is copied, not moved, because the Exec line still needs
// it.
XdgAutostart::XdgAutostart(AutostartFolders folders, std::string product_name, std::string executable,
                           std::vector<std::string> launch_arguments, std::unique_ptr<EntryFiles> files)
    : folders_(std::move(folders)),
      files_(std::move(files)),
      product_name_(std::move(product_name)),
      file_name_(product_name_ + ".desktop"),
      executable_(executable),
      exec_line_(desktop_exec_line(executable, launch_arguments)) {}

std::string XdgAutostart::file_in(const std::string& folder) const {
    return folder + "/" + file_name_;
}

Result<EntryReading> XdgAutostart::read_entry(const std::string& path) const {
    auto contents = files_->read(path, entry_limit);
    if (!contents)
        return pass_up(contents);
    // Nothing to read is an answer, not an error: the entry is reported as not present.
    if (!*contents)
        return EntryReading{};
    const std::string& text = **contents;
    // Desktop entries are UTF-8 throughout; GKeyFile itself only checks the values it is asked for.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
        return failure(path + ": not valid UTF-8");
    GKeyFilePtr file(g_key_file_new());
    GError* raw = nullptr;
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, &raw)) {
        GErrorPtr error(raw);
        return failure(path + ": " + error->message);
    }
    // A file can be a well-formed key file and still hold no entry; without this check both keys
    // would read as missing and it would pass for one that is on.
    if (!g_key_file_has_group(file.get(), entry_group))
        return failure(path + ": not a desktop entry");
    // Either key is enough to turn the entry off.
    return EntryReading{
        true, says(file.get(), "Hidden", true) || says(file.get(), "X-GNOME-Autostart-enabled", false)};
}

Result<bool> XdgAutostart::is_enabled() {
    auto machine = read_entry(file_in(folders_.machine));
    if (!machine)
        return pass_up(machine);
    auto user = read_entry(file_in(folders_.user));
    // Without a machine entry the answer rests on the user's alone, so failing to read that one is
    // an error here.
    if (!machine->present && !user)
        return pass_up(user);
    if (!machine->present && !user->present)
        return false;
    if (machine->turned_off)
        return false;
    if (!user)
        return pass_up(user);
    // An absent user entry has `turned_off` false, so a machine entry that is on gives true by
    // itself; a user entry with Hidden=true makes it false.
    return !user->turned_off;
}

Result<> XdgAutostart::enable() {
    GKeyFilePtr file(g_key_file_new());
    g_key_file_set_string(file.get(), entry_group, "Type", "Application");
    g_key_file_set_string(file.get(), entry_group, "Name", product_name_.c_str());
    // A session skips the entry once the program is gone, as after the package is purged.
    g_key_file_set_string(file.get(), entry_group, "TryExec", executable_.c_str());
    // Exec needs the quoted line, while TryExec above takes the bare path.
    g_key_file_set_string(file.get(), entry_group, "Exec", exec_line_.c_str());
    g_key_file_set_boolean(file.get(), entry_group, "X-GNOME-Autostart-enabled", TRUE);
    gsize length = 0;
    GCharPtr data(g_key_file_to_data(file.get(), &length, nullptr));
    const std::string contents(data.get(), length);

    auto machine = files_->write(folders_.machine, file_in(folders_.machine), contents);
    // Only a denied write moves on to the user's folder; any other failure, such as a full disk,
    // is returned as it is.
    if (machine || !is_denied(machine.error()))
        return machine;
    return files_->write(folders_.user, file_in(folders_.user), contents);
}

Result<> XdgAutostart::disable() {
    auto machine = files_->remove(file_in(folders_.machine));
    // Both folders are cleared, since enable() may have written to either: the user's entry is
    // removed even after the machine's was.
    if (!machine && !is_denied(machine.error()))
        return machine;
    return files_->remove(file_in(folders_.user));
}

}  // namespace taviq::shell::gtk
