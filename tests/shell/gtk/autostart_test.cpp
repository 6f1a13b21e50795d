/*
 * Checks start at login through desktop entries in two folders, the machine's and the user's,
 * using real files under a temporary root. Enabling tries the machine's folder first and turns to
 * the user's on AccessDenied, disabling removes from both, and the state is read back from what
 * the files say. A wrapper around the file access refuses changes to the machine's folder, so the
 * fallback can be tested whatever rights the test runs with.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "gtk/autostart.hpp"

namespace fs = std::filesystem;
using taviq::shell::gtk::AutostartFolders;
using taviq::shell::gtk::desktop_exec_line;
using taviq::shell::gtk::EntryFiles;
using taviq::shell::gtk::system_entry_files;
using taviq::shell::gtk::XdgAutostart;

namespace {

// The path differs from the executable the fixture passes, so a rewritten entry can be told from
// one left alone.
constexpr const char* entry = "[Desktop Entry]\nType=Application\nName=TAVIQ\nExec=\"/old/taviq\" --hidden\n";

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be an array of its own and
        // not a pointer to a literal.
        char pattern[] = "/tmp/taviq-autostart-XXXXXX";
        root_ = mkdtemp(pattern);
        folders_ = {root_ + "/etc/xdg/autostart", root_ + "/home/.config/autostart"};
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& folder, const std::string& contents) {
        fs::create_directories(folder);
        std::ofstream(folder + "/TAVIQ.desktop") << contents;
    }
    // Gives nullopt when the file cannot be opened, which the tests take as "no entry there".
    std::optional<std::string> read(const std::string& folder) {
        std::ifstream in(folder + "/TAVIQ.desktop");
        if (!in) {
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Builds a new object on each call, so an answer after enable or disable comes from the files
    // and not from anything an earlier object remembered.
    XdgAutostart autostart(std::unique_ptr<EntryFiles> files = system_entry_files()) {
        return XdgAutostart(folders_, "TAVIQ", "/opt/taviq/taviq", {"--hidden"}, std::move(files));
    }

    std::string root_;
    AutostartFolders folders_;
};

struct ReadingCase {
    const char* name;
    const char* machine;  // null: no entry
    const char* user;
    std::optional<bool> answer;  // nullopt: failure
};

TEST_F(AutostartTest, IsEnabledReadsBothFolders) {
    const std::string on = entry;
    const std::string hidden = on + "Hidden=true\n";
    const std::string gnome_off = on + "X-GNOME-Autostart-enabled=false\n";
    const std::string gnome_on = on + "X-GNOME-Autostart-enabled=true\nHidden=false\n";
    const std::string not_boolean = on + "Hidden=maybe\n";
    // A mark in either file turns the whole off: with the machine entry disabled and the user
    // entry on, the answer is still false. A file that cannot be understood is a failure, not
    // "off", and a mark that is not a boolean is passed over.
    const ReadingCase cases[] = {
        {"nothing", nullptr, nullptr, false},
        {"machine entry", on.c_str(), nullptr, true},
        {"user entry", nullptr, on.c_str(), true},
        {"marks that say on", gnome_on.c_str(), nullptr, true},
        {"user entry hidden", nullptr, hidden.c_str(), false},
        {"user entry turned off", nullptr, gnome_off.c_str(), false},
        {"machine entry hidden by the user", on.c_str(), "[Desktop Entry]\nHidden=true\n", false},
        {"machine entry turned off", gnome_off.c_str(), on.c_str(), false},
        {"a mark that is not a boolean", not_boolean.c_str(), nullptr, true},
        {"machine file not a key file", "garbage", nullptr, std::nullopt},
        {"user file of another kind", nullptr, "[Other]\nExec=x\n", std::nullopt},
        {"user file not valid UTF-8", nullptr, "[Desktop Entry]\nName=\xff\n", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both trees go before each row, or an entry from the row before would count in this one.
        fs::remove_all(root_ + "/etc");
        fs::remove_all(root_ + "/home");
        if (c.machine != nullptr) {
            write(folders_.machine, c.machine);
        }
        if (c.user != nullptr) {
            write(folders_.user, c.user);
        }
        auto answer = autostart().is_enabled();
        // Stops the test when one side has a value and the other has not, so both dereferences
        // below are valid.
        ASSERT_EQ(answer.has_value(), c.answer.has_value()) << (answer ? "" : answer.error().message);
        if (answer) {
            EXPECT_EQ(*answer, *c.answer);
        }
    }
}

TEST_F(AutostartTest, EnableWritesTheMachineEntryAndClearsItsMark) {
    write(folders_.machine, std::string(entry) + "Hidden=true\n");
    ASSERT_TRUE(autostart().enable());
    // The text is compared whole: Hidden is gone, Exec names the new path instead of the old one,
    // and TryExec and the enabled mark are added.
    EXPECT_EQ(read(folders_.machine),
              "[Desktop Entry]\nType=Application\nName=TAVIQ\nTryExec=/opt/taviq/taviq\n"
              "Exec=\"/opt/taviq/taviq\" --hidden\nX-GNOME-Autostart-enabled=true\n");
    // A successful write to the machine's folder leaves the user's folder alone.
    EXPECT_EQ(read(folders_.user), std::nullopt);
    EXPECT_EQ(autostart().is_enabled(), true);
}

TEST_F(AutostartTest, DisableRemovesBothEntries) {
    write(folders_.machine, entry);
    write(folders_.user, entry);
    ASSERT_TRUE(autostart().disable());
    EXPECT_EQ(read(folders_.machine), std::nullopt);
    EXPECT_EQ(read(folders_.user), std::nullopt);
    EXPECT_EQ(autostart().is_enabled(), false);
    EXPECT_TRUE(autostart().disable()) << "nothing to remove is no failure";
}

TEST_F(AutostartTest, AnErrorOtherThanAccessDeniedDoesNotFallBack) {
    // With a plain file where the folder belongs, nothing can be created in or removed from it,
    // and the error is of another kind than AccessDenied. Both calls must report it, and enable
    // must not write to the user's folder instead.
    fs::create_directories(root_ + "/etc/xdg");
    std::ofstream(folders_.machine) << "a file where the folder should be";
    EXPECT_FALSE(autostart().enable());
    EXPECT_EQ(read(folders_.user), std::nullopt);
    EXPECT_FALSE(autostart().disable());
}

// The file system as an ordinary user finds it: the system's folder may be read, not changed.
class SystemFolderReadOnly final : public EntryFiles {
public:
    explicit SystemFolderReadOnly(std::string folder) : folder_(std::move(folder)) {}
    taviq::shell::Result<std::optional<std::string>> read(const std::string& path, std::size_t limit) override {
        // Reads go through to the real files, so a machine entry that cannot be changed still
        // counts in is_enabled.
        return files_->read(path, limit);
    }
    taviq::shell::Result<> write(const std::string& folder, const std::string& path,
                                 const std::string& contents) override {
        if (folder == folder_)
            return denied(path);
        return files_->write(folder, path, contents);
    }
    taviq::shell::Result<> remove(const std::string& path) override {
        // Only the full path is given here, so the folder is matched with a slash after it.
        // Without the slash, a sibling folder whose name begins the same would be refused too.
        if (path.starts_with(folder_ + "/"))
            return denied(path);
        return files_->remove(path);
    }

private:
    static std::unexpected<taviq::shell::Error> denied(const std::string& path) {
        // The kind is what matters: the fallback hangs on AccessDenied, and another kind would
        // make enable fail.
        return taviq::shell::failure(taviq::shell::Error::Kind::AccessDenied, path + ": Permission denied");
    }
    std::string folder_;
    std::unique_ptr<EntryFiles> files_ = system_entry_files();
};

// The entry goes to the user's folder, and a machine-wide entry stays in place when it cannot be
// removed.
TEST_F(AutostartTest, AccessDeniedFallsBackToTheUsersFolder) {
    // Each call needs a wrapper of its own, because ownership of it moves into the XdgAutostart.
    auto as_ordinary_user = [&] { return autostart(std::make_unique<SystemFolderReadOnly>(folders_.machine)); };
    EXPECT_TRUE(as_ordinary_user().enable());
    EXPECT_EQ(read(folders_.machine), std::nullopt);
    EXPECT_TRUE(read(folders_.user).has_value());

    write(folders_.machine, entry);
    EXPECT_TRUE(as_ordinary_user().disable());
    EXPECT_TRUE(read(folders_.machine).has_value());
    EXPECT_EQ(read(folders_.user), std::nullopt);
    // A successful disable does not mean off in this case: the machine entry that stayed behind
    // still starts the program.
    EXPECT_EQ(autostart().is_enabled(), true);
}

// Anything but a regular file of a sensible length in the entry's place is no entry: a named pipe
// with no writer (which a plain read would wait on for ever), a link to an endless device, a file
// far longer than any entry. Turning start at login on puts a regular file in its place.
TEST_F(AutostartTest, WhatIsNotARegularFileOfAnEntrysLengthIsNoEntryAndIsReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); }},
        {"link to a folder", [&](const std::string& path) { fs::create_symlink(root_, path); }},
        {"too long",
         [](const std::string& path) {
             // A valid entry followed by 1 << 20, or 1,048,576, characters of one comment line.
             // Its beginning would read as an enabled entry, so length is the reason to turn it
             // down.
             std::ofstream(path) << std::string(entry) + std::string(1 << 20, '#');
         }},
    };
    for (const auto& c : cases) {
        for (const auto* folder : {&folders_.machine, &folders_.user}) {
            SCOPED_TRACE(std::string(c.name) +
                         (folder == &folders_.machine ? " in the system's folder" : " in the user's"));
            fs::remove_all(root_ + "/etc");
            fs::remove_all(root_ + "/home");
            fs::create_directories(*folder);
            const std::string path = *folder + "/TAVIQ.desktop";
            c.make(path);
            // The answer is a plain false and not a failure, unlike a regular file with unreadable
            // contents in the reading test above.
            EXPECT_EQ(autostart().is_enabled(), false);
            // For the user's folder, the machine's is made read-only so that enable falls back to
            // the path under test. With the ordinary files it would write to the machine's folder
            // and leave this one as it was.
            auto files = folder == &folders_.user ? std::make_unique<SystemFolderReadOnly>(folders_.machine)
                                                  : system_entry_files();
            ASSERT_TRUE(autostart(std::move(files)).enable());
            // symlink_status does not follow links, so a link left in place would fail here even
            // if it led to a regular file.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
            EXPECT_EQ(autostart().is_enabled(), true);
        }
    }
    // A link to an entry is read as the entry.
    fs::remove_all(root_ + "/etc");
    write(root_ + "/elsewhere", entry);
    fs::create_directories(folders_.machine);
    fs::create_symlink(root_ + "/elsewhere/TAVIQ.desktop", folders_.machine + "/TAVIQ.desktop");
    EXPECT_EQ(autostart().is_enabled(), true);
}

TEST(DesktopExecLine, QuotesThePathAndEscapes) {
    struct Case {
        const char* executable;
        const char* line;
    };
    // Inside the quotes, a dollar sign, backquote, double quote or backslash gets a backslash
    // before it. A percent sign is doubled instead, since a single one starts a field code in an
    // Exec line. The plain argument stays unquoted.
    const Case cases[] = {
        {"/usr/bin/taviq", R"("/usr/bin/taviq" --hidden)"},
        {"/home/a b/taviq", R"("/home/a b/taviq" --hidden)"},
        {"/opt/$x/`q`/\"t\"/taviq", R"("/opt/\$x/\`q\`/\"t\"/taviq" --hidden)"},
        {"/opt/back\\slash/taviq", R"("/opt/back\\slash/taviq" --hidden)"},
        {"/opt/100%/taviq", R"("/opt/100%%/taviq" --hidden)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(desktop_exec_line(c.executable, {"--hidden"}), c.line) << c.executable;
    }
}

}  // namespace
