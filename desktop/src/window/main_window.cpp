/*
 * Opens the application's window on the start address made from `home` and wires up its callbacks:
 * navigations and new-window requests go to the policy functions, and a click on a notification
 * brings the window back. The callbacks hold `app` by reference, so it must outlive them.
 */
#include "window/main_window.hpp"

#include <memory>

#include "startup/home_address.hpp"
#include "window/hand_off_limit.hpp"
#include "window/navigation.hpp"
#include "window/show_room.hpp"

namespace taviq {

shell::Result<> create_main_window(shell::App& app, const url::Url& home, StartHidden hidden) {
    // The page's navigations and its requests for new windows share one limit.
    auto limit = std::make_shared<HandOffLimit>();
    // Taken from `home` itself, not from the start address, and copied into the navigation
    // callback, which runs after the reference `home` may have gone.
    const url::Origin home_origin = url::origin_of(home);
    auto created = app.create_window({
        .label = std::string(main_window),
        .title = "Oren Valtis",
        .first_address = start_address(home),
        .home_origin = home_origin,
        .inner_size = {1400, 860},
        .min_inner_size = {480, 360},
        .visibility = hidden == StartHidden::Yes ? shell::Visibility::Hidden : shell::Visibility::Shown,
        .icon = app.default_window_icon(),
        .on_navigation =
            [&app, limit, home_origin](const shell::Navigation& navigation) {
                return decide_navigation(app, home_origin, *limit, navigation);
            },
        .on_new_window =
            [&app, limit](const shell::NewWindowRequest& request) {
                // The same limit object as above: two unprompted navigations handed off leave no
                // room for an unprompted new window until ten seconds have passed.
                return decide_new_window(app, *limit, request);
            },
        .on_notification_click = [&app] { show_room(app); },
    });
    return created;
}

}  // namespace taviq
