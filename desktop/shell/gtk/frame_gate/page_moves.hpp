#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

#include "gtk/frame_gate/frame_rules.hpp"
#include "taviq/shell/window.hpp"

namespace taviq::shell::gtk {

// Who started a load of the web view: whether a user's action did, and whether a document of
// another origin than the page's asked for it.
struct LoadStarter {
    Gesture gesture = Gesture::None;
    Initiator initiator = Initiator::Page;
    UserAction action{};  // with a user's gesture only
};

// What the engine's navigation action tells of a load; WebKitGTK does not say which frame it is for.
struct NavigationFacts {
    std::string address;   // as the engine reported it
    bool readable = true;  // whether it parses as an absolute address
    frames::AddressKind kind = frames::AddressKind::Network;
    bool link_or_form = false;  // a followed link or a submitted form, not a script's move
    frames::Step step = frames::Step::First;
    frames::Destination destination = frames::Destination::Unmarked;
    bool program_mark = false;  // the request carries the mark of the program's own loads
    Gesture gesture = Gesture::None;
    Initiator referer = Initiator::Page;  // as the request's Referer tells
    UserAction action{};                  // the user's latest action, with a user's gesture
};

// Whether a load is the window's page's own move and who started it, told at four moments: the
// page's document reports a click or a submission of its own, the engine asks about the navigation
// action, the web process extension holds back the page's request or tells that it let it go (and
// whether another origin asked for it), and the engine asks about the response. The program's rule decides each
// move of the page once, at the first moment that shows it is one; the answer is carried out where it can be:
//   - a move decided at its navigation action is let go or refused there, which leaves the page and
//     its requests in flight as they are;
//   - any other goes ahead, and the extension holds back its request when it would take the page off
//     the home origin, which is exactly what the program refuses: a held move stays refused (the
//     program may hand it to the browser), and nothing is loaded again in its place;
//   - the rest are decided at the page's main response, which WebKit does mark.
// A redirect is decided as the move it belongs to, with the starter of the page's load's first
// request, whatever the later requests carry.
class PageMoves {
public:
    explicit PageMoves(NavigationHook decide) : decide_(std::move(decide)) {}

    // A click or submission in the page's own document is under way (made by the user or by the
    // page's script), until it is over; it is forgotten at the next navigation action, followed or
    // not. A followed link or form of its moment is the page's own.
    void click_reported(Gesture gesture) { click_ = gesture; }
    void click_over() { click_.reset(); }

    // Whether the navigation action may go on.
    bool navigation_action(const NavigationFacts& facts);
    // The extension held back the page's move to another origin before its request left.
    void held(const std::string& address);
    // The extension let the page's first request for this address go, which a document of another
    // origin may have asked for: the page's load starts there.
    void page_request(const std::string& address, bool by_another_origin);
    // Whether a response may be used; a main resource's is the page's own.
    bool response(const std::string& address, bool main_resource, bool download);

    // Who started the load of this address; nothing for a load no navigation of the view led to
    // (the context menu's), and the most suspect kind for one the table may have lost for room.
    std::optional<LoadStarter> starter_of(const std::string& address) const;

    // The table holds at most so many loads: past that the oldest go.
    static constexpr std::size_t table_limit = 256;

private:
    struct Load {
        LoadStarter starter;
        bool decided = false;
        unsigned long long order = 0;
    };
    bool decide(const std::string& address, LoadStarter starter) const;
    LoadStarter starter_in_table(const std::string& address) const;
    void remember(const std::string& address, LoadStarter starter, bool decided);

    NavigationHook decide_;
    std::optional<Gesture> click_;
    std::optional<std::string> page_load_;
    // The page's loads and those that may be a frame's, by address, until their response shows whose
    // they are; replaced with the page.
    std::unordered_map<std::string, Load> loads_;
    unsigned long long count_ = 0;
    bool forgot_ = false;  // loads went for room since the page was replaced
};

}  // namespace taviq::shell::gtk
