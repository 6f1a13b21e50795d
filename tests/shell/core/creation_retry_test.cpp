/*
 * Checks the waits between failed attempts at a creation, and that together they use up
 * creation_patience.
 */
#include "taviq/shell/creation_retry.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace taviq::shell {
namespace {

using namespace std::chrono_literals;

// The first five waits add up to 250 + 500 + 1000 + 2000 + 4000 = 7750 ms, so the sixth is cut
// from 8 s to the remaining 2250 ms. After that, as for 0 failures, there is no wait to give.
TEST(CreationRetryDelay, DoublesFromAQuarterSecondForTenSecondsInAll) {
    const std::pair<unsigned, std::optional<std::chrono::milliseconds>> cases[] = {
        {0, std::nullopt},
        {1, 250ms},
        {2, 500ms},
        {3, 1s},
        {4, 2s},
        {5, 4s},
        {6, 2250ms},
        {7, std::nullopt},
        {8, std::nullopt},
        {100, std::nullopt},
        {UINT_MAX, std::nullopt},
    };
    for (const auto& [failures, wait] : cases) {
        SCOPED_TRACE(failures);
        EXPECT_EQ(creation_retry_delay(failures), wait);
    }
    std::chrono::milliseconds total{0};
    for (unsigned failures = 1; creation_retry_delay(failures); ++failures)
        total += *creation_retry_delay(failures);
    EXPECT_EQ(total, creation_patience);
    EXPECT_EQ(creation_patience, 10s);
}

}  // namespace
}  // namespace taviq::shell
