/*
 * Checks when a hidden page may be put to sleep. may_sleep decides from the window state, the time
 * hidden and the page's activity, and sleep_wait tells how long a timer still has to run.
 * PageSleep joins the two: hidden() starts a wait, timer_fired() either asks for sleep, sets the
 * rest of the wait or drops the matter, and shown() cancels it. Times are passed in, so no test
 * really waits.
 */
#include "taviq/shell/page_sleep.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

namespace taviq::shell {
namespace {

using namespace std::chrono_literals;

TEST(MaySleep, OnlyAPageHiddenForTheThresholdThatDoesNothingForTheUser) {
    const PageActivity idle;
    struct Case {
        const char* name;
        WindowState state;
        std::chrono::nanoseconds hidden_for;
        std::chrono::seconds after;
        PageActivity activity;
        bool sleeps;
    };
    // Each busy case differs from a sleeping one in a single flag, so any one of them is enough to
    // keep the page awake. The largest threshold in seconds does not fit in nanoseconds, so the
    // comparison must not convert it blindly.
    const Case cases[] = {
        {"hidden for the threshold", WindowState::Hidden, 900s, 900s, idle, true},
        {"hidden long after it", WindowState::Hidden, 24h, 900s, idle, true},
        {"a nanosecond short", WindowState::Hidden, 900s - 1ns, 900s, idle, false},
        {"threshold 0, at once", WindowState::Hidden, 0s, 0s, idle, true},
        {"clock behind the hiding", WindowState::Hidden, -5s, 1s, idle, false},
        {"threshold beyond any clock", WindowState::Hidden, std::chrono::nanoseconds::max(),
         std::chrono::seconds::max(), idle, false},
        // A minimised window comes back from the taskbar without a reload.
        {"minimised", WindowState::Minimized, 24h, 900s, idle, false},
        {"shown", WindowState::Shown, 24h, 900s, idle, false},
        {"playing a sound", WindowState::Hidden, 24h, 900s, {.playing_audio = true}, false},
        {"downloading", WindowState::Hidden, 24h, 900s, {.downloading = true}, false},
        {"a prompt open", WindowState::Hidden, 24h, 900s, {.prompt_open = true}, false},
        {"allowed to notify", WindowState::Hidden, 24h, 900s, {.may_notify = true}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(may_sleep(c.state, c.hidden_for, c.after, c.activity), c.sleeps) << c.name;
}

TEST(SleepWait, IsWhatIsLeftOfTheThreshold) {
    struct Case {
        std::chrono::nanoseconds hidden_for;
        std::chrono::seconds after;
        std::chrono::nanoseconds wait;
    };
    // The wait stays between zero and the whole threshold. The last threshold, 9223372036 s, would
    // still just fit in nanoseconds, but is already expected to give the largest wait, like the
    // ones beyond it.
    const Case cases[] = {
        {0s, 900s, 900s},
        {899s, 900s, 1s},
        {900s, 900s, 0s},
        {901s, 900s, 0s},
        {-5s, 900s, 900s},  // a clock behind the hiding counts as no time
        {0s, 0s, 0s},
        {0s, std::chrono::seconds::max(), std::chrono::nanoseconds::max()},
        {0s, std::chrono::seconds(std::numeric_limits<std::int64_t>::max() / 1'000'000'000),
         std::chrono::nanoseconds::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sleep_wait(c.hidden_for, c.after), c.wait)
            << c.hidden_for.count() << " of " << c.after.count();
}

TEST(PageSleep, AsksOnceWhenDueAndNotAfterAShow) {
    const Instant hidden{std::chrono::hours(3)};
    const PageActivity idle;
    PageSleep sleep;
    EXPECT_EQ(sleep.hidden(hidden, 900s), 900s);
    // A timer that came back early is set again for the rest.
    EXPECT_EQ(sleep.timer_fired(hidden + 600s, WindowState::Hidden, idle).wait, 300s);
    // An answer carries either a sleep or a new wait, not both: after 600 s the remaining 300 s
    // came back as a wait, and now the sleep comes without one.
    const SleepStep due = sleep.timer_fired(hidden + 900s, WindowState::Hidden, idle);
    EXPECT_TRUE(due.sleep);
    EXPECT_FALSE(due.wait);
    // Asked once.
    EXPECT_FALSE(sleep.timer_fired(hidden + 1000s, WindowState::Hidden, idle).sleep);

    // A page busy for the user stays awake, and is not asked again.
    sleep.hidden(hidden, 900s);
    // Being busy when the wait is over uses up the request. No new wait is given, so the page
    // sleeps only after another hidden() call, even if it falls idle later.
    const SleepStep busy = sleep.timer_fired(hidden + 900s, WindowState::Hidden, {.playing_audio = true});
    EXPECT_FALSE(busy.sleep);
    EXPECT_FALSE(busy.wait);
    EXPECT_FALSE(sleep.timer_fired(hidden + 2000s, WindowState::Hidden, idle).sleep);

    // Shown before the threshold: a late timer finds nothing to do.
    sleep.hidden(hidden, 900s);
    // The window state passed below is still Hidden, so it is shown() itself that must have
    // dropped the pending request.
    sleep.shown();
    const SleepStep after_show = sleep.timer_fired(hidden + 900s, WindowState::Hidden, idle);
    EXPECT_FALSE(after_show.sleep);
    EXPECT_FALSE(after_show.wait);
}

}  // namespace
}  // namespace taviq::shell
