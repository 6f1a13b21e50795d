#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "taviq/shell/system.hpp"
#include "taviq/shell/window.hpp"

namespace taviq {

// A page may hand addresses to the browser by itself (a script, a redirect) only in a small burst,
// so that it cannot open the browser again and again; the first hand-off of each of the user's clicks
// or keys is never limited. The rest of one action (a handler that opens a hundred windows, or clicks
// nine more links) counts as the page's own.
inline constexpr std::size_t unprompted_burst = 2;
inline constexpr std::chrono::seconds unprompted_period{10};

// Whether an unprompted hand-off may happen at `now`, given the instants of the earlier ones (in any
// order).
bool may_hand_off(std::span<const shell::Instant> unprompted, shell::Instant now);

// The hand-offs of one window: the unprompted ones, kept as long as the rule can still count them,
// and the latest user's action that handed off.
class HandOffLimit {
public:
    // Whether a hand-off may happen at `now`. Under a user's gesture, only one of an action later than
    // the latest that handed off is the user's; the others are unprompted, and one that may is counted.
    bool admit(shell::Gesture gesture, shell::UserAction action, shell::Instant now);

private:
    std::vector<shell::Instant> unprompted_;
    std::optional<shell::UserAction> last_action_;
};

}  // namespace taviq
