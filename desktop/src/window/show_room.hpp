#pragma once

#include <cstdint>

#include "taviq/shell/app.hpp"
#include "taviq/shell/system.hpp"

namespace taviq {

// Whether a page out of sight since `hidden_since` is stale at `now`: hidden for at least the
// threshold, counted in whole seconds. A clock that reads earlier than the instant counts as no time.
bool is_stale(shell::Instant hidden_since, shell::Instant now, std::uint64_t threshold_seconds);

// Brings the main window back: reloads its page first when it has been hidden for at least the
// stale threshold, then shows, unminimises and focuses it. Every failure is ignored.
void show_room(shell::App& app);

}  // namespace taviq
