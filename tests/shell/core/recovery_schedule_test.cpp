/*
 * Checks the rules for trying again after a failure: how long to wait before offering the tray
 * icon once more, which recovery suits which engine failure, and whether the recent recoveries
 * leave room for another. The functions get all they need as arguments, so fixed numbers and
 * instants are enough.
 */
#include "taviq/shell/recovery_schedule.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace taviq::shell {
namespace {

using namespace std::chrono_literals;

TEST(TrayRetryDelay, DoublesFromASecondToHalfAMinuteForAboutEightMinutes) {
    // The wait is 2^(refusals - 1) seconds, capped: the sixth would be 32 s and becomes 30 s. No
    // refusal and the 21st both give no wait.
    const std::pair<unsigned, std::optional<std::chrono::milliseconds>> cases[] = {
        {0, std::nullopt}, {1, 1s}, {2, 2s}, {3, 4s}, {5, 16s}, {6, 30s}, {20, 30s}, {21, std::nullopt},
    };
    for (const auto& [refusals, wait] : cases) {
        SCOPED_TRACE(refusals);
        EXPECT_EQ(tray_retry_delay(refusals), wait);
    }
    std::chrono::milliseconds total{0};
    for (unsigned refusals = 1; tray_retry_delay(refusals); ++refusals)
        total += *tray_retry_delay(refusals);
    // 31 s of doubling, then refusals 6 to 20 at 30 s each: 481 s.
    EXPECT_EQ(total, 1s + 2s + 4s + 8s + 16s + 15 * 30s);
}

TEST(RecoveryFor, ReloadsALostPageAndRecreatesALostEngine) {
    EXPECT_EQ(recovery_for(EngineFailure::PageProcessEnded), Recovery::Reload);
    EXPECT_EQ(recovery_for(EngineFailure::BrowserProcessEnded), Recovery::Recreate);
    EXPECT_EQ(recovery_for(EngineFailure::PageUnresponsive), Recovery::Reload);
    EXPECT_EQ(recovery_for(EngineFailure::Other), Recovery::Nothing);
}

TEST(MayRecover, AtMostFiveTimesInAnyTenMinutes) {
    const Instant now = 1000s;
    struct Case {
        const char* name;
        std::vector<Instant> recoveries;
        bool allowed;
    };
    // A recovery counts while it is less than 600 s old: at 599.999 s it still blocks, at exactly
    // 600 s it has dropped out. One dated after now counts too, so a clock read out of order
    // cannot win an extra recovery.
    const Case cases[] = {
        {"the first", {}, true},
        {"four just now", {now - 3s, now - 2s, now - 1s, now}, true},
        {"five just now", {now - 4s, now - 3s, now - 2s, now - 1s, now}, false},
        {"five within ten minutes", {now - 599s, now - 400s, now - 300s, now - 200s, now - 100s}, false},
        {"five, the first of them just within",
         {now - 599999ms, now - 4s, now - 3s, now - 2s, now - 1s},
         false},
        {"five, the first ten minutes ago", {now - 600s, now - 4s, now - 3s, now - 2s, now - 1s}, true},
        {"many long ago", {now - 900s, now - 800s, now - 700s, now - 650s, now - 601s, now - 600s}, true},
        {"one put after now (a clock read earlier) still counts",
         {now - 3s, now - 2s, now - 1s, now, now + 1s},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(may_recover(c.recoveries, now), c.allowed);
    }
}

}  // namespace
}  // namespace taviq::shell
