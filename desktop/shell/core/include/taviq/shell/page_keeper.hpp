#pragma once

// Brings the window's page back after a process of the web engine ended under it, within the crash
// budget. Once the budget is spent the page stays as the engine shows it, however long that lasts,
// until the user brings the window back or chooses a page: that gives the budget back. A web view
// reports the events and carries out the recovery each answer names.

#include <vector>

#include "taviq/shell/recovery_schedule.hpp"
#include "taviq/shell/system.hpp"

namespace taviq::shell {

class PageKeeper {
public:
    Recovery engine_failed(EngineFailure failure, Instant now);
    // The user brought the window back: a recovery held back is made now.
    Recovery window_shown(Instant now);
    // The user chose a page. Its load brings a lost page back by itself; a lost engine is made anew
    // first.
    Recovery navigation_requested(Instant now);

private:
    std::vector<Instant> recoveries_;
    // The recovery that the spent budget held back: nothing, or the one that brings most back.
    Recovery held_back_ = Recovery::Nothing;
};

}  // namespace taviq::shell
