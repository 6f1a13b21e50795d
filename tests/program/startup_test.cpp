/*
 * Runs start-up on a test platform, from the thread and the icon to the window and the tray, and
 * checks what a failure at each point leaves behind. A test arranges the platform first and then
 * calls run, which builds and sets up the app and hands it to the given function. The platform's
 * journal keeps the order of calls and its errors the lines written out; run returns the exit
 * status, or 255 when nothing ended the loop. The app does not exist before run, so changes to it
 * ahead of setup go through on_build.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "program.hpp"
#include "taviq/configuration.hpp"
#include "window/hidden.hpp"

namespace taviq::testing {
namespace {

// The hook on window creation looks for Hidden at that very moment: the state has to be managed
// before the window is made. 8388608 in the journal is 8 * 1024 * 1024, the 8MiB named by the
// message for a failed thread.
TEST(StartUp, AssemblesTheAppInOrderAndSetsUpWindowThenTray) {
    Program program;
    bool hidden_before_window = false;
    program.platform.on_build = [&](TestApp& app) {
        app.on_create_window = [&](TestApp& a, const shell::WindowOptions&) {
            hidden_before_window = a.state().find<Hidden>() != nullptr;
        };
    };
    EXPECT_EQ(program.run(), 255);  // still running: nothing ended the loop

    // The registration is read before the check item that shows it is made. TAVIQ_STALE_SECS is
    // absent from the list because it is read when the window is brought back, not at start-up.
    const shell::test::Journal expected{
        "thread 8388608",
        "program icon 32x32",
        "build single-instance start-at-login(--hidden) open-with-system",
        "environment TAVIQ_URL",
        "window main",
        "is_enabled",
        "item room",
        "item lees",
        "separator",
        "check item boot",
        "separator",
        "item restart",
        "item quit",
        "menu",
        "tray taviq",
    };
    EXPECT_EQ(program.platform.journal, expected);
    EXPECT_TRUE(hidden_before_window);
    EXPECT_TRUE(program.platform.errors.empty());
}

TEST(StartUp, BuildsTheContextFromTheConfiguration) {
    Program program;
    program.platform.metrics = {0, 0};
    program.run([](TestApp& app) {
        const auto& context = app.context();
        EXPECT_EQ(context.product_name, "TAVIQ");
        EXPECT_EQ(context.version, "1.0.4");
        EXPECT_EQ(context.identifier, "com.orenvaltis.taviq");
        ASSERT_TRUE(context.default_window_icon);
        EXPECT_EQ(context.default_window_icon->width, 32u);
        EXPECT_EQ(context.default_window_icon->height, 32u);
        // The window and the tray show the default window icon.
        EXPECT_EQ(app.window("main")->options().icon, app.tray()->icon);
        EXPECT_EQ(app.tray()->icon->rgba, context.default_window_icon->rgba);
        EXPECT_TRUE(context.assets("/index.html"));
    });
    EXPECT_EQ(program.platform.journal[1], "program icon 32x32");  // metrics below 1 count as 32
}

// The whole argument has to match: other case, a trailing blank or a value after = makes it fail.
// Its position does not matter, the program path's included, and an argument that is not valid
// text is passed over, so a --hidden after it still counts.
TEST(StartUp, HiddenStartIsAnExactHiddenArgumentAnywhere) {
    struct Case {
        std::vector<std::optional<std::string>> arguments;
        bool hidden;
    };
    const Case cases[] = {
        {{program_path}, false},
        {{program_path, "--hidden"}, true},
        {{program_path, "--autostart", "--hidden", "extra"}, true},
        {{"--hidden"}, true},  // the program path counts too
        {{program_path, std::nullopt, "--hidden"}, true},
        {{program_path, "--Hidden"}, false},
        {{program_path, "--HIDDEN"}, false},
        {{program_path, "--hidden=1"}, false},
        {{program_path, "--hidden="}, false},
        {{program_path, "-hidden"}, false},
        {{program_path, "/hidden"}, false},
        {{program_path, "--hidden "}, false},
        {{program_path, "---hidden"}, false},
        {{program_path, std::nullopt}, false},  // an argument that is not valid text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        Program program;
        program.platform.system_.set_arguments(c.arguments);
        program.run([&](TestApp& app) {
            TestWindow* window = app.window("main");
            ASSERT_TRUE(window);
            EXPECT_EQ(window->visible(), !c.hidden);
            // A hidden start counts as hidden since start-up: 900 seconds later the page is stale.
            app.test_system().advance(900s);
            window->clear_calls();
            app.left_click();
            const bool reloaded =
                !window->calls().empty() && window->calls().front() == "eval location.reload()";
            EXPECT_EQ(reloaded, c.hidden);
            EXPECT_TRUE(window->visible());
        });
    }
}

TEST(StartUp, EachFailureWritesOneLineAndEndsWithANonZeroStatus) {
    struct Case {
        const char* name;
        // Platform faults are set directly, but the app's own set of failing calls can only be
        // filled from on_build, once the app is there and before setup uses it.
        std::function<void(Program&)> arrange;
        std::string message;
    };
    const Case cases[] = {
        {"thread", [](Program& p) { p.platform.thread_fails = true; },
         "unable to create thread with 8MiB stack"},
        {"build", [](Program& p) { p.platform.build_failure = shell::Error{"no event loop"}; },
         "TAVIQ could not start: no event loop"},
        {"window",
         [](Program& p) { p.platform.on_build = [](TestApp& a) { a.failing.insert("create_window"); }; },
         "Failed to setup app: create_window failed"},
        {"item", [](Program& p) { p.platform.on_build = [](TestApp& a) { a.failing.insert("create_item"); }; },
         "Failed to setup app: create_item failed"},
        {"check item",
         [](Program& p) { p.platform.on_build = [](TestApp& a) { a.failing.insert("create_check_item"); }; },
         "Failed to setup app: create_check_item failed"},
        {"separator",
         [](Program& p) { p.platform.on_build = [](TestApp& a) { a.failing.insert("create_separator"); }; },
         "Failed to setup app: create_separator failed"},
        {"menu", [](Program& p) { p.platform.on_build = [](TestApp& a) { a.failing.insert("create_menu"); }; },
         "Failed to setup app: create_menu failed"},
        {"tray", [](Program& p) { p.platform.on_build = [](TestApp& a) { a.failing.insert("build_tray"); }; },
         "Failed to setup app: build_tray failed"},
        {"no program icon",
         [](Program& p) {
             p.platform.program_icon = [](int, int) -> shell::Result<shell::IconBitmaps> {
                 return shell::failure("no icon resource");
             };
         },
         "TAVIQ has an icon"},
        {"monochrome program icon",
         [](Program& p) {
             // The icon lookup succeeds here, but the last two members of its result are empty;
             // start-up treats that like no icon at all and writes the same line.
             p.platform.program_icon = [](int w, int h) -> shell::Result<shell::IconBitmaps> {
                 return shell::IconBitmaps{
                     static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), {}, {}};
             };
         },
         "TAVIQ has an icon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        c.arrange(program);
        bool loop_ran = false;
        // Besides the non-zero status, two things matter: the function given to run is not called,
        // and errors holds exactly one line, so a failure is neither reported twice nor passed
        // over in silence.
        const int status = program.run([&](TestApp&) { loop_ran = true; });
        EXPECT_NE(status, 0);
        EXPECT_FALSE(loop_ran);
        EXPECT_EQ(program.platform.errors, std::vector<std::string>{c.message});
    }
}

// Unlike in the table of failures above, setup has finished here and the given function does run;
// the window reports its failure only then. The line still gets the setup prefix, and the status
// is 1.
TEST(StartUp, AMainWindowThatFailsAfterSetupEndsStartUpWithItsOneLine) {
    Program program;
    const int status = program.run([](TestApp& app) {
        app.window_fails("main", shell::Error{"the web view could not be created (0x80004005)"});
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(program.platform.errors,
              std::vector<std::string>{"Failed to setup app: the web view could not be created (0x80004005)"});
}

// A registration that cannot be read is shown as off and writes no error line; the tray is still
// made.
TEST(StartUp, AnUnreadableRegistrationLeavesTheEntryUncheckedAndStartUpGoing) {
    Program program;
    program.platform.registry.fail(shell::Hive::LocalMachine, {"bad", shell::Error::Kind::Platform});
    EXPECT_EQ(program.run([](TestApp& app) {
        ASSERT_TRUE(app.check_item("boot"));
        EXPECT_FALSE(app.check_item("boot")->checked());
        EXPECT_TRUE(app.tray());
    }),
              255);
    EXPECT_TRUE(program.platform.errors.empty());
}

TEST(StartUp, ARegisteredProgramShowsTheEntryChecked) {
    Program program;
    program.run([](TestApp& app) { ASSERT_TRUE(app.autostart().enable()); });
    Program again;
    // The second program takes over the registry of the first, like a later start on the same
    // machine, so the mark can only come from what enable() wrote.
    again.platform.registry = program.platform.registry;
    again.run([](TestApp& app) { EXPECT_TRUE(app.check_item("boot")->checked()); });
}

// The window has been hidden since start-up but the clock has not moved, so it comes forward
// without a reload. The --hidden carried by the second start does not keep it hidden.
TEST(StartUp, ASecondStartBringsTheWindowForwardWhateverItCarries) {
    Program program;
    program.platform.system_.set_arguments({program_path, "--hidden"});
    program.run([](TestApp& app) {
        TestWindow* window = app.window("main");
        window->clear_calls();
        app.second_start({program_path, "--hidden"}, "C:\\Users\\someone");
        EXPECT_TRUE(window->visible());
        EXPECT_EQ(window->calls(), (std::vector<std::string>{"show", "unminimize", "set_focus"}));
        // No second window, tray or state: only the clock's threshold was read.
        EXPECT_EQ(app.journal.back(), "environment TAVIQ_STALE_SECS");
        // This is the last entry of start-up, so the second start added just one entry after it.
        EXPECT_EQ(app.journal[app.journal.size() - 2], "tray taviq");
    });
}

TEST(StartUp, AStaleHiddenWindowIsReloadedOnASecondStart) {
    Program program;
    program.run([](TestApp& app) {
        app.request_close("main");
        // 15 minutes are 900 s, exactly the default threshold, which already counts as stale.
        app.test_system().advance(15min);
        app.window("main")->clear_calls();
        app.second_start({program_path}, "");
        EXPECT_EQ(app.window("main")->calls().front(), "eval location.reload()");
    });
}

// A close is answered by hiding the window: it stays the same object and no exit status is set.
// When hiding fails the window remains visible, yet the instant is recorded all the same, so the
// click 900 s later reloads in both cases.
TEST(WindowEventRule, AClosedWindowHidesAndRemembersWhen) {
    struct Case {
        const char* name;
        bool hide_fails;
    };
    for (const Case& c : {Case{"hides", false}, Case{"hiding fails", true}}) {
        SCOPED_TRACE(c.name);
        Program program;
        program.run([&](TestApp& app) {
            TestWindow* window = app.window("main");
            if (c.hide_fails)
                window->failing.insert("hide");
            app.request_close("main");
            ASSERT_EQ(app.window("main"), window);  // the close was cancelled
            EXPECT_EQ(window->calls(), (std::vector<std::string>{"hide"}));
            EXPECT_EQ(window->visible(), c.hide_fails);
            EXPECT_FALSE(app.exit_status());
            // Hidden holds the time of the close either way.
            app.test_system().advance(900s);
            app.left_click();
            // Entry 0 is the hide of the close, as the calls were not cleared; the reload is the
            // first call made by the click.
            EXPECT_EQ(window->calls()[1], "eval location.reload()");
        });
    }
}

}  // namespace
}  // namespace taviq::testing
