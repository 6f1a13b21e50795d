#pragma once

// When a web view whose creation failed is tried again. The runtime may refuse a profile folder
// that the browser processes of a copy that has just ended still hold (after a restart, or when the
// view is made anew after its browser process died); they let it go within moments.

#include <chrono>
#include <optional>

namespace taviq::shell {

// The longest that a web view's creation goes on being tried.
inline constexpr std::chrono::milliseconds creation_patience{10'000};

// The wait before the next attempt after `failures` attempts in a row failed: 250 ms, doubling, the
// last one shortened so that the waits add up to `creation_patience`; nothing after that.
std::optional<std::chrono::milliseconds> creation_retry_delay(unsigned failures);

}  // namespace taviq::shell
