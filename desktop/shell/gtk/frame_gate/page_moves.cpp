#include "gtk/frame_gate/page_moves.hpp"

#include <utility>

namespace taviq::shell::gtk {

namespace {

// What a load the table lost for room is taken for.
constexpr LoadStarter most_suspect{Gesture::None, Initiator::FrameOfAnotherOrigin};

// A click the user made is followed with the user's gesture; one the page's script made may come
// inside a user's action or not.
bool followed(Gesture click, Gesture action) {
    return click == Gesture::None || action == Gesture::User;
}

}  // namespace

bool PageMoves::decide(const std::string& address, LoadStarter starter) const {
    return !decide_ || decide_({.target = address,
                                .gesture = starter.gesture,
                                .initiator = starter.initiator,
                                .action = starter.action});
}

LoadStarter PageMoves::starter_in_table(const std::string& address) const {
    if (const auto found = loads_.find(address); found != loads_.end())
        return found->second.starter;
    return forgot_ ? most_suspect : LoadStarter{};
}

std::optional<LoadStarter> PageMoves::starter_of(const std::string& address) const {
    if (const auto found = loads_.find(address); found != loads_.end())
        return found->second.starter;
    if (forgot_)
        return most_suspect;
    return std::nullopt;
}

void PageMoves::remember(const std::string& address, LoadStarter starter, bool decided) {
    loads_.insert_or_assign(address, Load{starter, decided, ++count_});
    if (loads_.size() <= table_limit)
        return;
    auto oldest = loads_.begin();
    for (auto one = loads_.begin(); one != loads_.end(); ++one)
        if (one->second.order < oldest->second.order)
            oldest = one;
    loads_.erase(oldest);
    forgot_ = true;
}

bool PageMoves::navigation_action(const NavigationFacts& facts) {
    const auto click = std::exchange(click_, std::nullopt);
    // The program refuses an address it cannot read, whoever's load it is.
    if (!facts.readable)
        return decide(facts.address, {});
    LoadStarter starter{facts.gesture, facts.referer, facts.action};
    if (facts.step == frames::Step::Redirect) {
        // A redirect is the server's answer to the page's first request and is decided as that
        // request's move; a frame's redirect is that frame's and decides nothing of the page.
        starter.initiator = Initiator::Page;
        if (facts.destination != frames::Destination::Frame && page_load_)
            starter = starter_in_table(*page_load_);
    }
    frames::StartedBy started_by = frames::StartedBy::Page;
    if (facts.program_mark)
        started_by = frames::StartedBy::Program;
    else if (facts.link_or_form && click && followed(*click, facts.gesture))
        started_by = frames::StartedBy::PageDocument;
    if (frames::decision_moment({started_by, facts.kind, facts.step, facts.destination}) ==
        frames::Moment::Request) {
        remember(facts.address, starter, false);
        return true;
    }
    const bool allowed = decide(facts.address, starter);
    if (allowed)
        remember(facts.address, starter, true);
    return allowed;
}

// The extension holds only a move off the home origin, which the program hands to the browser or
// refuses: the page stays. A load of the program's own in its place would not be the page's move (it
// would lose its method, body, Referer and history kind).
void PageMoves::held(const std::string& address) {
    const LoadStarter starter = starter_in_table(address);
    loads_.erase(address);
    (void)decide(address, starter);
}

void PageMoves::page_request(const std::string& address, bool by_another_origin) {
    page_load_ = address;
    if (!by_another_origin)
        return;
    LoadStarter starter = starter_in_table(address);
    starter.initiator = Initiator::FrameOfAnotherOrigin;
    remember(address, starter, false);
}

bool PageMoves::response(const std::string& address, bool main_resource, bool download) {
    if (!main_resource) {
        if (!download)
            loads_.erase(address);
        return true;
    }
    page_load_.reset();
    const auto found = loads_.find(address);
    const bool known = found != loads_.end();
    const LoadStarter starter = known ? found->second.starter : forgot_ ? most_suspect : LoadStarter{};
    // A response of a load the table does not know is the page's own, unless loads went for room.
    const bool undecided = known ? !found->second.decided : forgot_;
    if (undecided && !decide(address, starter)) {
        loads_.erase(address);
        return false;
    }
    if (download) {
        // The page stays; the download asks who started it.
        remember(address, starter, true);
        return true;
    }
    // A new page starts: loads still undecided belonged to frames of the old one.
    loads_.clear();
    forgot_ = false;
    return true;
}

}  // namespace taviq::shell::gtk
