#include "taviq/shell/page_sleep.hpp"

#include <algorithm>

namespace taviq::shell {

namespace {

using std::chrono::nanoseconds;

// No reading of the clock gets this far: a wait that long never ends.
constexpr auto beyond_any_clock = std::chrono::duration_cast<std::chrono::seconds>(nanoseconds::max());

}  // namespace

bool may_sleep(WindowState state, nanoseconds hidden_for, std::chrono::seconds after,
               const PageActivity& activity) {
    return state == WindowState::Hidden && sleep_wait(hidden_for, after) == nanoseconds::zero() &&
           !activity.playing_audio && !activity.downloading && !activity.prompt_open && !activity.may_notify;
}

nanoseconds sleep_wait(nanoseconds hidden_for, std::chrono::seconds after) {
    if (after >= beyond_any_clock)
        return nanoseconds::max();
    const nanoseconds due = after;
    // A clock that reads earlier than the hiding counts as no time hidden.
    return hidden_for >= due ? nanoseconds::zero() : due - std::max(hidden_for, nanoseconds::zero());
}

nanoseconds PageSleep::hidden(Instant now, std::chrono::seconds after) {
    since_ = now;
    after_ = after;
    return sleep_wait(nanoseconds::zero(), after);
}

SleepStep PageSleep::timer_fired(Instant now, WindowState state, const PageActivity& activity) {
    if (!since_)
        return {};
    const nanoseconds hidden_for = now - *since_;
    if (const nanoseconds wait = sleep_wait(hidden_for, after_); wait > nanoseconds::zero())
        return {.wait = wait};
    since_.reset();
    return {.sleep = may_sleep(state, hidden_for, after_, activity), .wait = std::nullopt};
}

}  // namespace taviq::shell
