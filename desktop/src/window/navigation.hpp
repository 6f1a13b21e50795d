#pragma once

#include "taviq/shell/app.hpp"
#include "taviq/shell/window.hpp"
#include "taviq/url/origin.hpp"
#include "taviq/url/url.hpp"
#include "window/hand_off_limit.hpp"

namespace taviq {

// Where an address the window's page or a request for a new window names goes.
enum class Verdict { Stay, Browser, Nowhere };

// The main window's own page: the home origin, "about" and "data" stay in the window; other http
// and https addresses go to the default browser; everything else goes nowhere.
Verdict navigation_verdict(const url::Origin& home_origin, const url::Url& target);

// A new window: never opened; an http or https address goes to the default browser, the home
// site's own included.
Verdict new_window_verdict(const url::Url& target);

// Whether the main window's page may load what the web view reports. An address that does not
// parse goes nowhere; so does a move of the page by a frame of another origin that no user's
// action started. A hand-off to the browser is made only as far as `limit` admits it.
bool decide_navigation(shell::App& app, const url::Origin& home_origin, HandOffLimit& limit,
                       const shell::Navigation& navigation);

// A page's request for a new window is always refused; its address is handed over as above.
bool decide_new_window(shell::App& app, HandOffLimit& limit, const shell::NewWindowRequest& request);

}  // namespace taviq
