#include "gtk/features/download_folder.hpp"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include <fstream>

#include "gtk/gobject.hpp"
#include "taviq/shell/download_name.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* partial_suffix = ".part";
// WebKit writes a download next to its destination under this suffix and moves it there at the end.
constexpr const char* webkit_suffix = ".wkdownload";

std::string downloads_folder() {
    if (const char* special = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD))
        return special;
    GCharPtr folder(g_build_filename(g_get_home_dir(), "Downloads", nullptr));
    return folder.get();
}

std::string in_folder(const std::string& folder, const std::string& name) {
    GCharPtr path(g_build_filename(folder.c_str(), name.c_str(), nullptr));
    return path.get();
}

bool exists(const std::string& path) {
    GStatBuf status;
    return g_lstat(path.c_str(), &status) == 0;
}

// The process's umask, read where reading does not change it (umask(2) would, for every thread).
mode_t process_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

}  // namespace

bool DownloadFolder::taken(const std::string& name) const {
    const std::string path = in_folder(folder_, name);
    return reserved_.contains(name) || exists(path) || exists(path + partial_suffix) ||
           exists(path + partial_suffix + webkit_suffix);
}

// The page never chooses the folder: only the name it suggests is used, made safe.
std::optional<DownloadFolder::Place> DownloadFolder::reserve(const char* suggested) {
    folder_ = downloads_folder();
    g_mkdir_with_parents(folder_.c_str(), 0755);
    auto name = unique_file_name(safe_file_name(suggested != nullptr ? suggested : ""),
                                 [this](const std::string& candidate) { return taken(candidate); });
    if (!name)
        return std::nullopt;
    reserved_.insert(*name);
    return Place{*name, in_folder(folder_, *name) + partial_suffix};
}

std::optional<std::string> DownloadFolder::keep(const Place& place) {
    reserved_.erase(place.name);
    std::optional<std::string> saved;
    // Moved without overwriting: a file that took the name meanwhile makes it count up again.
    auto partial = adopt(g_file_new_for_path(place.partial.c_str()));
    const auto taken_by_another = [this, &place](const std::string& n) {
        return n == place.name ? exists(in_folder(folder_, n)) : taken(n);
    };
    while (auto name = unique_file_name(place.name, taken_by_another)) {
        const std::string path = in_folder(folder_, *name);
        auto file = adopt(g_file_new_for_path(path.c_str()));
        GError* raw = nullptr;
        if (g_file_move(partial.get(), file.get(), G_FILE_COPY_NONE, nullptr, nullptr, nullptr, &raw)) {
            // WebKit writes what the umask leaves of 0666: a saved file is writable by the user alone.
            g_chmod(path.c_str(), 0644 & ~process_umask());
            saved = path;
            break;
        }
        GErrorPtr error(raw);
        if (!g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_EXISTS))
            break;
    }
    discard(place);
    return saved;
}

void DownloadFolder::discard(const Place& place) {
    g_remove(place.partial.c_str());
    g_remove((place.partial + webkit_suffix).c_str());
    reserved_.erase(place.name);
}

}  // namespace taviq::shell::gtk
