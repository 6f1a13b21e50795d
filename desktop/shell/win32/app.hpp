#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "taviq/shell/app_base.hpp"
#include "win32/com_apartment.hpp"
#include "win32/opener.hpp"
#include "win32/registry.hpp"
#include "win32/restart_registration.hpp"
#include "win32/single_instance.hpp"
#include "win32/system.hpp"
#include "win32/tray.hpp"
#include "win32/window.hpp"

namespace taviq::shell::win32 {

// The application on Win32: the main thread's message loop, its windows, the tray and the add-ons.
class Win32App final : public AppBase<WebWindow> {
public:
    Win32App(ProcessSystem& system, Builder builder, Context context, TraySystem tray_system);
    ~Win32App() override;

    // Joins the thread's COM apartment and initialises the add-ons in their order. A second copy
    // ends inside.
    Result<> initialise();

    Result<int> run() override;
    System& system() override { return system_; }

    Result<> create_window(WindowOptions options) override;

    Result<> build_tray(TrayOptions options) override;

    Autostart& autostart() override { return *autostart_; }
    Opener& opener() override { return opener_; }

    void exit(int status) override;
    Result<> restart() override;

private:
    // Everything that must go before the process ends or another copy starts, in this order: the
    // tray icon, the windows, the single-instance claim.
    void clean_up();
    // Tells Restart Manager how to start the program again as it is now.
    void register_restart();

    ComApartment com_;
    ProcessSystem& system_;
    Win32Registry registry_;
    ShellOpener opener_;
    std::unique_ptr<Autostart> autostart_;
    std::optional<SingleInstanceClaim> claim_;
    TraySystem tray_system_;
    std::unique_ptr<TrayIcon> tray_;
    std::optional<Error> late_failure_;
    RestartRegistration restart_registration_;
    std::vector<std::wstring> hidden_start_;  // the start at login's arguments, which start the window hidden
};

}  // namespace taviq::shell::win32
