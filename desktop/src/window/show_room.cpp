/*
 * Brings the window back into view, reloading a page that was hidden too long. The instant of
 * hiding is taken out of the shared state, so it can cause one reload at most.
 */
#include "window/show_room.hpp"

#include <chrono>
#include <optional>

#include "window/hidden.hpp"
#include "window/main_window.hpp"
#include "window/stale_threshold.hpp"

namespace taviq {

bool is_stale(shell::Instant hidden_since, shell::Instant now, std::uint64_t threshold_seconds) {
    // Without the comparison, a negative span would become a huge unsigned number below and pass
    // as stale. Fractions are dropped: 899.9 seconds count as 899.
    const auto elapsed =
        now > hidden_since ? std::chrono::duration_cast<std::chrono::seconds>(now - hidden_since).count() : 0;
    return static_cast<std::uint64_t>(elapsed) >= threshold_seconds;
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
