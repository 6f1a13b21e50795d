#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <memory>
#include <string>
#include <vector>

#include "gtk/appearance.hpp"
#include "gtk/autostart.hpp"
#include "gtk/features/notifications.hpp"
#include "gtk/features/permissions.hpp"
#include "gtk/gobject.hpp"
#include "gtk/opener.hpp"
#include "gtk/rendering/rendering_path.hpp"
#include "gtk/system.hpp"
#include "gtk/tray.hpp"
#include "gtk/window.hpp"
#include "taviq/shell/app_base.hpp"

namespace taviq::shell::gtk {

// What the application is made of, gathered by the platform while it builds it.
struct AppParts {
    GObjectPtr<GtkApplication> application;
    GObjectPtr<GDBusConnection> bus;  // null without a session bus: no single instance, no tray
    ProcessSystem& system;
    std::unique_ptr<XdgAutostart> autostart;
    std::string executable;                  // this program's executable, for restart
    std::vector<std::string> raw_arguments;  // as the process got them, for restart
    SecondStartCallback on_second_start;
    RenderingPath rendering;
};

// The running copy: a GtkApplication that owns the application id on the session bus.
class GtkShellApp final : public AppBase<WebWindow> {
public:
    GtkShellApp(AppParts parts, Builder builder, Context context);
    ~GtkShellApp() override;
    GtkShellApp(const GtkShellApp&) = delete;
    GtkShellApp& operator=(const GtkShellApp&) = delete;

    Result<int> run() override;
    System& system() override { return parts_.system; }

    Result<> create_window(WindowOptions options) override;

    Result<> build_tray(TrayOptions options) override;

    Autostart& autostart() override { return *parts_.autostart; }
    Opener& opener() override { return opener_; }

    void exit(int status) override;
    Result<> restart() override;

private:
    static int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer self);
    Result<> prepare_web_views(const url::Origin& home_origin);
    bool close_requested(WebWindow& window);

    AppParts parts_;
    GioOpener opener_;
    std::unique_ptr<DesktopAppearance> appearance_;  // null without a session bus
    Notifications notifications_;
    GObjectPtr<WebKitNetworkSession> network_session_;
    WebKitWebContext* web_context_ = nullptr;  // the default context, owned by WebKit
    std::unique_ptr<PermissionStore> permissions_;
    std::string own_load_token_;
    std::string data_folder_;
    std::unique_ptr<StatusNotifierTray> tray_;
    SignalConnection command_line_;
    bool set_up_ = false;
    bool held_ = true;
    int exit_status_ = 0;
};

}  // namespace taviq::shell::gtk
