#include "window/hand_off_limit.hpp"

#include <algorithm>

namespace taviq {

bool may_hand_off(std::span<const shell::Instant> unprompted, shell::Instant now) {
    // An instant after `now` (which a monotonic clock never gives) counts as recent.
    const auto recent =
        std::ranges::count_if(unprompted, [now](shell::Instant at) { return now - at < unprompted_period; });
    return static_cast<std::size_t>(recent) < unprompted_burst;
}

bool HandOffLimit::admit(shell::Gesture gesture, shell::UserAction action, shell::Instant now) {
    if (gesture == shell::Gesture::User && (!last_action_ || action > *last_action_)) {
        last_action_ = action;
        return true;
    }
    if (!may_hand_off(unprompted_, now))
        return false;
    unprompted_.push_back(now);
    // Only the latest `unprompted_burst` can ever be within one period of a later hand-off.
    if (unprompted_.size() > unprompted_burst)
        unprompted_.erase(unprompted_.begin());
    return true;
}

}  // namespace taviq
