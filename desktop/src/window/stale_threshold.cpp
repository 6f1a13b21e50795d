/*
 * Reads the stale threshold from the environment, with a default for text that is no plain decimal
 * number.
 */
#include "window/stale_threshold.hpp"

#include <charconv>

namespace taviq {

std::optional<std::uint64_t> parse_stale_seconds(std::string_view text) {
    // One sign only: "+60" gives 60, but "++60" keeps a "+" and fails the digit check.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // from_chars alone would take a leading "-" and stop at the first non-digit.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // With only digits left, this catches overflow: 18446744073709551616 gives nothing, not a
    // clamped value.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::uint64_t stale_threshold(const shell::System& system) {
    const auto text = system.environment("TAVIQ_STALE_SECS");
    if (!text)
        return default_stale_seconds;
    // "0" is a valid number and is kept.
    return parse_stale_seconds(*text).value_or(default_stale_seconds);
}

}  // namespace taviq
