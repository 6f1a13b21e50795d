#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "taviq/shell/page_keeper.hpp"
#include "taviq/shell/system.hpp"
#include "taviq/url/url.hpp"
#include "win32/webview2/core_web_view2.hpp"

namespace taviq::shell::win32 {

// Brings the web view's page back when a process of the runtime ends under it, through a
// PageKeeper timed by the system's clock, whose answers it carries out: the page reloaded, or a new
// runtime and view when the browser process is gone. A failed load is left to the runtime, which
// shows its error page.
class PageRecovery {
public:
    struct Actions {
        std::function<void()> reload;
        // Makes the view anew in a new runtime, on `page`, or on the web page it showed last.
        std::function<void(std::optional<url::Url> page)> recreate;
        // The same on the web page it showed last, once `wait` has passed.
        std::function<void(std::chrono::milliseconds wait)> recreate_later;
    };

    PageRecovery(const System& system, Actions actions);
    PageRecovery(const PageRecovery&) = delete;
    PageRecovery& operator=(const PageRecovery&) = delete;

    void process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind);
    // The view could not be made anew; and it was.
    void recreate_failed();
    void engine_made();
    // The user brought the window back.
    void window_shown();
    // The user chose `page`, which the view loads next: true when the view was made anew on it
    // instead, its engine being lost.
    bool navigation_requested(const url::Url& page);

private:
    void carry_out(Recovery recovery);

    const System& system_;
    Actions actions_;
    PageKeeper keeper_;
};

}  // namespace taviq::shell::win32
