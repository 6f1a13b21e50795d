#pragma once

#include <optional>
#include <set>
#include <string>

namespace taviq::shell::gtk {

// The user's Downloads folder as downloads fill it. Each download gets a safe name that no file and no
// other running download has, is written to a partial file beside it, and takes its name only once all
// of it arrived, never overwriting a file and never executable.
class DownloadFolder {
public:
    // Where one download is written: its final name in the folder and the partial file's path.
    struct Place {
        std::string name;
        std::string partial;
    };

    // A place for what the server suggested, its name reserved; nothing when no name is left.
    std::optional<Place> reserve(const char* suggested);
    // Moves a whole download from its partial file to its name, or the next free one when a file took
    // the name meanwhile, and releases the name; the saved file's path, or nothing when it could not
    // be moved.
    std::optional<std::string> keep(const Place& place);
    // Removes what a download wrote, if anything is left of it, and releases its name.
    void discard(const Place& place);

private:
    bool taken(const std::string& name) const;

    std::string folder_;
    std::set<std::string> reserved_;  // the final names of the running downloads
};

}  // namespace taviq::shell::gtk
