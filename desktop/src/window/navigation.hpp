#pragma once

#include "taviq/shell/app.hpp"
#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"

namespace taviq {

// Whether the main window's own page may load target: the home origin, "about" and "data" stay in
// the window; other http and https addresses go to the default browser; everything else goes nowhere.
bool decide_navigation(shell::App& app, const url::Origin& home_origin, const url::Url& target);

// A page's request for a new window is always refused; an http or https address opens in the
// default browser, the home site's own included.
bool decide_new_window(shell::App& app, const url::Url& target);

}  // namespace taviq
