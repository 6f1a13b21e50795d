#pragma once

// When the window's page is loaded again by itself: after a load that failed for want of a
// network, and after a process of the web engine ended under it.

#include <chrono>
#include <optional>
#include <span>

#include "taviq/shell/system.hpp"
#include "taviq/url/url.hpp"

namespace taviq::shell {

// Why a load of the window's page failed, as the web view tells it.
enum class LoadFailure {
    Network,      // no connection, no name, no route, timed out, or the connection was lost
    Certificate,  // the server's certificate was refused
    Http,         // the server answered with an error
    Cancelled,    // a newer load, the navigation policy or the user stopped it
    Other,
};

// Whether a failed load is retried by itself: only a web address that could not be reached, since
// waiting mends nothing else.
bool retries_by_itself(const url::Url& address, LoadFailure failure);

// The wait before the next retry of an address after `retries` retries of it failed: a few
// seconds, doubling, at most a minute.
std::chrono::milliseconds retry_delay(unsigned retries);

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

// How far back the recoveries count that make the next one wait.
inline constexpr std::chrono::seconds recovery_memory{60};

// The wait before recovering from a crash, given the instants of the earlier recoveries: none for
// the first within a minute, then 1 s, doubling with each further one, at most a minute. A page
// that brings its engine down again and again is so recovered only a few times a minute.
std::chrono::milliseconds recovery_delay(std::span<const Instant> recoveries, Instant now);

}  // namespace taviq::shell
