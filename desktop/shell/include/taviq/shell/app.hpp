#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "taviq/shell/add_ons.hpp"
#include "taviq/shell/image.hpp"
#include "taviq/shell/result.hpp"
#include "taviq/shell/state.hpp"
#include "taviq/shell/system.hpp"
#include "taviq/shell/tray.hpp"
#include "taviq/shell/window.hpp"

namespace taviq::shell {

// The application handle that every handler receives. All of it is used on the event-loop thread.
class App {
public:
    virtual ~App() = default;

    // Runs the event loop (the setup step first, once it is ready) until exit or restart and
    // returns the exit status. A window that fails after the setup step has returned (a web view
    // made asynchronously) ends the loop too: its failure is returned, after the same teardown.
    virtual Result<int> run() = 0;

    virtual System& system() = 0;
    // The context's default window icon; nullptr when it has none.
    virtual const Image* default_window_icon() const = 0;

    StateStore& state() { return state_; }

    virtual Result<> create_window(WindowOptions options) = 0;
    // nullptr when no window has that label.
    virtual Window* window(std::string_view label) = 0;

    virtual Result<std::shared_ptr<MenuItem>> create_item(std::string id, std::string text,
                                                          Enabled enabled) = 0;
    virtual Result<std::shared_ptr<CheckItem>> create_check_item(std::string id, std::string text,
                                                                 Enabled enabled, Checked checked) = 0;
    virtual Result<std::shared_ptr<MenuItem>> create_separator() = 0;
    virtual Result<std::shared_ptr<Menu>> create_menu(std::vector<std::shared_ptr<MenuItem>> entries) = 0;
    virtual Result<> build_tray(TrayOptions options) = 0;

    virtual Autostart& autostart() = 0;
    virtual Opener& opener() = 0;

    // Ends the event loop with this status.
    virtual void exit(int status) = 0;
    // Hands the single-instance claim to a new copy of the executable, started with the same
    // arguments less the program path, and ends this process with status 0. Returns only when the
    // new copy could not be started: this copy then runs on as it was.
    virtual Result<> restart() = 0;

private:
    StateStore state_;
};

}  // namespace taviq::shell
