// The Downloads folder as downloads fill it, on a folder of the test's own: names no file or running
// download has, partial files beside them, and the move that never overwrites.
#include "gtk/features/download_folder.hpp"

#include <glib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using taviq::shell::gtk::DownloadFolder;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// GLib reads the user's folders once a process: one test.
TEST(DownloadFolder, NamesReservedWrittenBesideAndMovedWithoutOverwriting) {
    char pattern[] = "/tmp/taviq-downloads-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "config");
    std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n";
    g_setenv("HOME", root.c_str(), TRUE);
    g_setenv("XDG_CONFIG_HOME", (root / "config").c_str(), TRUE);
    const fs::path folder = root / "Fetched";
    const mode_t umask_was = umask(002);

    DownloadFolder downloads;
    const auto first = downloads.reserve("report.txt");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->name, "report.txt");
    EXPECT_EQ(first->partial, (folder / "report.txt.part").string());
    const auto second = downloads.reserve("report.txt");  // while the first runs
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->name, "report (1).txt");

    // The user saves a file of that name while the first is written: the first counts up past the
    // second's name, and the user's file stays as it was.
    std::ofstream(first->partial, std::ios::binary) << "first";
    std::ofstream(folder / "report.txt") << "the user's";
    const auto saved = downloads.keep(*first);
    EXPECT_EQ(saved, (folder / "report (2).txt").string());
    EXPECT_EQ(contents(folder / "report (2).txt"), "first");
    EXPECT_EQ(contents(folder / "report.txt"), "the user's");
    EXPECT_FALSE(fs::exists(first->partial));
    struct stat status {};
    ASSERT_EQ(stat((folder / "report (2).txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "writable by the user alone";

    // A failed one leaves nothing, its engine's file neither, and its name is free again.
    std::ofstream(second->partial) << "cut";
    std::ofstream(second->partial + ".wkdownload") << "cut";
    downloads.discard(*second);
    EXPECT_FALSE(fs::exists(second->partial));
    EXPECT_FALSE(fs::exists(second->partial + ".wkdownload"));
    const auto again = downloads.reserve("report.txt");
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->name, "report (1).txt");

    umask(umask_was);
    fs::remove_all(root);
}

}  // namespace
