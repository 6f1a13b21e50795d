#include "win32/app.hpp"

#include <shobjidl.h>

#include <span>

#include "taviq/shell/registered_add_ons.hpp"
#include "taviq/shell/registry_autostart.hpp"
#include "win32/relaunch.hpp"
#include "win32/wide_text.hpp"

namespace taviq::shell::win32 {

Win32App::Win32App(ProcessSystem& system, Builder builder, Context context, TraySystem tray_system)
    : AppBase(std::move(builder), std::move(context)), system_(system), tray_system_(std::move(tray_system)) {}

// The web views go before the COM apartment they live in.
Win32App::~Win32App() {
    clean_up();
}

Result<> Win32App::initialise() {
    if (!com_.initialised())
        return failure("could not join a single-threaded COM apartment");
    // Before any window: the taskbar, a pinned entry, the Start menu's shortcut and what the web
    // view shows on the program's behalf then belong to one identity. Without it the program only
    // groups less well, so a refusal does not stop it.
    SetCurrentProcessExplicitAppUserModelID(to_wide_lossy(context().identifier).c_str());
    const RegisteredAddOns add_ons = registered_add_ons(builder().add_ons());
    if (add_ons.single_instance) {
        claim_.emplace(claim_single_instance(
            context().identifier, *this, add_ons.single_instance->on_second_start, system_.wide_arguments()));
    }
    if (add_ons.start_at_login) {
        auto path = executable_path();
        if (!path)
            return pass_up(path);
        autostart_ = std::make_unique<RegistryAutostart>(
            registry_, RegistryAutostart::Settings{context().product_name, from_wide_lossy(*path),
                                                   add_ons.start_at_login->launch_arguments});
        for (const auto& argument : add_ons.start_at_login->launch_arguments)
            hidden_start_.push_back(to_wide_lossy(argument));
    }
    // Opening with the system needs no initialisation.
    return {};
}

Result<int> Win32App::run() {
    if (!run_setup())
        return setup_failed_status;
    register_restart();
    MSG message{};
    BOOL got = 0;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    clean_up();
    if (late_failure_)
        return std::unexpected(*late_failure_);
    return got < 0 ? 1 : static_cast<int>(message.wParam);
}

Result<> Win32App::create_window(WindowOptions options) {
    if (auto free = ensure_label_free(options.label); !free)
        return free;
    // Reported from the runtime's callback: the loop ends, and run() returns the failure.
    auto on_late_failure = [this](Error error) {
        if (!late_failure_)
            late_failure_ = std::move(error);
        PostQuitMessage(1);
    };
    auto created = WebWindow::create(
        std::move(options),
        WebWindow::Setup{
            system_, [this](WebWindow& window, WindowEvent& event) { report_window_event(window, event); },
            context().identifier, context().assets, std::move(on_late_failure), [this] { register_restart(); },
            [this](const PageNotice& notice, BalloonReports reports) -> std::optional<BalloonId> {
                if (!tray_)
                    return std::nullopt;
                return tray_->show_balloon(TrayBalloon{balloon_text(notice.title, notice.body), notice.silent},
                                           std::move(reports));
            },
            [this](BalloonId id) {
                if (tray_)
                    tray_->withdraw_balloon(id);
            }});
    if (!created)
        return pass_up(created);
    add_window(std::move(*created));
    return {};
}

Result<> Win32App::build_tray(TrayOptions options) {
    auto tray = TrayIcon::create(*this, std::move(options), tray_system_);
    if (!tray)
        return pass_up(tray);
    tray_ = std::move(*tray);
    return {};
}

void Win32App::exit(int status) {
    PostQuitMessage(status);
}

void Win32App::register_restart() {
    const auto& arguments = system_.wide_arguments();
    const bool hidden =
        !any_window([](const WebWindow& window) { return IsWindowVisible(window.handle()) != FALSE; });
    restart_registration_.update(
        restart_command_line(std::span(arguments).subspan(arguments.empty() ? 0 : 1), hidden_start_, hidden));
}

void Win32App::clean_up() {
    tray_.reset();
    remove_windows();
    claim_.reset();
}

Result<> Win32App::restart() {
    const auto& arguments = system_.wide_arguments();
    // The new copy exists before this one lets anything go, so that a copy that cannot start another
    // runs on with its claim and its tray icon; it runs only once the claim is gone, so that it never
    // hands over to this one.
    auto copy = start_again(std::span(arguments).subspan(arguments.empty() ? 0 : 1));
    if (!copy)
        return pass_up(copy);
    clean_up();
    copy->resume();
    ExitProcess(0);
}

}  // namespace taviq::shell::win32
