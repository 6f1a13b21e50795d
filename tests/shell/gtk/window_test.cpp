// The GTK shell's window on the real engine, in a display of its own (in_session.py).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <libsoup/soup.h>

#include <cstring>

#include "gtk/features/notifications.hpp"
#include "gtk/frame_gate/frame_guard.hpp"
#include "gtk/features/permissions.hpp"
#include "gtk/gobject.hpp"
#include "gtk/system.hpp"
#include "gtk/window.hpp"
#include "taviq/url/origin.hpp"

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

// What a window needs around it: an application of its own, an ephemeral session, and a permission
// store for `home` in the session's own data folder (in_session.py makes a fresh one).
struct Surroundings {
    Surroundings(const char* id, WebKitWebContext* web_context, const url::Origin& home)
        : application(adopt(gtk_application_new(id, G_APPLICATION_NON_UNIQUE))),
          context(web_context),
          notifications(G_APPLICATION(application.get())),
          permissions(web_context, std::string(g_get_user_data_dir()) + "/" + id + ".ini", home) {
        registered = g_application_register(G_APPLICATION(application.get()), nullptr, nullptr) != FALSE;
    }

    WindowServices services() {
        WindowServices services;
        services.application = application.get();
        services.network_session = session.get();
        services.web_context = context;
        services.notifications = &notifications;
        services.permissions = &permissions;
        services.on_close_request = [](WebWindow&) { return true; };
        services.tray_host_present = [] { return true; };
        services.own_load_token = "test";
        services.system = &system;
        services.data_folder = g_get_user_data_dir();
        return services;
    }

    GObjectPtr<GtkApplication> application;
    GObjectPtr<WebKitNetworkSession> session = adopt(webkit_network_session_new_ephemeral());
    WebKitWebContext* context;
    Notifications notifications;
    ProcessSystem system{0, nullptr};
    PermissionStore permissions;
    bool registered = false;
};

TEST(WebWindow, HandsTheProgramAnAddressItCannotParseAndObeysItsRefusal) {
    gtk_init();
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
    Surroundings around("com.orenvaltis.taviq.test", webkit_web_context_get_default(),
                        url::origin_of(options.first_address));
    ASSERT_TRUE(around.registered);
    WebWindow window(std::move(options), around.services());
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

// A page on 127.0.0.1 that asks for the user's location and shows, as its title, "denied" when the
// window refused without asking the user.
struct LocalSite {
    GObjectPtr<SoupServer> server{SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, nullptr))};
    std::string origin;

    LocalSite() {
        soup_server_add_handler(
            server.get(), "/page",
            [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer) {
                static constexpr char page[] =
                    "<!doctype html><title>asking</title><script>navigator.geolocation.getCurrentPosition("
                    "() => {}, (error) => { if (error.code === error.PERMISSION_DENIED) document.title = "
                    "'denied'; });</script>";
                soup_server_message_set_status(message, 200, nullptr);
                soup_server_message_set_response(message, "text/html", SOUP_MEMORY_STATIC, page,
                                                 std::strlen(page));
            },
            nullptr, nullptr);
        if (!soup_server_listen_local(server.get(), 0, SOUP_SERVER_LISTEN_IPV4_ONLY, nullptr))
            return;
        GSList* uris = soup_server_get_uris(server.get());
        if (uris != nullptr)
            origin = "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data)));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    }
};

// The program alone decides what its home origin is, here one that its first address (a data:
// document) is not on: the frame gate lets the page's move there go and the prompts let its asking
// through, where a shell that took the home origin from the first address holds both back.
TEST(WebWindow, KeepsThePageOnTheHomeOriginTheProgramGivesIt) {
    gtk_init();
    // A context of its own, so that the frame gate is in every web process of it.
    auto context = adopt(webkit_web_context_new());
    LocalSite site;
    ASSERT_FALSE(site.origin.empty());
    const url::Origin home = url::origin_of(*url::parse(site.origin + "/"));
    std::vector<std::string> held;
    ASSERT_TRUE(guard_frames(context.get(), home, [&held](WebKitWebView* view, const std::string& target) {
        held.push_back(target);
        if (WebWindow* window = WebWindow::of(view))
            window->held_navigation(target);
    }));

    WindowOptions options;
    options.label = "main";
    options.title = "web window test";
    options.first_address =
        *url::parse("data:text/html,<script>location.href = '" + site.origin + "/page'</script>");
    options.home_origin = home;
    options.inner_size = {400, 300};
    options.min_inner_size = {100, 100};
    // The program's rule with this home origin: it, "about" and "data" stay.
    options.on_navigation = [home](const Navigation& navigation) {
        const auto target = url::parse(navigation.target);
        return target && (url::origin_of(*target) == home || target->protocol() == "data:" ||
                          target->protocol() == "about:");
    };
    Surroundings around("com.orenvaltis.taviq.test.home", context.get(), home);
    ASSERT_TRUE(around.registered);
    WebWindow window(std::move(options), around.services());

    // The user is asked, in a prompt over the window, once the page is at the home origin.
    const auto prompt_shown = [] {
        GList* toplevels = gtk_window_list_toplevels();
        bool shown = false;
        for (GList* one = toplevels; one != nullptr; one = one->next)
            shown = shown || g_strcmp0(gtk_window_get_title(GTK_WINDOW(one->data)), "Permission") == 0;
        g_list_free(toplevels);
        return shown;
    };
    EXPECT_TRUE(run_until(prompt_shown));
    EXPECT_EQ(held, std::vector<std::string>{});
}

}  // namespace
}  // namespace taviq::shell::gtk
