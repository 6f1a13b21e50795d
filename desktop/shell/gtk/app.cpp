/*
 * Runs the application on top of a GApplication: the first command line sets the program up, and
 * later ones from other copies go to the second-start callback. Windows get what they share, such
 * as the network session, permission store and notifications, as pointers into this object, so
 * they must go before it does. The web side is prepared when the first window is created, not at
 * start. run() returns the status that exit() stored, and restart() ends in exit() once a new copy
 * stands ready.
 */
#include "gtk/app.hpp"

#include <glib/gstdio.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

#include "gtk/activation.hpp"
#include "gtk/assets.hpp"
#include "gtk/frame_gate/frame_guard.hpp"
#include "gtk/icons.hpp"
#include "gtk/relaunch.hpp"
#include "gtk/spelling.hpp"

namespace taviq::shell::gtk {

namespace {

std::vector<std::string> variable_names(const std::vector<std::pair<std::string, std::string>>& environment) {
    std::vector<std::string> names;
    for (const auto& [name, value] : environment)
        names.push_back(name);
    return names;
}

}  // namespace

// `parts` is moved from first, so the later initialisers read `parts_`; it has to stay declared
// before `opener_` and `notifications_`.
GtkShellApp::GtkShellApp(AppParts parts, Builder builder, Context context)
    : AppBase(std::move(builder), std::move(context)),
      parts_(std::move(parts)),
      opener_(variable_names(parts_.rendering.environment())),
      notifications_(G_APPLICATION(parts_.application.get())) {
    command_line_ = SignalConnection(parts_.application.get(), "command-line", &on_command_line, this);
    // Hidden windows do not keep a GApplication alive; the program lives until exit or restart.
    g_application_hold(G_APPLICATION(parts_.application.get()));
}

// The signal goes first, so that no command line reaches an object being taken apart. The windows
// are removed here and not left to the base class, whose destructor runs after the members they
// point to are gone.
GtkShellApp::~GtkShellApp() {
    command_line_.disconnect();
    tray_.reset();
    remove_windows();
}

Result<int> GtkShellApp::run() {
    // The pointers lead into the strings of `raw_arguments`, which must not change while the
    // application runs. The closing null is not counted, hence size() - 1 below.
    std::vector<char*> argv;
    for (auto& argument : parts_.raw_arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    g_application_run(G_APPLICATION(parts_.application.get()), static_cast<int>(argv.size() - 1), argv.data());
    // The status comes from exit(), not from g_application_run; it is 0 if exit() was not called.
    return exit_status_;
}

// The copy's own command line arrives first and starts the program; every later one was sent by
// another copy of the program.
int GtkShellApp::on_command_line(GApplication*, GApplicationCommandLine* command_line, gpointer self) {
    auto* app = static_cast<GtkShellApp*>(self);
    if (!app->set_up_) {
        // Set before the setup runs, so that a command line handled in the meantime is not taken
        // for the first one.
        app->set_up_ = true;
        if (app->parts_.bus)
            app->appearance_ =
                std::make_unique<DesktopAppearance>(app->parts_.bus.get(), gtk_settings_get_default());
        // A failed setup ends the main loop through exit(), and run() then returns
        // setup_failed_status.
        if (!app->run_setup())
            app->exit(setup_failed_status);
        return 0;
    }
    // Only a command line from another process counts as a second start; without a callback there
    // is nobody to tell.
    if (!g_application_command_line_get_is_remote(command_line) || !app->parts_.on_second_start)
        return 0;
    int argc = 0;
    const GStrvPtr argv(g_application_command_line_get_arguments(command_line, &argc));
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        // Arguments are plain bytes and may not be UTF-8; invalid ones are replaced, so the
        // callback gets valid text.
        GCharPtr text(g_utf8_make_valid(argv.get()[i], -1));
        arguments.emplace_back(text.get());
    }
    // The sender's directory can be unknown (null); the callback then gets an empty string.
    const char* cwd = g_application_command_line_get_cwd(command_line);
    GCharPtr directory(g_utf8_make_valid(cwd != nullptr ? cwd : "", -1));
    // GTK 4.8 reads only "desktop-startup-id" from the platform data; a Wayland launcher's token
    // comes as "activation-token".
    LaunchTokens tokens;
    if (const GVariantPtr data{g_application_command_line_get_platform_data(command_line)}) {
        for (auto [key, token] : {std::pair{activation_token_key, &tokens.activation_token},
                                  std::pair{startup_id_key, &tokens.startup_id}}) {
            // "&s" borrows the text from `data`, so it is copied into the token before `data` is
            // released at the end of this block.
            const char* value = nullptr;
            if (g_variant_lookup(data.get(), key, "&s", &value))
                *token = value;
        }
    }
    GdkDisplay* display = gdk_display_get_default();
    // Has to live until the callback returns: a window presented during the call uses the token,
    // and the destructor then takes it off the display.
    const PresentationToken presenting(display, token_for(tokens, display_kind(display)));
    app->parts_.on_second_start(*app, arguments, directory.get());
    return 0;
}

Result<> GtkShellApp::prepare_web_views(const url::Origin& home_origin) {
    if (network_session_)
        return {};
    const std::string& id = context().identifier;
    const std::string data = std::string(g_get_user_data_dir()) + "/" + id;
    const std::string cache = std::string(g_get_user_cache_dir()) + "/" + id;
    // Mode 0700 keeps cookies and cache to the user. It applies to folders made here; one that
    // exists already counts as success and keeps its mode.
    for (const auto& folder : {data, cache})
        if (g_mkdir_with_parents(folder.c_str(), 0700) != 0)
            return failure(Error::Kind::InputOutput, folder + ": " + std::strerror(errno));
    network_session_ = adopt(webkit_network_session_new(data.c_str(), cache.c_str()));
    // Cookies are kept on disk, so that a login survives a restart.
    webkit_cookie_manager_set_persistent_storage(
        webkit_network_session_get_cookie_manager(network_session_.get()), (data + "/cookies.sqlite").c_str(),
        WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    web_context_ = webkit_web_context_get_default();
    // The callback captures nothing and finds the window from the view; a navigation in a view
    // that belongs to no WebWindow is dropped.
    auto token = guard_frames(web_context_, home_origin, [](WebKitWebView* view, const std::string& target) {
        if (WebWindow* window = WebWindow::of(view))
            window->held_navigation(target);
    });
    if (!token)
        return pass_up(token);
    own_load_token_ = *std::move(token);
    permissions_ =
        std::make_unique<PermissionStore>(web_context_, data + "/notification-permissions.ini", home_origin);
    data_folder_ = data;
    serve_assets(web_context_, context().assets);
    turn_on_spelling(web_context_);
    return {};
}

Result<> GtkShellApp::create_window(WindowOptions options) {
    // The label is checked before anything is made, so a refused one leaves no folders or session
    // behind.
    if (auto free = ensure_label_free(options.label); !free)
        return free;
    if (auto ready = prepare_web_views(options.home_origin); !ready)
        return ready;
    if (options.icon != nullptr && !usable_icon(*options.icon))
        return failure("the window icon is empty");
    // The callbacks capture `this`, and most other entries point at members, which is why the
    // destructor removes the windows first. The tray is looked up at each call, since it may be
    // built after the window.
    WindowServices services{parts_.application.get(),
                            network_session_.get(),
                            web_context_,
                            &notifications_,
                            permissions_.get(),
                            data_folder_,
                            [this](WebWindow& window) { return close_requested(window); },
                            [this] { return tray_ != nullptr && tray_->host_present(); },
                            own_load_token_,
                            &parts_.system};
    add_window(std::make_unique<WebWindow>(std::move(options), std::move(services)));
    return {};
}

bool GtkShellApp::close_requested(WebWindow& window) {
    WindowEvent event(WindowEvent::Kind::CloseRequested);
    report_window_event(window, event);
    // When the program prevents the close, the window simply stays and nothing is queued.
    if (event.close_prevented())
        return true;
    // The window goes once the close request has been answered.
    struct Closing {
        GtkShellApp* app;
        // A copy of the label, not a pointer to the window, since the window may already be gone
        // when the idle callback runs.
        std::string label;
    };
    g_idle_add_once(
        [](gpointer data) {
            // Takes back ownership of the Closing made below, which is freed once the window has
            // been removed.
            std::unique_ptr<Closing> closing(static_cast<Closing*>(data));
            closing->app->remove_window(closing->label);
        },
        new Closing{this, std::string(window.label())});
    return true;
}

Result<> GtkShellApp::build_tray(TrayOptions options) {
    if (!parts_.bus)
        return failure("no session bus for the tray icon");
    auto tray = StatusNotifierTray::create(parts_.bus.get(), *this, std::move(options));
    if (!tray)
        return pass_up(tray);
    // Assigned only after creation succeeded, so a failed attempt leaves an earlier tray icon in
    // place.
    tray_ = *std::move(tray);
    return {};
}

void GtkShellApp::exit(int status) {
    exit_status_ = status;
    // The constructor's hold may be released only once; the exchange makes a second exit() skip
    // it, while the newer status still replaces the older.
    if (std::exchange(held_, false))
        g_application_release(G_APPLICATION(parts_.application.get()));
    g_application_quit(G_APPLICATION(parts_.application.get()));
}

Result<> GtkShellApp::restart() {
    // Drops the program's own name: {"app", "--x"} becomes {"--x"}. An empty list needs offset 0,
    // as a subspan from 1 would be out of range.
    const auto arguments = std::span(parts_.raw_arguments).subspan(parts_.raw_arguments.empty() ? 0 : 1);
    // The new copy chooses its own rendering path, from the user's environment. It exists before this
    // one lets anything go, so that a copy that cannot start another runs on with its id and its tray
    // icon; it starts up only once the id is gone, so that it never hands over to this one.
    auto copy = start_again(parts_.executable, arguments, variable_names(parts_.rendering.environment()));
    if (!copy)
        return pass_up(copy);
    // Without a session bus no id was claimed, so there is nothing to release.
    if (parts_.bus) {
        const char* id = g_application_get_application_id(G_APPLICATION(parts_.application.get()));
        // A synchronous call: the bus has answered before the new copy is let go below. An
        // asynchronous one could leave the name still held when that copy starts.
        const GVariantPtr reply(g_dbus_connection_call_sync(
            parts_.bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "ReleaseName", g_variant_new("(s)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr));
    }
    if (tray_)
        tray_->withdraw();
    copy->open();
    exit(0);
    return {};
}

}  // namespace taviq::shell::gtk
