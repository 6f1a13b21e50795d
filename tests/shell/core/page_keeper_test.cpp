#include "taviq/shell/page_keeper.hpp"

#include <gtest/gtest.h>

namespace taviq::shell {
namespace {

using namespace std::chrono_literals;
using Action = PageStep::Action;

const url::Url room = *url::parse("https://orenvaltis.com/?taviqapp");
const url::Url read = *url::parse("https://orenvaltis.com/read/?from=room");

PageStep none(std::optional<Instant> wake_at = std::nullopt) {
    return {Action::None, std::nullopt, wake_at};
}

PageStep now(Action action) {
    return {action, std::nullopt, std::nullopt};
}

TEST(PageKeeper, WaitsForTheNetworkWithAGrowingDelayUntilALoadSucceeds) {
    PageKeeper keeper;
    EXPECT_EQ(keeper.load_failed(room, LoadFailure::Network, 10s),
              (PageStep{Action::ShowWaitingPage, room, 13s}));
    EXPECT_TRUE(keeper.waiting_for_network());

    EXPECT_EQ(keeper.timer_fired(12s), none(13s)) << "a timer that fires early changes nothing";
    EXPECT_EQ(keeper.timer_fired(13s), (PageStep{Action::Load, room, std::nullopt}));
    EXPECT_EQ(keeper.load_failed(room, LoadFailure::Network, 14s),
              (PageStep{Action::ShowWaitingPage, room, 20s}));
    EXPECT_EQ(keeper.timer_fired(20s), (PageStep{Action::Load, room, std::nullopt}));
    EXPECT_EQ(keeper.load_failed(room, LoadFailure::Network, 21s).wake_at, 33s);

    EXPECT_EQ(keeper.load_committed(), none());
    EXPECT_FALSE(keeper.waiting_for_network());
    EXPECT_EQ(keeper.timer_fired(40s), none());

    // A later failure starts again from the shortest wait.
    EXPECT_EQ(keeper.load_failed(room, LoadFailure::Network, 100s).wake_at, 103s);
}

TEST(PageKeeper, AnotherAddressStartsItsOwnWait) {
    PageKeeper keeper;
    keeper.load_failed(room, LoadFailure::Network, 0s);
    keeper.timer_fired(3s);
    EXPECT_EQ(keeper.load_failed(read, LoadFailure::Network, 4s),
              (PageStep{Action::ShowWaitingPage, read, 7s}));
}

TEST(PageKeeper, LeavesOtherFailuresToTheEngineAndEndsAWaitOnThem) {
    for (auto failure :
         {LoadFailure::Certificate, LoadFailure::Http, LoadFailure::Cancelled, LoadFailure::Other}) {
        SCOPED_TRACE(static_cast<int>(failure));
        PageKeeper keeper;
        EXPECT_EQ(keeper.load_failed(room, failure, 0s), none());
        EXPECT_FALSE(keeper.waiting_for_network());

        keeper.load_failed(room, LoadFailure::Network, 0s);
        keeper.timer_fired(3s);
        EXPECT_EQ(keeper.load_failed(room, failure, 4s), none());
        EXPECT_FALSE(keeper.waiting_for_network());
    }
}

TEST(PageKeeper, RetriesAtOnceWhenTheNetworkMayBeBackOrTheWindowComesBack) {
    using Event = PageStep (PageKeeper::*)();
    for (Event event : {&PageKeeper::connectivity_changed, &PageKeeper::window_shown}) {
        PageKeeper keeper;
        EXPECT_EQ((keeper.*event)(), none()) << "nothing to retry";
        keeper.load_failed(room, LoadFailure::Network, 0s);
        EXPECT_EQ((keeper.*event)(), (PageStep{Action::Load, room, std::nullopt}));
        EXPECT_TRUE(keeper.waiting_for_network()) << "the retry may fail as well";
        EXPECT_EQ((keeper.*event)(), none()) << "a retry is under way";
        EXPECT_EQ(keeper.load_failed(room, LoadFailure::Network, 1s).wake_at, 4s) << "the wait stays as short";
    }
}

TEST(PageKeeper, LoadsTheWaitingAddressInPlaceOfAScript) {
    PageKeeper keeper;
    EXPECT_EQ(keeper.script_requested(), none());
    keeper.load_failed(room, LoadFailure::Network, 0s);
    EXPECT_EQ(keeper.script_requested(), (PageStep{Action::Load, room, std::nullopt}));
    EXPECT_EQ(keeper.script_requested(), (PageStep{Action::Load, room, std::nullopt}))
        << "the script was meant for the room, which is not there yet";
}

TEST(PageKeeper, ANavigationOfTheProgramEndsTheWait) {
    PageKeeper keeper;
    keeper.load_failed(room, LoadFailure::Network, 0s);
    EXPECT_EQ(keeper.navigation_requested(), none());
    EXPECT_FALSE(keeper.waiting_for_network());
    EXPECT_EQ(keeper.timer_fired(3s), none());
    EXPECT_EQ(keeper.window_shown(), none());
}

TEST(PageKeeper, RecoversFromACrashAtOnceAndThenAfterAGrowingDelay) {
    PageKeeper keeper;
    EXPECT_EQ(keeper.engine_failed(EngineFailure::PageProcessEnded, 100s), now(Action::Reload));
    EXPECT_EQ(keeper.engine_failed(EngineFailure::PageProcessEnded, 101s), none(102s));
    EXPECT_EQ(keeper.engine_failed(EngineFailure::PageProcessEnded, 101500ms), none(102s))
        << "still one recovery";
    EXPECT_EQ(keeper.timer_fired(102s), now(Action::Reload));
    EXPECT_EQ(keeper.engine_failed(EngineFailure::PageProcessEnded, 103s), none(105s));
    EXPECT_EQ(keeper.engine_failed(EngineFailure::BrowserProcessEnded, 104s), none(105s));
    EXPECT_EQ(keeper.timer_fired(105s), now(Action::Recreate)) << "a lost engine needs more than a reload";
    // A quiet minute later the next crash is recovered at once.
    EXPECT_EQ(keeper.engine_failed(EngineFailure::BrowserProcessEnded, 200s), now(Action::Recreate));
    EXPECT_EQ(keeper.engine_failed(EngineFailure::Other, 201s), none());
}

TEST(PageKeeper, RecoversAPageThatCrashesOverAndOverOnlyAFewTimesAMinute) {
    PageKeeper keeper;
    Instant now = 0s;
    int recoveries_in_first_minute = 0;
    int recoveries = 0;
    for (int crash = 0; crash < 1000 && now < 600s; ++crash) {
        PageStep step = keeper.engine_failed(EngineFailure::PageProcessEnded, now);
        if (step.action == Action::None) {
            ASSERT_TRUE(step.wake_at);
            now = *step.wake_at;
            step = keeper.timer_fired(now);
        }
        ASSERT_EQ(step.action, Action::Reload);
        ++recoveries;
        if (now < 60s)
            ++recoveries_in_first_minute;
        now += 100ms;  // the reloaded page brings its process down again at once
    }
    EXPECT_LE(recoveries_in_first_minute, 7);
    EXPECT_LE(recoveries, 10 * 6);
}

TEST(PageKeeper, LeavesARecoveryThatWaitsToItsTimer) {
    PageKeeper keeper;
    keeper.load_failed(room, LoadFailure::Network, 0s);
    keeper.engine_failed(EngineFailure::BrowserProcessEnded, 1s);  // at once
    keeper.engine_failed(EngineFailure::BrowserProcessEnded, 2s);  // a second later
    EXPECT_EQ(keeper.window_shown(), none(3s));
    EXPECT_EQ(keeper.connectivity_changed(), none(3s));
    EXPECT_EQ(keeper.script_requested(), none(3s));
    EXPECT_EQ(keeper.timer_fired(3s), now(Action::Recreate));
}

TEST(PageKeeper, LetsTheNetworkRetryRecoverAPageThatWaits) {
    PageKeeper keeper;
    keeper.load_failed(room, LoadFailure::Network, 0s);
    EXPECT_EQ(keeper.engine_failed(EngineFailure::PageProcessEnded, 1s), none(3s));
    EXPECT_EQ(keeper.timer_fired(3s), (PageStep{Action::Load, room, std::nullopt}));
    keeper.load_failed(room, LoadFailure::Network, 4s);
    EXPECT_EQ(keeper.engine_failed(EngineFailure::BrowserProcessEnded, 5s), now(Action::Recreate));
    EXPECT_TRUE(keeper.waiting_for_network()) << "the new engine's load of the page may fail as well";
}

}  // namespace
}  // namespace taviq::shell
