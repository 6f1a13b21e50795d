/*
 * Pins down the browser-like behaviour of keys, mouse history buttons and zoom levels. The tests
 * are tables: a row holds an input with the answer it must give, and a loop asks the function
 * under test and compares. An empty optional stands for "no command" or "no such level", so
 * refusals are checked in the same way as hits.
 */
#include "taviq/shell/shortcuts.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "taviq/shell/zoom_levels.hpp"

namespace taviq::shell {
namespace {

TEST(ShortcutCommand, FollowsTheBrowsersKeysAndNothingElse) {
    using enum Key;
    using enum Command;
    const auto none = Modifiers::None;
    const auto ctrl = Modifiers::Ctrl;
    const auto shift = Modifiers::Shift;
    const auto alt = Modifiers::Alt;
    struct Case {
        Key key;
        Modifiers modifiers;
        std::optional<Command> command;
    };
    // Modifiers have to match exactly, row by row: Shift is tolerated beside Ctrl for Plus but not
    // for Minus, and Alt+Left goes back while Alt+Shift+Left does nothing.
    const Case cases[] = {
        {F5, none, Reload},
        {R, ctrl, Reload},
        {R, ctrl | shift, ReloadBypassingCache},
        {F5, ctrl, ReloadBypassingCache},
        {F5, shift, ReloadBypassingCache},
        {Plus, ctrl, ZoomIn},
        {Plus, ctrl | shift, ZoomIn},  // plus is a shifted key on many layouts
        {Equal, ctrl, ZoomIn},
        {KeypadAdd, ctrl, ZoomIn},
        {Minus, ctrl, ZoomOut},
        {KeypadSubtract, ctrl, ZoomOut},
        {Digit0, ctrl, ZoomReset},
        {Keypad0, ctrl, ZoomReset},
        {Left, alt, Back},
        {Right, alt, Forward},
        {F, ctrl, Find},
        {P, ctrl, Print},
        // Typing stays typing: no modifier, the wrong one, or one too many.
        {R, none, std::nullopt},
        {F, shift, std::nullopt},
        {Left, none, std::nullopt},
        {Left, ctrl, std::nullopt},
        {Left, alt | shift, std::nullopt},
        {Minus, ctrl | shift, std::nullopt},
        {P, ctrl | alt, std::nullopt},
        {F5, alt, std::nullopt},
        {Other, ctrl, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcut_command(c.key, c.modifiers), c.command)
            << static_cast<int>(c.key) << " with " << static_cast<unsigned>(c.modifiers);
    }
    EXPECT_EQ(mouse_command(HistoryButton::Back), Back);
    EXPECT_EQ(mouse_command(HistoryButton::Forward), Forward);
}

TEST(ZoomLevels, StepThroughTheBrowsersLevelsAndStopAtTheEnds) {
    struct Case {
        double level;
        double in;
        double out;
    };
    // A level a hair above a step counts as that step: 1.1000001 goes out to 1.0, not to 1.1.
    // Outside the range both directions lead to the nearest end, so 0.1 gives 0.25 twice and 9.0
    // gives 5.0 twice.
    const Case cases[] = {
        {1.0, 1.1, 0.9},        {1.1, 1.25, 1.0},  {0.25, 0.33, 0.25},
        {5.0, 5.0, 4.0},        {1.05, 1.1, 1.0},  // between two steps: to the next one either way
        {1.1000001, 1.25, 1.0}, {0.1, 0.25, 0.25}, {9.0, 5.0, 5.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(zoom_in(c.level), c.in) << c.level;
        EXPECT_DOUBLE_EQ(zoom_out(c.level), c.out) << c.level;
    }
}

TEST(ZoomLevels, RestoresOnlyALevelTheProgramCouldHaveSet) {
    EXPECT_EQ(restored_zoom(1.25), 1.25);
    EXPECT_EQ(restored_zoom(0.25), 0.25);
    EXPECT_EQ(restored_zoom(5.0), 5.0);
    // 0.2 and 5.5 lie just outside the range of 0.25 to 5.0. NaN needs its own row because it
    // compares false with any bound, so a test for "too small or too large" alone would let it
    // through.
    for (double bad : {0.0, -1.0, 0.2, 5.5, 1e300, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(restored_zoom(bad), std::nullopt) << bad;
    }
}

}  // namespace
}  // namespace taviq::shell
