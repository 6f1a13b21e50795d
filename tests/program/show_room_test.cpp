/*
 * Checks when bringing the main window back also reloads its page. Two tests work on plain values:
 * how the threshold is read from the environment, and how two instants are compared with it.
 * Others drive an app on a test clock: the window is closed, the clock advanced and the tray
 * clicked, and the window's recorded calls must equal one of two lists. The lists are compared
 * whole and in order, so the hide left by a close has to be cleared before the click.
 */
#include "window/show_room.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "program.hpp"
#include "window/hidden.hpp"
#include "window/stale_threshold.hpp"

namespace taviq::testing {
namespace {

const std::vector<std::string> brought_forward{"show", "unminimize", "set_focus"};
const std::vector<std::string> reloaded_and_brought_forward{"eval location.reload()", "show", "unminimize",
                                                            "set_focus"};

TEST(MainWindow, IsCreatedWithItsAttributes) {
    Program program;
    program.run([](TestApp& app) {
        const auto& options = app.window("main")->options();
        EXPECT_EQ(options.title, "Oren Valtis");
        EXPECT_EQ(options.inner_size.width, 1400u);
        EXPECT_EQ(options.inner_size.height, 860u);
        EXPECT_EQ(options.min_inner_size.width, 480u);
        EXPECT_EQ(options.min_inner_size.height, 360u);
        EXPECT_EQ(options.visibility, shell::Visibility::Shown);
        EXPECT_TRUE(options.on_navigation && options.on_new_window);
    });
}

// A value counts when it is ASCII digits, with at most one plus sign before them, and fits in 64
// unsigned bits. 18446744073709551615 is 2^64 - 1 and is kept; one more falls back to 900 instead
// of being clamped. Leading zeros stay decimal, so 00900 is 900, and blanks are not trimmed.
TEST(StaleThreshold, ReadsTaviqStaleSecsOrFallsBackTo900) {
    struct Case {
        std::optional<std::string> value;
        std::uint64_t threshold;
    };
    const Case cases[] = {
        {std::nullopt, 900},
        {"0", 0},
        {"600", 600},
        {"+600", 600},
        {"00900", 900},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", 900},
        {"99999999999999999999999", 900},
        {" 600", 900},
        {"600 ", 900},
        {"-5", 900},
        {"-0", 900},
        {"", 900},
        {"+", 900},
        {"++600", 900},
        {"1e3", 900},
        {"0x10", 900},
        {"6_00", 900},
        {"\xd9\xa6", 900},            // ARABIC-INDIC DIGIT SIX is no ASCII digit
        {std::string("6\xff"), 900},  // not valid text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or("(unset)"));
        shell::test::TestSystem system;
        // An unset variable and one set to empty text are separate cases, though both end at 900.
        if (c.value)
            system.set_environment("TAVIQ_STALE_SECS", *c.value);
        EXPECT_EQ(stale_threshold(system), c.threshold);
    }
}

// Elapsed time is cut to whole seconds and then compared with >=, so 900 s less a nanosecond
// counts as 899 and is not yet stale. A clock behind the instant counts as zero seconds elapsed,
// which is stale only for threshold 0; a negative difference turned into an unsigned number would
// be huge and pass 900 at once.
TEST(IsStale, CountsWholeSecondsOutOfSightAgainstTheThreshold) {
    using std::chrono::seconds;
    // Five hours are 18000 s, so the case 5000 s earlier still lies at a positive time, 13000 s.
    const shell::Instant hidden{std::chrono::hours(5)};
    struct Case {
        const char* name;
        shell::Instant now;
        std::uint64_t threshold;
        bool stale;
    };
    const Case cases[] = {
        {"at the threshold", hidden + seconds(900), 900, true},
        {"a nanosecond short", hidden + seconds(900) - std::chrono::nanoseconds(1), 900, false},
        {"long after", hidden + std::chrono::hours(24 * 365), 900, true},
        {"at once, threshold 0", hidden, 0, true},
        {"at once", hidden, 1, false},
        {"clock behind the instant", hidden - seconds(5000), 900, false},
        {"clock behind, threshold 0", hidden - seconds(1), 0, true},
        {"threshold beyond any clock", hidden + std::chrono::hours(24 * 365 * 100),
         std::numeric_limits<std::uint64_t>::max(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_stale(hidden, c.now, c.threshold), c.stale) << c.name;
}

TEST(ShowRoom, ReloadsOnlyAfterTheThresholdSinceTheClose) {
    struct Case {
        std::optional<std::string> stale_secs;
        // Nanoseconds can hold the longest case: 24h * 365 * 100 is 3153600000 s, about 3.15e18
        // ns, below the signed 64-bit limit of about 9.22e18.
        std::chrono::nanoseconds hidden_for;
        bool reload;
    };
    const Case cases[] = {
        {std::nullopt, 899s, false},
        {std::nullopt, 899s + 999ms, false},  // the fraction of a second is dropped
        {std::nullopt, 900s, true},
        {std::nullopt, 24h, true},
        {"0", 0s, true},
        {"600", 599s, false},
        {"600", 600s, true},
        {"18446744073709551615", 24h * 365 * 100, false},
    };
    for (const auto& c : cases) {
        Program program;
        if (c.stale_secs)
            program.platform.system_.set_environment("TAVIQ_STALE_SECS", *c.stale_secs);
        program.run([&](TestApp& app) {
            app.request_close("main");
            app.test_system().advance(c.hidden_for);
            app.window("main")->clear_calls();
            app.left_click();
            EXPECT_EQ(app.window("main")->calls(), c.reload ? reloaded_and_brought_forward : brought_forward)
                << c.hidden_for.count();
        });
    }
}

// The first absence lasts 10 s, too short for a reload, and the return uses up the recorded
// instant. The second close records a new one, from which the 900 s count. The last click comes
// 900 s after a return with no close in between, and would reload if that return had left the
// instant in place.
TEST(ShowRoom, EachCloseReplacesTheInstantAndEachReturnClearsIt) {
    Program program;
    program.run([](TestApp& app) {
        TestWindow* window = app.window("main");
        app.request_close("main");
        app.test_system().advance(10s);
        app.left_click();
        app.request_close("main");
        app.test_system().advance(900s);
        window->clear_calls();
        app.left_click();
        EXPECT_EQ(window->calls(), reloaded_and_brought_forward);
        // A second click while shown finds nothing recorded.
        window->clear_calls();
        app.test_system().advance(900s);
        app.left_click();
        EXPECT_EQ(window->calls(), brought_forward);
    });
}

// No close happens here: starting with --hidden records the instant by itself. The default
// threshold of 900 s is 15 minutes, so 5 and 20 minutes fall on either side of it.
TEST(ShowRoom, AHiddenStartCountsFromStartUp) {
    for (auto [after, reload] : {std::pair{5min, false}, std::pair{20min, true}}) {
        Program program;
        program.platform.system_.set_arguments({program_path, "--hidden"});
        program.run([&, after = after, reload = reload](TestApp& app) {
            app.window("main")->clear_calls();
            app.test_system().advance(after);
            app.left_click();
            EXPECT_EQ(app.window("main")->calls(), reload ? reloaded_and_brought_forward : brought_forward);
        });
    }
}

TEST(ShowRoom, AMinimisedWindowThatWasNeverClosedIsNotReloaded) {
    Program program;
    program.run([](TestApp& app) {
        TestWindow* window = app.window("main");
        window->minimize();
        app.test_system().advance(24h);
        app.left_click();
        // Nothing was cleared after minimize(), so the exact match also shows that the test window
        // does not record it as a call. Minimising leaves no instant behind, hence no reload even
        // after 24 hours.
        EXPECT_EQ(window->calls(), brought_forward);
        EXPECT_FALSE(window->minimized());
    });
}

// A failing call is still recorded, so the full list shows that each step was tried although one
// of them failed.
TEST(ShowRoom, GoesOnPastEachFailure) {
    for (const char* failing : {"eval", "show", "unminimize", "set_focus"}) {
        SCOPED_TRACE(failing);
        Program program;
        program.run([&](TestApp& app) {
            TestWindow* window = app.window("main");
            window->failing.insert(failing);
            app.request_close("main");
            app.test_system().advance(900s);
            window->clear_calls();
            app.left_click();
            EXPECT_EQ(window->calls(), reloaded_and_brought_forward);
        });
    }
}

// The app is built by hand so that it has no window. Hidden starts out with an instant, so an
// empty take() afterwards means that show_room had already taken it.
TEST(ShowRoom, WithoutAWindowStillClearsHidden) {
    shell::test::TestSystem system;
    shell::test::MemoryRegistry registry;
    TestApp app{system, registry};
    auto& hidden = app.state().manage<Hidden>(system.now());
    show_room(app);
    EXPECT_EQ(hidden.take(), std::nullopt);
}

TEST(TrayEventRule, OnlyALeftReleaseBringsTheWindowBack) {
    using Kind = shell::TrayEvent::Kind;
    using shell::ButtonState;
    using shell::MouseButton;
    // Each of these differs from a left release in one respect: the first in state, the next two
    // in button, the last four in kind.
    const shell::TrayEvent ignored[] = {
        {Kind::Click, MouseButton::Left, ButtonState::Pressed},
        {Kind::Click, MouseButton::Right, ButtonState::Released},
        {Kind::Click, MouseButton::Middle, ButtonState::Released},
        {Kind::DoubleClick, MouseButton::Left, ButtonState::Released},
        {Kind::Enter, MouseButton::Left, ButtonState::Released},
        {Kind::Move, MouseButton::Left, ButtonState::Released},
        {Kind::Leave, MouseButton::Left, ButtonState::Released},
    };
    Program program;
    program.run([&](TestApp& app) {
        app.request_close("main");
        app.window("main")->clear_calls();
        for (const auto& event : ignored)
            app.tray_event(event);
        EXPECT_TRUE(app.window("main")->calls().empty());
        EXPECT_FALSE(app.window("main")->visible());
        app.left_click();
        EXPECT_TRUE(app.window("main")->visible());
    });
}

}  // namespace
}  // namespace taviq::testing
