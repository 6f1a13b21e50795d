#pragma once

// When a hidden window's page is put to sleep: its web engine gives up what it holds for the page.
// Only a page that has been out of sight so long that it is reloaded when the window comes back
// sleeps, so the user never sees it asleep.

#include <chrono>
#include <optional>

#include "taviq/shell/system.hpp"

namespace taviq::shell {

enum class WindowState { Shown, Minimized, Hidden };

// What the page does for the user right now, as far as the web view can tell.
struct PageActivity {
    bool playing_audio = false;
    bool downloading = false;
    bool prompt_open = false;
    // The site may show desktop notifications, which a sleeping page could not.
    bool may_notify = false;
};

// Whether the page may sleep: its window hidden for at least `after` (a minimised window comes back
// from the taskbar without a reload), and the page doing none of the above.
bool may_sleep(WindowState state, std::chrono::nanoseconds hidden_for, std::chrono::seconds after,
               const PageActivity& activity);

// How much longer a window hidden for `hidden_for` stays hidden before its page may sleep; zero
// once it may.
std::chrono::nanoseconds sleep_wait(std::chrono::nanoseconds hidden_for, std::chrono::seconds after);

// What a window does when its sleep timer fires: put the page to sleep, or set the timer again for
// the rest of a wait longer than the system's timers take.
struct SleepStep {
    bool sleep = false;
    std::optional<std::chrono::nanoseconds> wait;
};

// One window's way to its page's sleep, timed by one timer that the window keeps: set when the
// window is hidden, cancelled when it is shown. The page is asked once; a page that is busy for the
// user then stays awake until the window next hides.
class PageSleep {
public:
    // The window was hidden at `now`: the wait before the timer.
    std::chrono::nanoseconds hidden(Instant now, std::chrono::seconds after);
    void shown() { since_.reset(); }
    SleepStep timer_fired(Instant now, WindowState state, const PageActivity& activity);

private:
    std::optional<Instant> since_;
    std::chrono::seconds after_{};
};

}  // namespace taviq::shell
