#include "taviq/shell/recovery_schedule.hpp"

#include <algorithm>

namespace taviq::shell {

std::optional<std::chrono::milliseconds> tray_retry_delay(unsigned refusals) {
    constexpr unsigned attempts = 20;
    constexpr std::chrono::milliseconds longest_wait = std::chrono::seconds(30);
    if (refusals == 0 || refusals > attempts)
        return std::nullopt;
    std::chrono::milliseconds wait = std::chrono::seconds(1);
    for (unsigned i = 1; i < refusals && wait < longest_wait; ++i)
        wait *= 2;
    return std::min(wait, longest_wait);
}

Recovery recovery_for(EngineFailure failure) {
    switch (failure) {
        case EngineFailure::PageProcessEnded:
            return Recovery::Reload;
        case EngineFailure::BrowserProcessEnded:
            return Recovery::Recreate;
        case EngineFailure::PageUnresponsive:
            return Recovery::Reload;
        case EngineFailure::Other:
            break;
    }
    return Recovery::Nothing;
}

bool may_recover(std::span<const Instant> recoveries, Instant now) {
    // A recovery the clock puts after now still counts: a clock read in another order is no reason
    // to recover more often.
    const auto recent = std::count_if(recoveries.begin(), recoveries.end(),
                                      [now](Instant made) { return made > now || now - made < crash_window; });
    return static_cast<unsigned>(recent) < crash_budget;
}

std::chrono::milliseconds recreate_retry_delay(unsigned failures) {
    std::chrono::milliseconds wait = std::chrono::seconds(15);
    // The crash budget ends the attempts long before the doubling could overflow.
    for (unsigned i = 1; i < failures && i < 16; ++i)
        wait *= 2;
    return wait;
}

}  // namespace taviq::shell
