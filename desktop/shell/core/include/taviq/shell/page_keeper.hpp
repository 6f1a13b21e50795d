#pragma once

// Keeps the window's page up: a web view reports what happened to its page, and the keeper answers
// what to do about it, on the recovery schedule. The web view carries the answer out and keeps one
// timer, set only while something is failing.

#include <optional>
#include <vector>

#include "taviq/shell/recovery_schedule.hpp"
#include "taviq/shell/system.hpp"
#include "taviq/url/url.hpp"

namespace taviq::shell {

struct PageStep {
    enum class Action {
        None,
        ShowWaitingPage,  // in place of the engine's error page for `address`
        Load,             // `address`, in place of anything else asked for now
        Reload,
        Recreate,  // a new engine and web view, on the page shown before
    };
    Action action = Action::None;
    std::optional<url::Url> address;
    // When the web view reports `timer_fired`; nothing: no timer.
    std::optional<Instant> wake_at;

    friend bool operator==(const PageStep&, const PageStep&) = default;
};

class PageKeeper {
public:
    PageStep load_failed(const url::Url& address, LoadFailure failure, Instant now);
    // A page came from its server: the network is up.
    PageStep load_committed();
    // The program navigates the window: a wait for the network ends.
    PageStep navigation_requested();
    // The program runs a script in the page; while waiting, the page it meant is loaded instead.
    PageStep script_requested();
    // Both retry at once in place of the timer; a retry under way is left to finish.
    PageStep window_shown();
    // The system reports that the network may be back.
    PageStep connectivity_changed();
    PageStep engine_failed(EngineFailure failure, Instant now);
    PageStep timer_fired(Instant now);

    // Whether a connectivity notice would be acted on: only then does the web view listen for one.
    bool waiting_for_network() const { return waiting_for_.has_value(); }

private:
    PageStep step(PageStep::Action action = PageStep::Action::None,
                  std::optional<url::Url> address = std::nullopt) const;
    PageStep load_waiting_page();
    PageStep retry_now();
    PageStep recover(Recovery recovery, Instant now);

    std::optional<url::Url> waiting_for_;
    unsigned retries_ = 0;
    Recovery pending_ = Recovery::Nothing;
    std::optional<Instant> due_;
    std::vector<Instant> recoveries_;
};

}  // namespace taviq::shell
