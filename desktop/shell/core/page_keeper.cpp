#include "taviq/shell/page_keeper.hpp"

#include <utility>

namespace taviq::shell {

Recovery PageKeeper::engine_failed(EngineFailure failure, Instant now) {
    if (failure == EngineFailure::PageUnresponsive) {
        const bool streak = unresponsive_since_ && now >= unresponsive_last_ &&
                            now - unresponsive_last_ <= unresponsive_report_gap;
        if (!streak)
            unresponsive_since_ = now;
        unresponsive_last_ = now;
        if (now - *unresponsive_since_ < unresponsive_patience)
            return Recovery::Nothing;
    }
    const Recovery recovery = recovery_for(failure);
    if (recovery == Recovery::Nothing)
        return Recovery::Nothing;
    // Whatever is made now replaces the page that stopped answering.
    unresponsive_since_.reset();
    if (held_back_ != Recovery::Nothing || !spend(now)) {
        // A reload would not bring a lost engine back.
        if (held_back_ != Recovery::Recreate)
            held_back_ = recovery;
        return Recovery::Nothing;
    }
    return recovery;
}

std::optional<std::chrono::milliseconds> PageKeeper::recreate_failed(Instant now) {
    held_back_ = Recovery::Recreate;
    if (!spend(now))
        return std::nullopt;
    return recreate_retry_delay(++failed_recreates_);
}

bool PageKeeper::spend(Instant now) {
    if (!may_recover(recoveries_, now))
        return false;
    std::erase_if(recoveries_, [now](Instant made) { return made <= now && now - made >= crash_window; });
    recoveries_.push_back(now);
    return true;
}

void PageKeeper::engine_made() {
    failed_recreates_ = 0;
    if (held_back_ == Recovery::Recreate)
        held_back_ = Recovery::Nothing;
}

Recovery PageKeeper::window_shown(Instant now) {
    recoveries_.clear();
    const Recovery recovery = std::exchange(held_back_, Recovery::Nothing);
    if (recovery != Recovery::Nothing)
        recoveries_.push_back(now);
    return recovery;
}

Recovery PageKeeper::navigation_requested(Instant now) {
    recoveries_.clear();
    if (std::exchange(held_back_, Recovery::Nothing) != Recovery::Recreate)
        return Recovery::Nothing;
    recoveries_.push_back(now);
    return Recovery::Recreate;
}

}  // namespace taviq::shell
