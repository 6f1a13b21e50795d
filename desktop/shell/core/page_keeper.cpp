#include "taviq/shell/page_keeper.hpp"

#include <utility>

namespace taviq::shell {

Recovery PageKeeper::engine_failed(EngineFailure failure, Instant now) {
    const Recovery recovery = recovery_for(failure);
    if (recovery == Recovery::Nothing)
        return Recovery::Nothing;
    if (held_back_ != Recovery::Nothing || !may_recover(recoveries_, now)) {
        // A reload would not bring a lost engine back.
        if (held_back_ != Recovery::Recreate)
            held_back_ = recovery;
        return Recovery::Nothing;
    }
    std::erase_if(recoveries_, [now](Instant made) { return made <= now && now - made >= crash_window; });
    recoveries_.push_back(now);
    return recovery;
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
