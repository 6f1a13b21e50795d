#include "taviq/shell/page_keeper.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace taviq::shell {
namespace {

using namespace std::chrono_literals;

constexpr auto page_ended = EngineFailure::PageProcessEnded;
constexpr auto engine_ended = EngineFailure::BrowserProcessEnded;

// A page that brings its process down again a second after each recovery: how many of `crashes`
// are recovered, from `start` on.
int recovered(PageKeeper& keeper, int crashes, Instant start) {
    int recoveries = 0;
    for (int crash = 0; crash < crashes; ++crash)
        recoveries += keeper.engine_failed(page_ended, start + crash * 1s) == Recovery::Reload;
    return recoveries;
}

TEST(PageKeeper, RecoversAPageThatCrashesOnEveryLoadFiveTimesAndThenLeavesItAlone) {
    PageKeeper keeper;
    EXPECT_EQ(recovered(keeper, 100, 0s), 5);
    // Time alone gives nothing back: the page stays as the engine shows it.
    EXPECT_EQ(keeper.engine_failed(page_ended, 3600s), Recovery::Nothing);
    EXPECT_EQ(keeper.engine_failed(engine_ended, 7200s), Recovery::Nothing);
}

TEST(PageKeeper, RecoversOccasionalCrashesForever) {
    PageKeeper keeper;
    for (int crash = 0; crash < 100; ++crash) {
        SCOPED_TRACE(crash);
        ASSERT_EQ(keeper.engine_failed(page_ended, crash * 121s), Recovery::Reload);
    }
    EXPECT_EQ(keeper.engine_failed(engine_ended, 100 * 121s), Recovery::Recreate);
}

TEST(PageKeeper, LeavesOtherFailuresAloneAndCountsNothingForThem) {
    PageKeeper keeper;
    for (int failure = 0; failure < 10; ++failure)
        EXPECT_EQ(keeper.engine_failed(EngineFailure::Other, failure * 1s), Recovery::Nothing);
    EXPECT_EQ(recovered(keeper, 5, 20s), 5);
    EXPECT_EQ(keeper.window_shown(30s), Recovery::Nothing) << "nothing was held back";
    EXPECT_EQ(keeper.navigation_requested(31s), Recovery::Nothing);
}

TEST(PageKeeper, TheUsersReturnGivesTheBudgetBack) {
    struct Case {
        const char* name;
        EngineFailure last_crash;  // the one the spent budget held back
        Recovery (PageKeeper::*user)(Instant);
        Recovery made;  // by the user's return
        int more;       // recoveries of further crashes afterwards
    };
    const Case cases[] = {
        // The held-back reload is made on the user's return and counts as one of the budget.
        {"shown after a lost page", page_ended, &PageKeeper::window_shown, Recovery::Reload, 4},
        {"shown after a lost engine", engine_ended, &PageKeeper::window_shown, Recovery::Recreate, 4},
        // The chosen page's load brings a lost page back by itself; a lost engine needs a new one.
        {"a page chosen after a lost page", page_ended, &PageKeeper::navigation_requested, Recovery::Nothing,
         5},
        {"a page chosen after a lost engine", engine_ended, &PageKeeper::navigation_requested,
         Recovery::Recreate, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageKeeper keeper;
        recovered(keeper, 5, 0s);
        EXPECT_EQ(keeper.engine_failed(c.last_crash, 10s), Recovery::Nothing);
        EXPECT_EQ((keeper.*c.user)(20s), c.made);
        EXPECT_EQ(recovered(keeper, 20, 21s), c.more);
        EXPECT_EQ(keeper.engine_failed(page_ended, 60s), Recovery::Nothing) << "spent again";
    }
}

TEST(PageKeeper, HoldsBackTheRecoveryThatBringsMostBack) {
    PageKeeper keeper;
    recovered(keeper, 5, 0s);
    keeper.engine_failed(page_ended, 10s);
    keeper.engine_failed(engine_ended, 11s);
    keeper.engine_failed(page_ended, 12s);
    EXPECT_EQ(keeper.window_shown(20s), Recovery::Recreate) << "a reload would not bring the engine back";
    EXPECT_EQ(keeper.window_shown(21s), Recovery::Nothing) << "made once";
}

TEST(PageKeeper, AReturnBeforeTheBudgetIsSpentStartsItAfresh) {
    PageKeeper keeper;
    EXPECT_EQ(recovered(keeper, 4, 0s), 4);
    EXPECT_EQ(keeper.window_shown(5s), Recovery::Nothing);
    EXPECT_EQ(recovered(keeper, 20, 6s), 5);
}

TEST(PageKeeper, RecoversAPageThatGoesOnNotAnsweringForHalfAMinuteAsALostPage) {
    constexpr auto unresponsive = EngineFailure::PageUnresponsive;
    struct Case {
        const char* name;
        std::vector<int> reports;  // seconds
        std::vector<int> reloads;  // the reports answered with a reload
    };
    const Case cases[] = {
        {"a single report", {0}, {}},
        // The reload replaces the page: its reports count from the next one.
        {"every five seconds", {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65}, {30, 65}},
        {"a pause longer than the reports' rhythm starts anew", {0, 5, 10, 26, 31, 36, 41, 46, 51, 56}, {56}},
        {"reports out of order start anew", {10, 5, 20, 25, 30, 35}, {35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageKeeper keeper;
        std::vector<int> reloads;
        for (const int at : c.reports) {
            if (keeper.engine_failed(unresponsive, at * 1s) == Recovery::Reload)
                reloads.push_back(at);
        }
        EXPECT_EQ(reloads, c.reloads);
    }
    // Inside the crash budget.
    PageKeeper keeper;
    recovered(keeper, 5, 0s);
    for (int at = 10; at <= 45; at += 5)
        EXPECT_EQ(keeper.engine_failed(unresponsive, at * 1s), Recovery::Nothing) << at;
    EXPECT_EQ(keeper.window_shown(50s), Recovery::Reload);
}

TEST(PageKeeper, TriesAnEngineThatCouldNotBeMadeAgainLaterWithinTheBudgetAndAtTheUsersReturn) {
    PageKeeper keeper;
    ASSERT_EQ(keeper.engine_failed(engine_ended, 0s), Recovery::Recreate);
    std::vector<std::optional<std::chrono::milliseconds>> waits;
    for (int failure = 1; failure <= 5; ++failure)
        waits.push_back(keeper.recreate_failed(failure * 60s));
    // The lost engine's recreation and four more: then the budget is spent.
    EXPECT_EQ(waits,
              (std::vector<std::optional<std::chrono::milliseconds>>{15s, 30s, 60s, 120s, std::nullopt}));
    EXPECT_EQ(keeper.engine_failed(page_ended, 301s), Recovery::Nothing) << "no engine to reload";
    EXPECT_EQ(keeper.window_shown(302s), Recovery::Recreate);

    // Made at last: the next failure waits the shortest again, and nothing is held back any more.
    EXPECT_EQ(keeper.recreate_failed(303s), std::optional<std::chrono::milliseconds>(240s)) << "still in a row";
    keeper.engine_made();
    EXPECT_EQ(keeper.window_shown(400s), Recovery::Nothing);
    EXPECT_EQ(keeper.recreate_failed(401s), std::optional<std::chrono::milliseconds>(15s));
    EXPECT_EQ(keeper.navigation_requested(402s), Recovery::Recreate) << "a page chosen tries at once";
}

}  // namespace
}  // namespace taviq::shell
