#include "window/show_room.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

#include "window/hidden.hpp"
#include "window/main_window.hpp"

namespace taviq {

std::optional<std::uint64_t> parse_stale_seconds(std::string_view text) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // from_chars alone would take a leading "-" and stop at the first non-digit.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::uint64_t stale_threshold(const shell::System& system) {
    const auto text = system.environment("TAVIQ_STALE_SECS");
    if (!text)
        return default_stale_seconds;
    return parse_stale_seconds(*text).value_or(default_stale_seconds);
}

bool is_stale(shell::Instant hidden_since, shell::Instant now, std::uint64_t threshold_seconds) {
    const auto elapsed =
        now > hidden_since ? std::chrono::duration_cast<std::chrono::seconds>(now - hidden_since).count() : 0;
    return static_cast<std::uint64_t>(elapsed) >= threshold_seconds;
}

void let_page_sleep(shell::App& app, shell::Window& window) {
    constexpr auto longest = static_cast<std::uint64_t>(std::numeric_limits<std::chrono::seconds::rep>::max());
    const auto threshold = std::min(stale_threshold(app.system()), longest);
    (void)window.sleep_when_hidden(std::chrono::seconds(static_cast<std::chrono::seconds::rep>(threshold)));
}

void show_room(shell::App& app) {
    std::optional<shell::Instant> hidden_since;
    if (auto* hidden = app.state().find<Hidden>())
        hidden_since = hidden->take();

    shell::Window* window = app.window(main_window);
    if (!window)
        return;

    if (hidden_since && is_stale(*hidden_since, app.system().now(), stale_threshold(app.system())))
        (void)window->eval("location.reload()");
    (void)window->show();
    (void)window->unminimize();
    (void)window->set_focus();
}

}  // namespace taviq
