#include "taviq/shell/recovery_schedule.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace taviq::shell {
namespace {

using namespace std::chrono_literals;

url::Url address(const char* text) {
    return *url::parse(text);
}

TEST(RetriesByItself, OnlyAWebAddressThatCouldNotBeReached) {
    struct Case {
        const char* address;
        LoadFailure failure;
        bool retried;
    };
    const Case cases[] = {
        {"https://orenvaltis.com/?taviqapp", LoadFailure::Network, true},
        {"http://127.0.0.1:8080/", LoadFailure::Network, true},
        {"https://orenvaltis.com/", LoadFailure::Certificate, false},
        {"https://orenvaltis.com/", LoadFailure::Http, false},
        {"https://orenvaltis.com/", LoadFailure::Cancelled, false},
        {"https://orenvaltis.com/", LoadFailure::Other, false},
        {"data:text/html,", LoadFailure::Network, false},
        {"file:///tmp/page.html", LoadFailure::Network, false},
        {"about:blank", LoadFailure::Network, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(retries_by_itself(address(c.address), c.failure), c.retried);
    }
}

TEST(RetryDelay, StartsAtThreeSecondsAndDoublesUpToAMinute) {
    const std::pair<unsigned, std::chrono::milliseconds> cases[] = {
        {0, 3s}, {1, 6s}, {2, 12s}, {3, 24s}, {4, 48s}, {5, 60s}, {6, 60s}, {UINT_MAX, 60s},
    };
    for (const auto& [retries, wait] : cases) {
        SCOPED_TRACE(retries);
        EXPECT_EQ(retry_delay(retries), wait);
    }
}

TEST(TrayRetryDelay, DoublesFromASecondToHalfAMinuteForAboutEightMinutes) {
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
    EXPECT_EQ(total, 1s + 2s + 4s + 8s + 16s + 15 * 30s);
}

TEST(RecoveryFor, ReloadsALostPageAndRecreatesALostEngine) {
    EXPECT_EQ(recovery_for(EngineFailure::PageProcessEnded), Recovery::Reload);
    EXPECT_EQ(recovery_for(EngineFailure::BrowserProcessEnded), Recovery::Recreate);
    EXPECT_EQ(recovery_for(EngineFailure::Other), Recovery::Nothing);
}

TEST(RecoveryDelay, GrowsWithTheRecoveriesOfTheLastMinute) {
    const Instant now = 1000s;
    struct Case {
        const char* name;
        std::vector<Instant> recoveries;
        std::chrono::milliseconds wait;
    };
    const Case cases[] = {
        {"the first", {}, 0s},
        {"one a while ago", {now - 10s}, 1s},
        {"two", {now - 10s, now - 5s}, 2s},
        {"three", {now - 30s, now - 10s, now - 5s}, 4s},
        {"eight", {now - 59s, now - 50s, now - 40s, now - 30s, now - 20s, now - 10s, now - 5s, now}, 60s},
        {"one just within the minute", {now - 59999ms}, 1s},
        {"one a minute ago is forgotten", {now - 60s}, 0s},
        {"old ones are forgotten", {now - 500s, now - 90s, now - 20s}, 1s},
        {"one after now (a clock read earlier) counts for nothing", {now + 1s}, 0s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recovery_delay(c.recoveries, now), c.wait);
    }
}

}  // namespace
}  // namespace taviq::shell
