#pragma once

#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autostart.hpp"
#include "gobject.hpp"
#include "notifications.hpp"
#include "opener.hpp"
#include "system.hpp"
#include "taviq/shell/app.hpp"
#include "taviq/shell/builder.hpp"
#include "tray.hpp"
#include "window.hpp"

namespace taviq::shell::gtk {

// What the application is made of, gathered by the platform while it builds it.
struct AppParts {
    GObjectPtr<GtkApplication> application;
    GObjectPtr<GDBusConnection> bus;  // null without a session bus: no single instance, no tray
    ProcessSystem& system;
    Builder builder;
    Context context;
    std::unique_ptr<XdgAutostart> autostart;
    std::string executable;                  // this program's executable, for restart
    std::vector<std::string> raw_arguments;  // as the process got them, for restart
    SecondStartCallback on_second_start;
};

// The running copy: a GtkApplication that owns the application id on the session bus.
class GtkShellApp final : public App {
public:
    explicit GtkShellApp(AppParts parts);
    ~GtkShellApp() override;
    GtkShellApp(const GtkShellApp&) = delete;
    GtkShellApp& operator=(const GtkShellApp&) = delete;

    int run() override;
    System& system() override { return parts_.system; }

    Result<> create_window(WindowOptions options) override;
    Window* window(std::string_view label) override;

    Result<std::shared_ptr<MenuItem>> create_item(std::string id, std::string text, bool enabled) override;
    Result<std::shared_ptr<CheckItem>> create_check_item(std::string id, std::string text, bool enabled,
                                                         bool checked) override;
    Result<std::shared_ptr<MenuItem>> create_separator() override;
    Result<std::shared_ptr<Menu>> create_menu(std::vector<std::shared_ptr<MenuItem>> entries) override;
    Result<> build_tray(TrayOptions options) override;

    Autostart& autostart() override { return *parts_.autostart; }
    Opener& opener() override { return opener_; }

    void exit(int status) override;
    void restart() override;

private:
    static int on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer self);
    Result<> prepare_web_views();
    bool close_requested(Window& window);

    AppParts parts_;
    GioOpener opener_;
    Notifications notifications_;
    GObjectPtr<WebKitNetworkSession> network_session_;
    WebKitWebContext* web_context_ = nullptr;  // the default context, owned by WebKit
    std::map<std::string, std::unique_ptr<WebWindow>, std::less<>> windows_;
    std::unique_ptr<StatusNotifierTray> tray_;
    SignalConnection command_line_;
    bool set_up_ = false;
    bool held_ = true;
    int exit_status_ = 0;
};

}  // namespace taviq::shell::gtk
