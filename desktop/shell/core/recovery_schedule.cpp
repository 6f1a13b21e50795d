#include "taviq/shell/recovery_schedule.hpp"

#include <algorithm>

namespace taviq::shell {

namespace {

constexpr std::chrono::milliseconds longest_wait = std::chrono::minutes(1);

// `first`, doubled `doublings` times, at most a minute.
std::chrono::milliseconds doubled(std::chrono::milliseconds first, unsigned doublings) {
    auto wait = first;
    for (unsigned i = 0; i < doublings && wait < longest_wait; ++i)
        wait *= 2;
    return std::min(wait, longest_wait);
}

}  // namespace

bool retries_by_itself(const url::Url& address, LoadFailure failure) {
    return failure == LoadFailure::Network && (address.scheme() == "http" || address.scheme() == "https");
}

std::chrono::milliseconds retry_delay(unsigned retries) {
    return doubled(std::chrono::seconds(3), retries);
}

std::optional<std::chrono::milliseconds> tray_retry_delay(unsigned refusals) {
    constexpr unsigned attempts = 20;
    if (refusals == 0 || refusals > attempts)
        return std::nullopt;
    return std::min<std::chrono::milliseconds>(doubled(std::chrono::seconds(1), refusals - 1),
                                               std::chrono::seconds(30));
}

Recovery recovery_for(EngineFailure failure) {
    switch (failure) {
        case EngineFailure::PageProcessEnded:
            return Recovery::Reload;
        case EngineFailure::BrowserProcessEnded:
            return Recovery::Recreate;
        case EngineFailure::Other:
            break;
    }
    return Recovery::Nothing;
}

std::chrono::milliseconds recovery_delay(std::span<const Instant> recoveries, Instant now) {
    const auto recent = std::count_if(recoveries.begin(), recoveries.end(), [now](Instant made) {
        return made <= now && now - made < recovery_memory;
    });
    if (recent == 0)
        return std::chrono::milliseconds(0);
    return doubled(std::chrono::seconds(1), static_cast<unsigned>(recent - 1));
}

}  // namespace taviq::shell
