#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

#include "taviq/shell/system.hpp"
#include "taviq/shell/window.hpp"

namespace taviq {

// A page may hand addresses to the browser by itself (a script, a redirect) only in a small burst,
// so that it cannot open the browser again and again; what a user's click or key started is never
// limited.
inline constexpr std::size_t unprompted_burst = 2;
inline constexpr std::chrono::seconds unprompted_period{10};

// Whether a hand-off may happen at `now`, given the instants of the earlier hand-offs that no user
// gesture started (in any order).
bool may_hand_off(shell::Gesture gesture, std::span<const shell::Instant> unprompted, shell::Instant now);

// The unprompted hand-offs of one window, kept as long as the rule can still count them.
class HandOffLimit {
public:
    // Whether a hand-off may happen at `now`; an unprompted one that may is counted.
    bool admit(shell::Gesture gesture, shell::Instant now);

private:
    std::vector<shell::Instant> unprompted_;
};

}  // namespace taviq
