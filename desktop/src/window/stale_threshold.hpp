#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "taviq/shell/system.hpp"

namespace taviq {

inline constexpr std::uint64_t default_stale_seconds = 900;

// TAVIQ_STALE_SECS as a number: at most one leading "+", then ASCII digits only, within 64 bits.
std::optional<std::uint64_t> parse_stale_seconds(std::string_view text);

// Seconds out of sight after which the page is reloaded when the window comes back; read anew
// each time, 900 when TAVIQ_STALE_SECS is absent or not a number.
std::uint64_t stale_threshold(const shell::System& system);

}  // namespace taviq
