/*
 * Checks the tray and what its menu entries do. menu_click passes an id, and the effect shows in
 * the window's calls, in the app's journal or in the exit status that run returns. Page commands
 * navigate and then bring the window forward; the start-at-login entry changes the registration
 * and sets its mark from a second reading; restart and quit end the loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program.hpp"
#include "taviq/configuration.hpp"

namespace taviq::testing {
namespace {

using Kind = shell::MenuEntry::Kind;
// Windows starts the programs listed under this key when a user logs in. The tests use the value
// TAVIQ in it, in the machine's hive and in the user's.
constexpr std::u16string_view run_key = u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// A plain copy of what a menu entry shows; the defaulted comparison lets whole menus be compared
// as vectors.
struct Entry {
    Kind kind;
    std::string id;
    std::string text;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> entries(const TestApp& app) {
    std::vector<Entry> out;
    for (const auto& entry : app.menu()->entries()) {
        out.push_back({entry->kind(), entry->id(), entry->text()});
        EXPECT_TRUE(entry->enabled());
    }
    return out;
}

TEST(Tray, HasItsIconTooltipAndSevenEntries) {
    Program program;
    program.run([](TestApp& app) {
        ASSERT_TRUE(app.tray());
        EXPECT_EQ(app.tray()->id, "taviq");
        EXPECT_EQ(app.tray()->tooltip, "TAVIQ: the room of Oren Valtis");
        // A left click is what brings the window back, so it must not open the menu as well.
        EXPECT_EQ(app.tray()->menu_on_left_click, shell::MenuOnLeftClick::No);
#ifdef _WIN32
        const std::string boot_text = "Start with Windows";
#else
        const std::string boot_text = "Start at login";
#endif
        const std::vector<Entry> expected{
            {Kind::Item, "room", "Open the room"},
            {Kind::Item, "lees", "Open Read"},
            {Kind::Separator, "", ""},
            {Kind::Check, "boot", boot_text},
            {Kind::Separator, "", ""},
            {Kind::Item, "restart", "Restart TAVIQ"},
            {Kind::Item, "quit", "Quit TAVIQ"},
        };
        EXPECT_EQ(entries(app), expected);
    });
}

TEST(MenuCommands, PageCommandsNavigateTheHomeSiteAndBringTheWindowForward) {
    struct Case {
        std::string home;
        std::string id;
        std::string navigated;  // empty: nothing is navigated
    };
    // Only scheme, host and port of the home address survive. Its path, query and fragment are
    // dropped, so /deep/page?x=1#part with lees gives /read/?from=room on the same host. A data:
    // address offers no such base, and the command then just brings the window forward.
    const Case cases[] = {
        {"https://orenvaltis.com/", "room", "https://orenvaltis.com/"},
        {"https://orenvaltis.com/", "lees", "https://orenvaltis.com/read/?from=room"},
        {"https://orenvaltis.com/deep/page?x=1#part", "room", "https://orenvaltis.com/"},
        {"https://orenvaltis.com/deep/page?x=1#part", "lees", "https://orenvaltis.com/read/?from=room"},
        {"http://127.0.0.1:8123/start", "lees", "http://127.0.0.1:8123/read/?from=room"},
        {"data:text/html,<p>room</p>", "room", ""},  // a home that cannot serve as a base
        {"data:text/html,<p>room</p>", "lees", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home + " " + c.id);
        Program program;
        program.platform.system_.set_environment("TAVIQ_URL", c.home);
        program.run([&](TestApp& app) {
            TestWindow* window = app.window("main");
            window->minimize();
            app.menu_click(c.id);
            std::vector<std::string> expected{"show", "unminimize", "set_focus"};
            if (!c.navigated.empty())
                expected.insert(expected.begin(), "navigate " + c.navigated);
            EXPECT_EQ(window->calls(), expected);
            EXPECT_FALSE(window->minimized());
            if (!c.navigated.empty()) {
                EXPECT_EQ(window->page(), c.navigated);
            }
        });
    }
}

// An hour is well past the 900 s threshold, so a tray click would reload. A page command changes
// the page itself and leaves the reload out, even when its navigation fails.
TEST(MenuCommands, APageCommandAfterAnHourHiddenNavigatesOnceWithoutReload) {
    for (bool navigation_fails : {false, true}) {
        Program program;
        program.run([&](TestApp& app) {
            TestWindow* window = app.window("main");
            if (navigation_fails)
                window->failing.insert("navigate");
            app.request_close("main");
            app.test_system().advance(1h);
            window->clear_calls();
            app.menu_click("lees");
            EXPECT_EQ(window->calls(),
                      (std::vector<std::string>{"navigate https://orenvaltis.com/read/?from=room", "show",
                                                "unminimize", "set_focus"}));
            EXPECT_TRUE(window->visible());
        });
    }
}

// A click reads the registration, enables or disables it, then reads it again, and the mark
// follows that second reading rather than the change that was asked for. A failed first reading
// counts as not registered, so enable is tried; if the second fails too, the mark shows on,
// although registered_after is false in that case.
TEST(MenuCommands, StartAtLoginFollowsTheRegistrationAsReadBack) {
    struct Case {
        const char* name;
        std::function<void(shell::test::MemoryRegistry&)> arrange;
        bool checked_at_start;
        bool checked_after;
        bool registered_after;
    };
    const auto registered_machine_wide = [](shell::test::MemoryRegistry& r) {
        // The data is x in UTF-16LE, 'x' and 0, followed by a two-byte terminator. It is not the
        // program's path: in these cases such a value is enough to count as registered.
        r.set(shell::Hive::LocalMachine, run_key, u"TAVIQ", {shell::ValueType::String, {'x', 0, 0, 0}});
    };
    const Case cases[] = {
        {"unregistered: registers", [](auto&) {}, false, true, true},
        {"registered: removes",
         [](auto& r) {
             r.set(shell::Hive::CurrentUser, run_key, u"TAVIQ", {shell::ValueType::String, {'x', 0, 0, 0}});
         },
         true, false, false},
        {"machine-wide and not removable: stays checked",
         [&](auto& r) {
             registered_machine_wide(r);
             // Without write access the value cannot be removed, so the second reading still finds
             // it.
             r.deny_writes(shell::Hive::LocalMachine);
         },
         true, true, true},
        {"enable fails: the mark follows the registry",
         [](auto& r) {
             r.deny_writes(shell::Hive::LocalMachine);
             r.deny_writes(shell::Hive::CurrentUser);
         },
         false, false, false},
        {"both queries fail: enable is tried and the mark shows on",
         [](auto& r) {
             r.fail(shell::Hive::LocalMachine, {"bad", shell::Error::Kind::Platform});
         },
         false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        c.arrange(program.platform.registry);
        program.run([&](TestApp& app) {
            auto* boot = app.check_item("boot");
            EXPECT_EQ(boot->checked(), c.checked_at_start);
            // Start-up has already filled the journal, with an is_enabled of its own; only the
            // entries from here on belong to the click.
            const auto before = app.journal.size();
            app.menu_click("boot");
            EXPECT_EQ(boot->checked(), c.checked_after);
            const std::vector<std::string> calls(app.journal.begin() + static_cast<std::ptrdiff_t>(before),
                                                 app.journal.end());
            EXPECT_EQ(calls, (std::vector<std::string>{"is_enabled", c.checked_at_start ? "disable" : "enable",
                                                       "is_enabled"}));
        });
        const bool registered = program.platform.registry.get(shell::Hive::LocalMachine, run_key, u"TAVIQ") ||
                                program.platform.registry.get(shell::Hive::CurrentUser, run_key, u"TAVIQ");
        EXPECT_EQ(registered, c.registered_after);
    }
}

// The registration does not depend on the mark: when the mark cannot be changed it stays off,
// while the program is registered all the same.
TEST(MenuCommands, AFailingCheckMarkIsIgnored) {
    Program program;
    program.run([](TestApp& app) {
        app.failing.insert("set_checked");
        app.menu_click("boot");
        EXPECT_FALSE(app.check_item("boot")->checked());
        EXPECT_EQ(app.autostart().is_enabled(), true);
    });
}

// The program path is dropped and the rest kept in order, so the copy of a program started with
// --hidden is given --hidden too.
TEST(MenuCommands, RestartKeepsTheArgumentsLessTheProgramPath) {
    Program program;
    program.platform.system_.set_arguments({program_path, "--hidden", "--other"});
    EXPECT_EQ(program.run([](TestApp& app) {
        app.menu_click("restart");
        ASSERT_TRUE(app.restarted_with());
        EXPECT_EQ(*app.restarted_with(), (std::vector<std::optional<std::string>>{"--hidden", "--other"}));
    }),
              0);
}

TEST(MenuCommands, ARestartThatCannotStartACopyLeavesThisOneRunningSilently) {
    Program program;
    EXPECT_EQ(program.run([](TestApp& app) {
        app.restart_fails = true;
        app.menu_click("restart");
        EXPECT_FALSE(app.exit_status());
        EXPECT_TRUE(app.tray());
    }),
              255);  // still running
    EXPECT_TRUE(program.platform.errors.empty());
}

// Closing only hides the window and is cancelled; quit ends the loop whether the window is hidden
// or not.
TEST(MenuCommands, QuitEndsWithStatusZeroEvenWhileHidden) {
    Program program;
    EXPECT_EQ(program.run([](TestApp& app) {
        app.request_close("main");
        app.menu_click("quit");
    }),
              0);
}

TEST(MenuCommands, OtherIdsDoNothing) {
    Program program;
    EXPECT_EQ(program.run([](TestApp& app) {
        const auto before = app.journal.size();
        // Ids have to match exactly, case and blanks included; taviq is the id of the tray, not of
        // an entry.
        for (const char* id : {"", "Room", "QUIT", "quit ", " boot", "open", "separator", "taviq"}) {
            app.menu_click(id);
        }
        EXPECT_TRUE(app.window("main")->calls().empty());
        EXPECT_EQ(app.journal.size(), before);
    }),
              255);
}

}  // namespace
}  // namespace taviq::testing
