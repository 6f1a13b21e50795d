#pragma once

// When the shell tries again by itself: the tray icon that a notification area refused, and the
// window's page after a process of the web engine ended under it.

#include <chrono>
#include <optional>
#include <span>

#include "taviq/shell/system.hpp"

namespace taviq::shell {

// The wait before the next attempt to put the tray icon into a notification area that refused it
// `refusals` times (at log-on it may not be there yet): 1 s, doubling, at most 30 s, for about eight
// minutes; nothing after that, when only the system's notice that the area is new brings the icon.
std::optional<std::chrono::milliseconds> tray_retry_delay(unsigned refusals);

// A process of the web engine that ended.
enum class EngineFailure {
    PageProcessEnded,     // the page's own process crashed or was killed for its memory
    BrowserProcessEnded,  // the whole engine, with every web view of it
    Other,                // a helper process, or a page that stopped answering and may come back
};

enum class Recovery { Nothing, Reload, Recreate };

Recovery recovery_for(EngineFailure failure);

// A page that brings its engine down on every load is recovered only so often: at most
// `crash_budget` times within any `crash_window`.
inline constexpr unsigned crash_budget = 5;
inline constexpr std::chrono::minutes crash_window{10};

// Whether a crash may be recovered from now, given the instants of the earlier recoveries.
bool may_recover(std::span<const Instant> recoveries, Instant now);

}  // namespace taviq::shell
