/*
 * Reports what happens to the view to the keeper, with the current time where it needs one, and
 * turns the answer into a call of an action.
 */
#include "win32/webview2/page_recovery.hpp"

#include <utility>

#include "win32/webview2/page_failures.hpp"

namespace taviq::shell::win32 {

PageRecovery::PageRecovery(const System& system, Actions actions)
    : system_(system), actions_(std::move(actions)) {}

void PageRecovery::process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    carry_out(keeper_.engine_failed(engine_failure_of(kind), system_.now()));
}

void PageRecovery::recreate_failed() {
    if (const auto wait = keeper_.recreate_failed(system_.now()))
        actions_.recreate_later(*wait);
}

void PageRecovery::engine_made() {
    keeper_.engine_made();
}

void PageRecovery::window_shown() {
    carry_out(keeper_.window_shown(system_.now()));
}

// Any answer but Recreate, Reload included, returns false and leaves the load to the caller.
bool PageRecovery::navigation_requested(const url::Url& page) {
    // A lost engine is made anew, and the new view's first page is the one asked for.
    if (keeper_.navigation_requested(system_.now()) != Recovery::Recreate)
        return false;
    actions_.recreate(page);
    return true;
}

// The keeper has answered before an action runs: a recreate that fails at once calls
// recreate_failed from inside this call.
void PageRecovery::carry_out(Recovery recovery) {
    switch (recovery) {
        case Recovery::Nothing:
            break;
        case Recovery::Reload:
            actions_.reload();
            break;
        case Recovery::Recreate:
            actions_.recreate(std::nullopt);
            break;
    }
}

}  // namespace taviq::shell::win32
