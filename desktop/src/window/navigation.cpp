/*
 * Settles where an address goes when a page navigates or asks for a new window. The address is
 * parsed and given a verdict from its origin and scheme, and one meant for the browser is opened
 * there if the limit admits it. Only a verdict of Stay lets the web view load anything.
 */
#include "window/navigation.hpp"

namespace taviq {
namespace {

// The opener gets the address exactly as the parser serialises it; a failure changes nothing.
void hand_off(shell::App& app, HandOffLimit& limit, shell::Gesture gesture, shell::UserAction action,
              const url::Url& target) {
    // `admit` records the hand-off before the opener runs, so one that then fails to open has
    // still used up its allowance.
    if (limit.admit(gesture, action, app.system().now()))
        (void)app.opener().open(target.href());
}

}  // namespace

Verdict navigation_verdict(const url::Origin& home_origin, const url::Url& target) {
    if (url::origin_of(target) == home_origin)
        return Verdict::Stay;
    // These have opaque origins, which never equal the home origin, so they need a test of their
    // own.
    if (target.scheme() == "about" || target.scheme() == "data")
        return Verdict::Stay;
    return url::is_web(target) ? Verdict::Browser : Verdict::Nowhere;
}

Verdict new_window_verdict(const url::Url& target) {
    return url::is_web(target) ? Verdict::Browser : Verdict::Nowhere;
}

bool decide_navigation(shell::App& app, const url::Origin& home_origin, HandOffLimit& limit,
                       const shell::Navigation& navigation) {
    const auto target = url::parse(navigation.target);
    if (!target)
        return false;
    // Comes before the verdict, so it refuses even the home origin and spends nothing of the
    // limit.
    if (navigation.initiator == shell::Initiator::FrameOfAnotherOrigin &&
        navigation.gesture == shell::Gesture::None)
        return false;
    switch (navigation_verdict(home_origin, *target)) {
        case Verdict::Stay:
            return true;
        case Verdict::Browser:
            hand_off(app, limit, navigation.gesture, navigation.action, *target);
            return false;
        case Verdict::Nowhere:
            return false;
    }
    return false;
}

bool decide_new_window(shell::App& app, HandOffLimit& limit, const shell::NewWindowRequest& request) {
    const auto target = url::parse(request.target);
    if (target && new_window_verdict(*target) == Verdict::Browser)
        hand_off(app, limit, request.gesture, request.action, *target);
    return false;
}

}  // namespace taviq
