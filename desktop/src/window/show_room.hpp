#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "taviq/shell/app.hpp"
#include "taviq/shell/system.hpp"

namespace taviq {

inline constexpr std::uint64_t default_stale_seconds = 900;

// TAVIQ_STALE_SECS as a number: at most one leading "+", then ASCII digits only, within 64 bits.
std::optional<std::uint64_t> parse_stale_seconds(std::string_view text);

// Seconds out of sight after which the page is reloaded when the window comes back; read anew
// each time, 900 when TAVIQ_STALE_SECS is absent or not a number.
std::uint64_t stale_threshold(const shell::System& system);

// Whether a page out of sight since `hidden_since` is stale at `now`: hidden for at least the
// threshold, counted in whole seconds. A clock that reads earlier than the instant counts as no time.
bool is_stale(shell::Instant hidden_since, shell::Instant now, std::uint64_t threshold_seconds);

// Lets the page of a window just hidden sleep once it is stale by the threshold read now: it is
// reloaded before the window comes back anyway.
void let_page_sleep(shell::App& app, shell::Window& window);

// Brings the main window back: reloads its page first when it has been hidden for at least the
// stale threshold, then shows, unminimises and focuses it. Every failure is ignored.
void show_room(shell::App& app);

}  // namespace taviq
