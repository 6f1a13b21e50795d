#include "window/navigation.hpp"

namespace taviq {
namespace {

bool is_web(const url::Url& target) {
    return target.scheme() == "https" || target.scheme() == "http";
}

// The opener gets the address exactly as the parser serialises it; a failure changes nothing.
void open_in_browser(shell::App& app, const url::Url& target) {
    (void)app.opener().open(target.href());
}

}  // namespace

bool decide_navigation(shell::App& app, const url::Origin& home_origin, const url::Url& target) {
    if (url::origin_of(target) == home_origin)
        return true;
    if (target.scheme() == "about" || target.scheme() == "data")
        return true;
    if (is_web(target))
        open_in_browser(app, target);
    return false;
}

bool decide_new_window(shell::App& app, const url::Url& target) {
    if (is_web(target))
        open_in_browser(app, target);
    return false;
}

}  // namespace taviq
