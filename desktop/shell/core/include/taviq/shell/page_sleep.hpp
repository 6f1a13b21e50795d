#pragma once

// When a hidden window's page is put to sleep: its web engine gives up what it holds for the page.
// Only a page that has been out of sight so long that it is reloaded when the window comes back
// sleeps, so the user never sees it asleep.

#include <chrono>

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

}  // namespace taviq::shell
