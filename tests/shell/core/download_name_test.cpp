/*
 * Tables fix the results of safe_file_name, which flattens a suggested name into one visible file
 * name of at most 200 bytes, and of unique_file_name, which numbers a name until the caller's
 * predicate no longer reports it as taken.
 */
#include "taviq/shell/download_name.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace taviq::shell {
namespace {

TEST(SafeFileName, KeepsTheFileInTheFolderAndInSight) {
    struct Case {
        std::string suggested;
        std::string name;
    };
    const std::string long_stem(300, 'a');
    const std::string euro = "\xe2\x82\xac";  // three bytes
    // 300 bytes in all. With ".txt" kept, 196 bytes are left for the stem, and a cut there would
    // split the 66th character, so the name ends up 199 bytes long.
    std::string euros;
    for (int i = 0; i < 100; ++i) {
        euros += euro;
    }
    // Separators become underscores and leading dots go: "../../.bashrc" turns into
    // ".._.._.bashrc" and then "_.._.bashrc". A name with nothing left becomes "download".
    const Case cases[] = {
        {"report.pdf", "report.pdf"},
        {"Kl\xc3\xa4nge und L\xc3\xa4rm.ogg", "Kl\xc3\xa4nge und L\xc3\xa4rm.ogg"},
        {"../../.bashrc", "_.._.bashrc"},
        {"/etc/passwd", "_etc_passwd"},
        {"C:\\Windows\\win.ini", "C:_Windows_win.ini"},
        {".hidden", "hidden"},
        {"...", "download"},
        {"", "download"},
        {"name.", "name."},
        {long_stem + ".tar", std::string(196, 'a') + ".tar"},
        {long_stem, std::string(200, 'a')},
        {"x." + long_stem, ("x." + long_stem).substr(0, 200)},  // an "extension" too long to keep
        {euros + ".txt", euros.substr(0, 195) + ".txt"},        // 65 whole characters, not 65.33
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safe_file_name(c.suggested), c.name) << c.suggested;
    }
}

TEST(UniqueFileName, CountsUpBeforeTheExtensionUntilANameIsFree) {
    struct Case {
        std::string name;
        std::set<std::string> taken;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {"a.txt", {}, "a.txt"},
        {"a.txt", {"a.txt"}, "a (1).txt"},
        {"a.txt", {"a.txt", "a (1).txt", "a (2).txt"}, "a (3).txt"},
        {"a.txt", {"a.txt", "a (2).txt"}, "a (1).txt"},
        {"README", {"README"}, "README (1)"},
        {"archive.tar.gz", {"archive.tar.gz"}, "archive.tar (1).gz"},
        {"name.", {"name."}, "name. (1)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unique_file_name(c.name, [&](const std::string& n) { return c.taken.contains(n); }), c.chosen)
            << c.name;
    }
    // With every name taken the search has to give up with nullopt instead of counting on without
    // end.
    EXPECT_EQ(unique_file_name("a.txt", [](const std::string&) { return true; }), std::nullopt);
}

}  // namespace
}  // namespace taviq::shell
