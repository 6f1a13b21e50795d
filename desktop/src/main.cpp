// TAVIQ: the room of Oren Valtis as a program of its own. One window on the site, a tray icon with
// a short menu, start at login (hidden), one copy per session.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "resources/context.hpp"
#include "startup/hidden_start.hpp"
#include "startup/home_address.hpp"
#include "startup/setup_failure.hpp"
#include "taviq/shell/entry.hpp"
#include "tray/tray.hpp"
#include "window/hidden.hpp"
#include "window/main_window.hpp"
#include "window/show_room.hpp"

namespace taviq {
namespace {

constexpr std::size_t context_stack_bytes = 8 * 1024 * 1024;
constexpr int start_failed = 1;

// Another copy was started: bring this one's window forward, whatever it was started with.
void on_second_start(shell::App& app, const std::vector<std::string>&, const std::string&) {
    show_room(app);
}

// Closing the window hides it; the program lives on in the tray, which brings the window back. The
// page goes on running meanwhile.
void on_window_event(shell::App& app, shell::Window& window, shell::WindowEvent& event) {
    if (event.kind() != shell::WindowEvent::Kind::CloseRequested)
        return;
    event.prevent_close();
    (void)window.hide();
    if (auto* hidden = app.state().find<Hidden>())
        hidden->store(app.system().now());
}

// A left click, on release, brings the window back; the right button opens the menu by itself.
void on_tray_event(shell::App& app, const shell::TrayEvent& event) {
    if (event.kind == shell::TrayEvent::Kind::Click && event.button == shell::MouseButton::Left &&
        event.state == shell::ButtonState::Released)
        show_room(app);
}

// Runs once the event loop is ready. A failure's message is the line start-up prints.
shell::Result<> setup(shell::App& app) {
    const bool hidden_start = is_hidden_start(app.system().arguments());
    app.state().manage<Hidden>(hidden_start ? std::optional(app.system().now()) : std::nullopt);

    auto home = resolve_home_address(app.system());
    if (!home)
        return pass_up(home);

    if (auto created = create_main_window(app, *home, hidden_start ? StartHidden::Yes : StartHidden::No);
        !created)
        return setup_failed(created.error());

    const bool start_at_login = app.autostart().is_enabled().value_or(false);
    return build_tray(app, start_at_login ? shell::Checked::Yes : shell::Checked::No, on_tray_event);
}

}  // namespace

int start(shell::Platform& platform) {
    shell::Builder builder;
    builder.add_on(shell::SingleInstance{on_second_start})
        .add_on(shell::StartAtLogin{{"--hidden"}})
        .add_on(shell::OpenWithSystem{})
        .setup([&platform](shell::App& app) {
            auto done = setup(app);
            if (!done)
                platform.write_error(done.error().message);
            return done;
        })
        .on_window_event(on_window_event);

    std::optional<shell::Context> context;
    if (!platform.run_on_thread(context_stack_bytes, [&] { context = resources::make_context(platform); })) {
        platform.write_error("unable to create thread with 8MiB stack");
        return start_failed;
    }

    auto app = platform.build(std::move(builder), std::move(*context));
    if (!app) {
        platform.write_error("TAVIQ could not start: " + shell::describe(app.error()));
        return start_failed;
    }
    auto ran = (*app)->run();
    if (!ran) {
        // The main window failed after the setup step had made it: its web view is made asynchronously.
        platform.write_error(setup_failed(ran.error()).error().message);
        return start_failed;
    }
    return *ran;
}

}  // namespace taviq
