/*
 * Publishes a tray icon on the session bus and turns the panel's calls on it into tray and menu
 * events for the program. Setup exports the item, then its menu, then asks for the bus name and
 * last looks out for the watcher. Each watcher that appears is told the item's name and asked
 * whether a host is there; its answer and later signals keep host_present_ current. Clicks arrive
 * as method calls and are answered before the program's handler runs. The bus callbacks hold a
 * bare pointer to the tray, so its destructor has to cancel or remove them.
 */
#include "gtk/tray.hpp"

#include <unistd.h>

#include <string_view>
#include <utility>
#include <vector>

#include "gtk/activation.hpp"
#include "gtk/dbus/interfaces.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* item_interface = "org.kde.StatusNotifierItem";
constexpr const char* item_path = "/StatusNotifierItem";
// Used as the watcher's bus name, as the interface of its methods and signals, and as the
// interface named when its property is read.
constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* watcher_path = "/StatusNotifierWatcher";

// IconPixmap wants ARGB32 in network byte order.
GVariant* icon_pixmaps(const Image* icon) {
    GVariantBuilder builder;
    // The builder is given the full type, so a null or empty icon still yields a valid array, with
    // no pictures in it.
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    if (icon != nullptr && !icon->rgba.empty()) {
        std::string argb(icon->rgba.size(), '\0');
        // Alpha moves from the last byte of each pixel to the first: R, G, B, A = 10, 20, 30, 255
        // becomes 255, 10, 20, 30. Writing single bytes gives the same order on any machine.
        for (std::size_t i = 0; i + 3 < icon->rgba.size(); i += 4) {
            argb[i] = static_cast<char>(icon->rgba[i + 3]);
            argb[i + 1] = static_cast<char>(icon->rgba[i]);
            argb[i + 2] = static_cast<char>(icon->rgba[i + 1]);
            argb[i + 3] = static_cast<char>(icon->rgba[i + 2]);
        }
        // The bytes are copied into the variant, so argb may go out of scope afterwards.
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
        g_variant_builder_add(&builder, "(ii@ay)", static_cast<gint32>(icon->width),
                              static_cast<gint32>(icon->height), bytes);
    }
    return g_variant_builder_end(&builder);
}

}  // namespace

// Only stores its arguments and takes its own reference to the bus; nothing is visible to others
// until export_objects() runs. The bus name contains the process id, so process 4321 uses
// org.kde.StatusNotifierItem-4321-1 and two running programs do not collide.
StatusNotifierTray::StatusNotifierTray(Made, GDBusConnection* bus, App& app, TrayOptions options)
    : bus_(GObjectPtr<GDBusConnection>(G_DBUS_CONNECTION(g_object_ref(bus)))),
      app_(app),
      options_(std::move(options)),
      bus_name_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1"),
      cancellable_(adopt(g_cancellable_new())) {}

Result<std::unique_ptr<StatusNotifierTray>> StatusNotifierTray::create(GDBusConnection* bus, App& app,
                                                                       TrayOptions options) {
    // The cast gives null both for no menu and for a menu of another type. Only the second is an
    // error; without a menu an empty one is exported, so the path given by the Menu property still
    // has an object behind it.
    auto menu = std::dynamic_pointer_cast<EntryMenu>(options.menu);
    if (options.menu && !menu)
        return failure("the tray menu was not made by this shell");
    if (menu == nullptr)
        menu = std::make_shared<EntryMenu>(std::vector<std::shared_ptr<MenuEntry>>{});
    // The tray must be on the heap before anything is exported, because the registrations keep its
    // address. If a later step fails, the destructor undoes the steps already done, which it knows
    // by their ids not being zero.
    auto tray = std::make_unique<StatusNotifierTray>(Made{}, bus, app, std::move(options));
    if (auto exported = tray->export_objects(std::move(menu)); !exported)
        return pass_up(exported);
    return tray;
}

Result<> StatusNotifierTray::export_objects(std::shared_ptr<EntryMenu> menu) {
    static GDBusInterfaceInfo* const interface = exported_interface(item_interface);
    static const GDBusInterfaceVTable vtable{&on_item_call, &on_item_property, nullptr, {}};
    if (interface == nullptr)
        return failure("the tray icon cannot be exported: its interface description is missing");
    GError* raw = nullptr;
    // Zero means failure, and then raw holds the error. The null after this is the free function:
    // the connection does not own the tray.
    item_object_ =
        g_dbus_connection_register_object(bus_.get(), item_path, interface, &vtable, this, nullptr, &raw);
    if (item_object_ == 0) {
        GErrorPtr error(raw);
        return failure(std::string("the tray icon cannot be exported: ") + error->message);
    }
    // The lambda may hold this because the tray owns the exporter and resets it in its destructor.
    auto exporter = MenuExporter::create(bus_.get(), std::move(menu), [this](const std::string& id) {
        if (options_.on_menu_event)
            options_.on_menu_event(app_, id);
    });
    if (!exporter)
        return pass_up(exporter);
    menu_ = *std::move(exporter);
    // The name is asked for after both objects are exported, so that a host that sees it can
    // already read the item and its menu.
    name_id_ = g_bus_own_name_on_connection(bus_.get(), bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
                                            nullptr, nullptr, nullptr);
    // Subscribed before the watch below, so that no host signal is missed after the first question
    // about hosts. The null member name lets every signal of the interface through;
    // on_watcher_signal() picks the ones it needs.
    host_signal_ = g_dbus_connection_signal_subscribe(bus_.get(), watcher_name, watcher_name, nullptr,
                                                      watcher_path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                      &on_watcher_signal, this, nullptr);
    // The watcher may come later (a panel started after the program) or be replaced (a panel
    // restarted): each new owner of its name gets the item registered again.
    watch_id_ = g_bus_watch_name_on_connection(bus_.get(), watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                               &on_watcher_appeared, &on_watcher_vanished, this, nullptr);
    return {};
}

// Cancelling comes first, so that a pending answer about hosts no longer touches the tray. The
// name goes before the objects, so that hosts are told the item has left before its menu and
// properties stop answering. An id of zero marks a step that setup never reached.
StatusNotifierTray::~StatusNotifierTray() {
    g_cancellable_cancel(cancellable_.get());
    if (watch_id_ != 0)
        g_bus_unwatch_name(watch_id_);
    if (host_signal_ != 0)
        g_dbus_connection_signal_unsubscribe(bus_.get(), host_signal_);
    withdraw();
    menu_.reset();
    if (item_object_ != 0)
        g_dbus_connection_unregister_object(bus_.get(), item_object_);
}

void StatusNotifierTray::withdraw() {
    if (name_id_ != 0) {
        g_bus_unown_name(name_id_);
        // Zeroed so that a second call, or the destructor after an early withdraw(), does nothing.
        name_id_ = 0;
    }
}

void StatusNotifierTray::on_watcher_appeared(GDBusConnection*, const char*, const char*, gpointer self) {
    auto* tray = static_cast<StatusNotifierTray*>(self);
    tray->register_with_watcher();
    tray->ask_for_host();
}

void StatusNotifierTray::on_watcher_vanished(GDBusConnection*, const char*, gpointer self) {
    // Without a watcher no host is known, and the next watcher is asked afresh.
    static_cast<StatusNotifierTray*>(self)->host_present_ = false;
}

void StatusNotifierTray::on_watcher_signal(GDBusConnection*, const char*, const char*, const char*,
                                           const char* signal, GVariant*, gpointer self) {
    auto* tray = static_cast<StatusNotifierTray*>(self);
    // A registered host settles the matter, but when one leaves others may remain, so the watcher
    // is asked again instead of assuming there is none.
    const std::string_view name(signal);
    if (name == "StatusNotifierHostRegistered")
        tray->host_present_ = true;
    else if (name == "StatusNotifierHostUnregistered")
        tray->ask_for_host();
}

// Sent without a callback, so no reply is awaited and a failure goes unnoticed here. The watcher
// gets the bus name, not an object path.
void StatusNotifierTray::register_with_watcher() {
    g_dbus_connection_call(bus_.get(), watcher_name, watcher_path, watcher_name, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                           cancellable_.get(), nullptr, nullptr);
}

// Asks without blocking; host_present_ keeps its old value until the answer arrives on the main
// loop.
void StatusNotifierTray::ask_for_host() {
    g_dbus_connection_call(
        bus_.get(), watcher_name, watcher_path, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", watcher_name, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            const GVariantPtr reply(g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr));
            if (!reply)
                return;  // cancelled (self may be gone) or no answer: presence stays as it was
            GVariant* raw = nullptr;
            g_variant_get(reply.get(), "(v)", &raw);
            // Unpacking "(v)" hands over a new reference to the inner value, which value releases.
            const GVariantPtr value(raw);
            // The reply's signature only promises some variant, so the type is checked before it
            // is read as a boolean.
            if (g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN))
                static_cast<StatusNotifierTray*>(self)->host_present_ = g_variant_get_boolean(value.get());
        },
        this);
}

// Gets a host's method calls on the item. A token call only stores the token; any other call uses
// it up, even one whose name is not in the table and so has no further effect.
void StatusNotifierTray::on_item_call(GDBusConnection*, const char*, const char*, const char*,
                                      const char* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer self) {
    // The host draws the menu itself from the menu's object; the program only hears of the click.
    static constexpr std::pair<std::string_view, MouseButton> clicks[] = {
        {"Activate", MouseButton::Left},
        {"SecondaryActivate", MouseButton::Middle},
        {"ContextMenu", MouseButton::Right},
    };
    auto* tray = static_cast<StatusNotifierTray*>(self);
    // The empty reply goes out before the program's handler, so the host never waits for what the
    // handler does.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (std::string_view(method) == "ProvideXdgActivationToken") {
        const char* token = nullptr;
        g_variant_get(parameters, "(&s)", &token);
        // The "&s" format only borrows the text from parameters; this assignment copies it, so it
        // lasts until the click.
        tray->activation_token_ = token;
        return;
    }
    // A token is good for the one click that follows it.
    const LaunchTokens tokens{std::exchange(tray->activation_token_, {}), {}};
    for (const auto& [name, button] : clicks) {
        if (name == method && tray->options_.on_tray_event) {
            GdkDisplay* display = gdk_display_get_default();
            // Built before the handler is called and destroyed after it returns, so it spans
            // everything the handler does directly.
            const PresentationToken presenting(display, token_for(tokens, display_kind(display)));
            tray->options_.on_tray_event(tray->app_, TrayEvent{.button = button});
            return;
        }
    }
}

// Looks the property up by name and builds its value from options_ at each read. The lambdas
// capture nothing, which lets them be plain function pointers in a constexpr table. The result is
// a new floating variant, or null for a name not in the table.
GVariant* StatusNotifierTray::on_item_property(GDBusConnection*, const char*, const char*, const char*,
                                               const char* property, GError**, gpointer self) {
    using Value = GVariant* (*)(const TrayOptions&);
    static constexpr std::pair<std::string_view, Value> properties[] = {
        {"Category", [](const TrayOptions&) { return g_variant_new_string("ApplicationStatus"); }},
        {"Id", [](const TrayOptions& options) { return g_variant_new_string(options.id.c_str()); }},
        {"Title", [](const TrayOptions& options) { return g_variant_new_string(options.tooltip.c_str()); }},
        {"Status", [](const TrayOptions&) { return g_variant_new_string("Active"); }},
        {"WindowId", [](const TrayOptions&) { return g_variant_new_int32(0); }},
        {"IconName", [](const TrayOptions&) { return g_variant_new_string(""); }},
        {"IconPixmap", [](const TrayOptions& options) { return icon_pixmaps(options.icon); }},
        {"ToolTip",
         [](const TrayOptions& options) {
             // The picture part is an empty array built from a null icon; "@" inserts that
             // ready-made variant as it is. The tooltip text goes in as the title, the same text
             // that Title returns.
             return g_variant_new("(s@a(iiay)ss)", "", icon_pixmaps(nullptr), options.tooltip.c_str(), "");
         }},
        {"ItemIsMenu",
         [](const TrayOptions& options) {
             return g_variant_new_boolean(options.menu_on_left_click == MenuOnLeftClick::Yes);
         }},
        {"Menu", [](const TrayOptions&) { return g_variant_new_object_path(MenuExporter::path); }},
    };
    for (const auto& [name, value] : properties)
        if (name == property)
            return value(static_cast<StatusNotifierTray*>(self)->options_);
    return nullptr;
}

}  // namespace taviq::shell::gtk
