#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "gtk/autostart.hpp"

namespace fs = std::filesystem;
using taviq::shell::gtk::AutostartFolders;
using taviq::shell::gtk::desktop_exec_line;
using taviq::shell::gtk::XdgAutostart;

namespace {

constexpr const char* entry = "[Desktop Entry]\nType=Application\nName=TAVIQ\nExec=\"/old/taviq\" --hidden\n";

class AutostartTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/taviq-autostart-XXXXXX";
        root_ = mkdtemp(pattern);
        folders_ = {root_ + "/etc/xdg/autostart", root_ + "/home/.config/autostart"};
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& folder, const std::string& contents) {
        fs::create_directories(folder);
        std::ofstream(folder + "/TAVIQ.desktop") << contents;
    }
    std::optional<std::string> read(const std::string& folder) {
        std::ifstream in(folder + "/TAVIQ.desktop");
        if (!in) {
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    XdgAutostart autostart() { return XdgAutostart(folders_, "TAVIQ", "/opt/taviq/taviq", {"--hidden"}); }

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
        fs::remove_all(root_ + "/etc");
        fs::remove_all(root_ + "/home");
        if (c.machine != nullptr) {
            write(folders_.machine, c.machine);
        }
        if (c.user != nullptr) {
            write(folders_.user, c.user);
        }
        auto answer = autostart().is_enabled();
        ASSERT_EQ(answer.has_value(), c.answer.has_value()) << (answer ? "" : answer.error().message);
        if (answer) {
            EXPECT_EQ(*answer, *c.answer);
        }
    }
}

TEST_F(AutostartTest, EnableWritesTheMachineEntryAndClearsItsMark) {
    write(folders_.machine, std::string(entry) + "Hidden=true\n");
    ASSERT_TRUE(autostart().enable());
    EXPECT_EQ(read(folders_.machine),
              "[Desktop Entry]\nType=Application\nName=TAVIQ\nTryExec=/opt/taviq/taviq\n"
              "Exec=\"/opt/taviq/taviq\" --hidden\nX-GNOME-Autostart-enabled=true\n");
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
    fs::create_directories(root_ + "/etc/xdg");
    std::ofstream(folders_.machine) << "a file where the folder should be";
    EXPECT_FALSE(autostart().enable());
    EXPECT_EQ(read(folders_.user), std::nullopt);
    EXPECT_FALSE(autostart().disable());
}

// An ordinary user may not write the system's folder: the entry goes to the user's, and a
// machine-wide entry stays in place when it cannot be removed. The work runs in a user namespace of
// its own, where not even root may override the system folder's read-only mode.
TEST_F(AutostartTest, AccessDeniedFallsBackToTheUsersFolder) {
    fs::create_directories(folders_.machine);
    fs::create_directories(folders_.user);
    const auto read_only = fs::perms::owner_read | fs::perms::owner_exec;
    fs::permissions(folders_.machine, read_only);
    auto as_ordinary_user = [&](auto work) {
        const pid_t child = fork();
        if (child == 0) {
            _exit(unshare(CLONE_NEWUSER) == 0 && work() ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(as_ordinary_user([&] { return autostart().enable().has_value(); }));
    EXPECT_EQ(read(folders_.machine), std::nullopt);
    EXPECT_TRUE(read(folders_.user).has_value());

    fs::permissions(folders_.machine, fs::perms::owner_all);
    write(folders_.machine, entry);
    fs::permissions(folders_.machine, read_only);
    EXPECT_TRUE(as_ordinary_user([&] { return autostart().disable().has_value(); }));
    EXPECT_TRUE(read(folders_.machine).has_value());
    EXPECT_EQ(read(folders_.user), std::nullopt);
    EXPECT_EQ(autostart().is_enabled(), true);
    fs::permissions(folders_.machine, fs::perms::owner_all);
}

TEST(DesktopExecLine, QuotesThePathAndEscapes) {
    struct Case {
        const char* executable;
        const char* line;
    };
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
