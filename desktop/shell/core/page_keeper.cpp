#include "taviq/shell/page_keeper.hpp"

#include <utility>

namespace taviq::shell {

PageStep PageKeeper::step(PageStep::Action action, std::optional<url::Url> address) const {
    return {action, std::move(address), due_};
}

PageStep PageKeeper::load_failed(const url::Url& address, LoadFailure failure, Instant now) {
    // Whatever the outcome, a load ran: the engine is back.
    pending_ = Recovery::Nothing;
    if (!retries_by_itself(address, failure)) {
        waiting_for_.reset();
        due_.reset();
        return step();
    }
    if (waiting_for_ != address) {
        waiting_for_ = address;
        retries_ = 0;
    }
    due_ = now + retry_delay(retries_);
    return step(PageStep::Action::ShowWaitingPage, address);
}

PageStep PageKeeper::load_committed() {
    waiting_for_.reset();
    pending_ = Recovery::Nothing;
    due_.reset();
    return step();
}

PageStep PageKeeper::navigation_requested() {
    if (waiting_for_) {
        waiting_for_.reset();
        due_.reset();
    }
    return step();
}

PageStep PageKeeper::load_waiting_page() {
    // A recovery that waits has the next word: the view may not be there to load anything.
    if (!waiting_for_ || pending_ != Recovery::Nothing)
        return step();
    due_.reset();
    return step(PageStep::Action::Load, waiting_for_);
}

// Without a retry to wait for, one is under way already.
PageStep PageKeeper::retry_now() {
    return due_ ? load_waiting_page() : step();
}

PageStep PageKeeper::script_requested() {
    return load_waiting_page();
}

PageStep PageKeeper::window_shown() {
    return retry_now();
}

PageStep PageKeeper::connectivity_changed() {
    return retry_now();
}

PageStep PageKeeper::recover(Recovery recovery, Instant now) {
    std::erase_if(recoveries_, [now](Instant made) { return made > now || now - made >= recovery_memory; });
    recoveries_.push_back(now);
    pending_ = Recovery::Nothing;
    due_.reset();
    return step(recovery == Recovery::Reload ? PageStep::Action::Reload : PageStep::Action::Recreate);
}

PageStep PageKeeper::engine_failed(EngineFailure failure, Instant now) {
    const Recovery recovery = recovery_for(failure);
    // A page that waits for the network is loaded by its next retry, in a new process.
    if (recovery == Recovery::Nothing || (recovery == Recovery::Reload && waiting_for_))
        return step();
    if (pending_ != Recovery::Nothing) {
        if (recovery == Recovery::Recreate)
            pending_ = recovery;  // a reload would not bring a lost engine back
        return step();
    }
    // A new engine loads the page that waited, so its wait goes with it.
    if (recovery == Recovery::Recreate)
        due_.reset();
    const auto wait = recovery_delay(recoveries_, now);
    if (wait.count() == 0)
        return recover(recovery, now);
    pending_ = recovery;
    due_ = now + wait;
    return step();
}

PageStep PageKeeper::timer_fired(Instant now) {
    if (!due_ || now < *due_)
        return step();
    if (pending_ != Recovery::Nothing)
        return recover(pending_, now);
    if (waiting_for_) {
        ++retries_;
        due_.reset();
        return step(PageStep::Action::Load, waiting_for_);
    }
    due_.reset();
    return step();
}

}  // namespace taviq::shell
