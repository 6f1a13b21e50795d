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
    PageUnresponsive,     // the page's process stopped answering; reported again while it lasts
    Other,                // a helper process
};

enum class Recovery { Nothing, Reload, Recreate };

Recovery recovery_for(EngineFailure failure);

// A page that brings its engine down on every load is recovered only so often: at most
// `crash_budget` times within any `crash_window`.
inline constexpr unsigned crash_budget = 5;
inline constexpr std::chrono::minutes crash_window{10};

// Whether a crash may be recovered from now, given the instants of the earlier recoveries.
bool may_recover(std::span<const Instant> recoveries, Instant now);

// A page that stopped answering may come back by itself (a long script, a synchronous request, a
// busy system): it is recovered as a lost page only once the engine has gone on reporting it for
// `unresponsive_patience`, each report at most `unresponsive_report_gap` after the one before.
inline constexpr std::chrono::seconds unresponsive_patience{30};
inline constexpr std::chrono::seconds unresponsive_report_gap{15};

// The wait before a lost engine is made anew once more after `failures` attempts in a row could not
// make it (a runtime being updated, repaired or removed): 15 s, doubling.
std::chrono::milliseconds recreate_retry_delay(unsigned failures);

}  // namespace taviq::shell
