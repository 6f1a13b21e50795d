// The GTK shell's window on the real engine, in a display of its own (in_session.py).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "gtk/features/notifications.hpp"
#include "gtk/features/permissions.hpp"
#include "gtk/gobject.hpp"
#include "gtk/system.hpp"
#include "gtk/window.hpp"

namespace taviq::shell::gtk {
namespace {

// Runs the main loop until `done` holds, at most `limit` long.
bool run_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, FALSE);
    }
    return done();
}

// The first web view under a widget, depth first.
WebKitWebView* web_view_under(GtkWidget* widget) {
    if (WEBKIT_IS_WEB_VIEW(widget)) {
        return WEBKIT_WEB_VIEW(widget);
    }
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child)) {
        if (WebKitWebView* view = web_view_under(child)) {
            return view;
        }
    }
    return nullptr;
}

TEST(WebWindow, HandsTheProgramAnAddressItCannotParseAndObeysItsRefusal) {
    gtk_init();
    auto application = adopt(gtk_application_new("com.orenvaltis.taviq.test", G_APPLICATION_NON_UNIQUE));
    ASSERT_TRUE(g_application_register(G_APPLICATION(application.get()), nullptr, nullptr));
    auto session = adopt(webkit_network_session_new_ephemeral());

    std::vector<std::string> asked;
    // Field by field: a window's options and needs grow with its features; a test sets only these.
    WindowOptions options;
    options.label = "main";
    options.title = "web window test";
    options.first_address = *url::parse("about:blank");
    options.inner_size = {400, 300};
    options.min_inner_size = {100, 100};
    options.on_navigation = [&asked](const Navigation& navigation) {
        asked.emplace_back(navigation.target);
        return url::parse(navigation.target).has_value();
    };
    Notifications notifications(G_APPLICATION(application.get()));
    ProcessSystem system(0, nullptr);
    // The session's own data folder (in_session.py makes a fresh one).
    PermissionStore permissions(webkit_web_context_get_default(),
                                std::string(g_get_user_data_dir()) + "/notification-permissions.ini",
                                url::origin_of(options.first_address));
    WindowServices services;
    services.application = application.get();
    services.network_session = session.get();
    services.web_context = webkit_web_context_get_default();
    services.notifications = &notifications;
    services.permissions = &permissions;
    services.on_close_request = [](WebWindow&) { return true; };
    services.tray_host_present = [] { return true; };
    services.own_load_token = "test";
    services.system = &system;
    services.data_folder = g_get_user_data_dir();
    WebWindow window(std::move(options), std::move(services));
    ASSERT_TRUE(run_until([&] { return asked == std::vector<std::string>{"about:blank"}; }));

    GList* toplevels = gtk_window_list_toplevels();
    ASSERT_NE(toplevels, nullptr);
    WebKitWebView* view = web_view_under(GTK_WIDGET(toplevels->data));
    g_list_free(toplevels);
    ASSERT_NE(view, nullptr);
    // A shipped program has no inspector: its keys and menu entry open nothing.
    EXPECT_FALSE(webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(view)));
    // WebKit's own loads take any text; a page's never carry such an address.
    for (const char* target : {"http://[::1", "https://\xef\xbf\xbd/"}) {
        SCOPED_TRACE(target);
        webkit_web_view_load_uri(view, target);
        EXPECT_TRUE(run_until([&] { return asked.back() == target; }));
    }
}

}  // namespace
}  // namespace taviq::shell::gtk
