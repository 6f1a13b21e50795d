#pragma once

// Brings the window's page back after a process of the web engine ended under it, within the crash
// budget. Once the budget is spent the page stays as the engine shows it, however long that lasts,
// until the user brings the window back or chooses a page: that gives the budget back. A web view
// reports the events and carries out the recovery each answer names.

#include <chrono>
#include <optional>
#include <vector>

#include "taviq/shell/recovery_schedule.hpp"
#include "taviq/shell/system.hpp"

namespace taviq::shell {

class PageKeeper {
public:
    // A page that stops answering is recovered once the reports have gone on long enough.
    Recovery engine_failed(EngineFailure failure, Instant now);
    // The engine could not be made anew: the wait before it is tried again, within the budget; none
    // once the budget is spent. Either way the user's return or chosen page tries again at once.
    std::optional<std::chrono::milliseconds> recreate_failed(Instant now);
    // The engine was made anew: a later failure to make it starts the waits afresh.
    void engine_made();
    // The user brought the window back: a recovery held back is made now.
    Recovery window_shown(Instant now);
    // The user chose a page. Its load brings a lost page back by itself; a lost engine is made anew
    // first.
    Recovery navigation_requested(Instant now);

private:
    // Counts a recovery made now, if the budget has room for it.
    bool spend(Instant now);

    std::vector<Instant> recoveries_;
    // The recovery that the spent budget held back: nothing, or the one that brings most back.
    Recovery held_back_ = Recovery::Nothing;
    unsigned failed_recreates_ = 0;  // in a row
    // Since when, and till when, the page has been reported unresponsive without a pause.
    std::optional<Instant> unresponsive_since_;
    Instant unresponsive_last_{};
};

}  // namespace taviq::shell
