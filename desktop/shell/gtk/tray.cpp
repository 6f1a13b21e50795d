#include "gtk/tray.hpp"

#include <unistd.h>

#include <optional>
#include <string_view>
#include <vector>
#include <utility>

namespace taviq::shell::gtk {

namespace {

constexpr const char* item_path = "/StatusNotifierItem";
constexpr const char* menu_path = "/MenuBar";
constexpr const char* watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* watcher_path = "/StatusNotifierWatcher";

constexpr const char* interfaces_xml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg name="parentId" type="i" direction="in"/>
      <arg name="recursionDepth" type="i" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="revision" type="u" direction="out"/>
      <arg name="layout" type="(ia{sv}av)" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="properties" type="a(ia{sv})" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg name="id" type="i" direction="in"/>
      <arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Event">
      <arg name="id" type="i" direction="in"/>
      <arg name="eventId" type="s" direction="in"/>
      <arg name="data" type="v" direction="in"/>
      <arg name="timestamp" type="u" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg name="events" type="a(isvu)" direction="in"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg name="id" type="i" direction="in"/>
      <arg name="needUpdate" type="b" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="updatesNeeded" type="ai" direction="out"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg name="updatedProps" type="a(ia{sv})"/>
      <arg name="removedProps" type="a(ias)"/>
    </signal>
    <signal name="LayoutUpdated"><arg name="revision" type="u"/><arg name="parent" type="i"/></signal>
    <signal name="ItemActivationRequested"><arg name="id" type="i"/><arg name="timestamp" type="u"/></signal>
  </interface>
</node>)xml";

// Parsed once; the interface descriptions live as long as the process.
GDBusNodeInfo* interfaces() {
    static GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(interfaces_xml, nullptr);
    return info;
}

// dbusmenu ids: 0 is the root, entry i of the menu is i + 1.
constexpr int root_id = 0;

// An underscore marks a mnemonic in dbusmenu labels.
std::string menu_label(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '_')
            out += '_';
    }
    return out;
}

// IconPixmap wants ARGB32 in network byte order.
GVariant* icon_pixmaps(const Image* icon) {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE("a(iiay)"));
    if (icon != nullptr && !icon->rgba.empty()) {
        std::string argb(icon->rgba.size(), '\0');
        for (std::size_t i = 0; i + 3 < icon->rgba.size(); i += 4) {
            argb[i] = static_cast<char>(icon->rgba[i + 3]);
            argb[i + 1] = static_cast<char>(icon->rgba[i]);
            argb[i + 2] = static_cast<char>(icon->rgba[i + 1]);
            argb[i + 3] = static_cast<char>(icon->rgba[i + 2]);
        }
        GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, argb.data(), argb.size(), 1);
        g_variant_builder_add(&builder, "(ii@ay)", static_cast<gint32>(icon->width),
                              static_cast<gint32>(icon->height), bytes);
    }
    return g_variant_builder_end(&builder);
}

}  // namespace

StatusNotifierTray::StatusNotifierTray(GDBusConnection* bus, App& app, TrayOptions options,
                                       std::shared_ptr<EntryMenu> menu)
    : bus_(GObjectPtr<GDBusConnection>(G_DBUS_CONNECTION(g_object_ref(bus)))),
      app_(app),
      options_(std::move(options)),
      menu_(std::move(menu)),
      bus_name_("org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1"),
      cancellable_(adopt(g_cancellable_new())) {}

Result<std::unique_ptr<StatusNotifierTray>> StatusNotifierTray::create(GDBusConnection* bus, App& app,
                                                                       TrayOptions options) {
    auto menu = std::dynamic_pointer_cast<EntryMenu>(options.menu);
    if (options.menu && !menu)
        return failure("the tray menu was not made by this shell");
    if (menu == nullptr)
        menu = std::make_shared<EntryMenu>(std::vector<std::shared_ptr<MenuEntry>>{});
    std::unique_ptr<StatusNotifierTray> tray(
        new StatusNotifierTray(bus, app, std::move(options), std::move(menu)));
    if (auto exported = tray->export_objects(); !exported)
        return std::unexpected(exported.error());
    return tray;
}

Result<> StatusNotifierTray::export_objects() {
    static const GDBusInterfaceVTable item_vtable{&on_item_call, &on_item_property, nullptr, {}};
    static const GDBusInterfaceVTable menu_vtable{&on_menu_call, &on_menu_property, nullptr, {}};
    GError* raw = nullptr;
    item_object_ = g_dbus_connection_register_object(bus_.get(), item_path, interfaces()->interfaces[0],
                                                     &item_vtable, this, nullptr, &raw);
    if (item_object_ == 0) {
        GErrorPtr error(raw);
        return failure(std::string("the tray icon cannot be exported: ") + error->message);
    }
    menu_object_ = g_dbus_connection_register_object(bus_.get(), menu_path, interfaces()->interfaces[1],
                                                     &menu_vtable, this, nullptr, &raw);
    if (menu_object_ == 0) {
        GErrorPtr error(raw);
        return failure(std::string("the tray menu cannot be exported: ") + error->message);
    }
    for (const auto& entry : menu_->entries()) {
        entry->listen([this](const MenuEntry& changed) {
            entry_changed(changed);
            return Result<>{};
        });
    }
    name_id_ = g_bus_own_name_on_connection(bus_.get(), bus_name_.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
                                            nullptr, nullptr, nullptr);
    host_signal_ = g_dbus_connection_signal_subscribe(bus_.get(), watcher_name, watcher_name, nullptr,
                                                      watcher_path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                                      &on_watcher_signal, this, nullptr);
    // The watcher may come later (a panel started after the program) or be replaced (a panel
    // restarted): each new owner of its name gets the item registered again.
    watch_id_ = g_bus_watch_name_on_connection(bus_.get(), watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                               &on_watcher_appeared, &on_watcher_vanished, this, nullptr);
    return {};
}

StatusNotifierTray::~StatusNotifierTray() {
    g_cancellable_cancel(cancellable_.get());
    for (const auto& entry : menu_->entries())
        entry->listen(nullptr);
    if (watch_id_ != 0)
        g_bus_unwatch_name(watch_id_);
    if (host_signal_ != 0)
        g_dbus_connection_signal_unsubscribe(bus_.get(), host_signal_);
    withdraw();
    if (menu_object_ != 0)
        g_dbus_connection_unregister_object(bus_.get(), menu_object_);
    if (item_object_ != 0)
        g_dbus_connection_unregister_object(bus_.get(), item_object_);
}

void StatusNotifierTray::withdraw() {
    if (name_id_ != 0) {
        g_bus_unown_name(name_id_);
        name_id_ = 0;
    }
}

void StatusNotifierTray::on_watcher_appeared(GDBusConnection*, const char*, const char*, gpointer self) {
    auto* tray = static_cast<StatusNotifierTray*>(self);
    tray->register_with_watcher();
    tray->ask_for_host();
}

void StatusNotifierTray::on_watcher_vanished(GDBusConnection*, const char*, gpointer self) {
    static_cast<StatusNotifierTray*>(self)->host_present_ = false;
}

void StatusNotifierTray::on_watcher_signal(GDBusConnection*, const char*, const char*, const char*,
                                           const char* signal, GVariant*, gpointer self) {
    auto* tray = static_cast<StatusNotifierTray*>(self);
    const std::string_view name(signal);
    if (name == "StatusNotifierHostRegistered")
        tray->host_present_ = true;
    else if (name == "StatusNotifierHostUnregistered")
        tray->ask_for_host();
}

void StatusNotifierTray::register_with_watcher() {
    g_dbus_connection_call(bus_.get(), watcher_name, watcher_path, watcher_name, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", bus_name_.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, -1,
                           cancellable_.get(), nullptr, nullptr);
}

void StatusNotifierTray::ask_for_host() {
    g_dbus_connection_call(
        bus_.get(), watcher_name, watcher_path, "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", watcher_name, "IsStatusNotifierHostRegistered"), G_VARIANT_TYPE("(v)"),
        G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(),
        [](GObject* source, GAsyncResult* result, gpointer self) {
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
            if (reply == nullptr)
                return;  // cancelled (self may be gone) or no answer: presence stays as it was
            GVariant* value = nullptr;
            g_variant_get(reply, "(v)", &value);
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN))
                static_cast<StatusNotifierTray*>(self)->host_present_ = g_variant_get_boolean(value);
            g_variant_unref(value);
            g_variant_unref(reply);
        },
        this);
}

void StatusNotifierTray::on_item_call(GDBusConnection*, const char*, const char*, const char*,
                                      const char* method, GVariant*, GDBusMethodInvocation* invocation,
                                      gpointer self) {
    auto* tray = static_cast<StatusNotifierTray*>(self);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    const std::string_view name(method);
    TrayEvent event;
    if (name == "Activate") {
        event.button = MouseButton::Left;
    } else if (name == "SecondaryActivate") {
        event.button = MouseButton::Middle;
    } else if (name == "ContextMenu") {
        // The host draws the menu itself from /MenuBar; the program only hears of the click.
        event.button = MouseButton::Right;
    } else {
        return;
    }
    if (tray->options_.on_tray_event)
        tray->options_.on_tray_event(tray->app_, event);
}

GVariant* StatusNotifierTray::on_item_property(GDBusConnection*, const char*, const char*, const char*,
                                               const char* property, GError**, gpointer self) {
    auto* tray = static_cast<StatusNotifierTray*>(self);
    const std::string_view name(property);
    const TrayOptions& options = tray->options_;
    if (name == "Category")
        return g_variant_new_string("ApplicationStatus");
    if (name == "Id")
        return g_variant_new_string(options.id.c_str());
    if (name == "Title")
        return g_variant_new_string(options.tooltip.c_str());
    if (name == "Status")
        return g_variant_new_string("Active");
    if (name == "WindowId")
        return g_variant_new_int32(0);
    if (name == "IconName")
        return g_variant_new_string("");
    if (name == "IconPixmap")
        return icon_pixmaps(options.icon);
    if (name == "ToolTip")
        return g_variant_new("(s@a(iiay)ss)", "", icon_pixmaps(nullptr), options.tooltip.c_str(), "");
    if (name == "ItemIsMenu")
        return g_variant_new_boolean(options.menu_on_left_click == MenuOnLeftClick::Yes);
    return g_variant_new_object_path(menu_path);  // Menu
}

GVariant* StatusNotifierTray::entry_properties(std::size_t index) const {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE_VARDICT);
    const MenuEntry& entry = *menu_->entries()[index];
    if (entry.kind() == MenuEntry::Kind::Separator) {
        g_variant_builder_add(&props, "{sv}", "type", g_variant_new_string("separator"));
    } else {
        g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(menu_label(entry.text()).c_str()));
        g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(entry.enabled()));
    }
    if (entry.kind() == MenuEntry::Kind::Check) {
        g_variant_builder_add(&props, "{sv}", "toggle-type", g_variant_new_string("checkmark"));
        g_variant_builder_add(&props, "{sv}", "toggle-state", g_variant_new_int32(entry.checked() ? 1 : 0));
    }
    return g_variant_builder_end(&props);
}

GVariant* StatusNotifierTray::layout() const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    for (std::size_t i = 0; i < menu_->entries().size(); ++i) {
        GVariant* child = g_variant_new("(i@a{sv}@av)", static_cast<gint32>(i + 1), entry_properties(i),
                                        g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0));
        g_variant_builder_add(&children, "v", child);
    }
    GVariantBuilder root;
    g_variant_builder_init(&root, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&root, "{sv}", "children-display", g_variant_new_string("submenu"));
    return g_variant_new("(ia{sv}av)", root_id, &root, &children);
}

void StatusNotifierTray::on_menu_call(GDBusConnection*, const char*, const char*, const char*,
                                      const char* method, GVariant* parameters,
                                      GDBusMethodInvocation* invocation, gpointer self) {
    auto* tray = static_cast<StatusNotifierTray*>(self);
    const std::string_view name(method);
    const auto& entries = tray->menu_->entries();
    auto index_of = [&](gint32 id) -> std::optional<std::size_t> {
        if (id < 1 || static_cast<std::size_t>(id) > entries.size())
            return std::nullopt;
        return static_cast<std::size_t>(id - 1);
    };
    if (name == "GetLayout") {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(u@(ia{sv}av))", tray->revision_, tray->layout()));
    } else if (name == "GetGroupProperties") {
        GVariantIter* ids = nullptr;
        g_variant_get(parameters, "(aias)", &ids, nullptr);
        GVariantBuilder out;
        g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
        gint32 id = 0;
        const bool all = g_variant_iter_n_children(ids) == 0;
        if (all)
            for (std::size_t i = 0; i < entries.size(); ++i)
                g_variant_builder_add(&out, "(i@a{sv})", static_cast<gint32>(i + 1), tray->entry_properties(i));
        while (g_variant_iter_next(ids, "i", &id))
            if (auto index = index_of(id))
                g_variant_builder_add(&out, "(i@a{sv})", id, tray->entry_properties(*index));
        g_variant_iter_free(ids);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &out));
    } else if (name == "GetProperty") {
        gint32 id = 0;
        const char* property = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &property);
        auto index = index_of(id);
        GVariant* props = index ? tray->entry_properties(*index) : nullptr;
        GVariant* value = props ? g_variant_lookup_value(props, property, nullptr) : nullptr;
        if (props != nullptr)
            g_variant_unref(g_variant_ref_sink(props));
        if (value == nullptr) {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                                  "no such property");
        } else {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
            g_variant_unref(value);
        }
    } else if (name == "Event" || name == "EventGroup") {
        std::vector<std::string> clicked;
        auto take = [&](gint32 id, const char* event_id) {
            auto index = index_of(id);
            if (index && std::string_view(event_id) == "clicked" &&
                entries[*index]->kind() != MenuEntry::Kind::Separator)
                clicked.push_back(entries[*index]->id());
        };
        if (name == "Event") {
            gint32 id = 0;
            const char* event_id = nullptr;
            g_variant_get(parameters, "(i&svu)", &id, &event_id, nullptr, nullptr);
            take(id, event_id);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        } else {
            GVariantIter* events = nullptr;
            g_variant_get(parameters, "(a(isvu))", &events);
            gint32 id = 0;
            const char* event_id = nullptr;
            while (g_variant_iter_loop(events, "(i&svu)", &id, &event_id, nullptr, nullptr))
                take(id, event_id);
            g_variant_iter_free(events);
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
        }
        // The reply goes out first: a command may end the process (quit, restart).
        for (const auto& id : clicked)
            if (tray->options_.on_menu_event)
                tray->options_.on_menu_event(tray->app_, id);
    } else if (name == "AboutToShow") {
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else {  // AboutToShowGroup
        GVariant* none = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
        GVariant* errors = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", none, errors));
    }
}

GVariant* StatusNotifierTray::on_menu_property(GDBusConnection*, const char*, const char*, const char*,
                                               const char* property, GError**, gpointer) {
    const std::string_view name(property);
    if (name == "Version")
        return g_variant_new_uint32(3);
    if (name == "TextDirection")
        return g_variant_new_string("ltr");
    if (name == "Status")
        return g_variant_new_string("normal");
    return g_variant_new_strv(nullptr, 0);  // IconThemePath
}

void StatusNotifierTray::entry_changed(const MenuEntry& entry) {
    const auto& entries = menu_->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].get() != &entry)
            continue;
        GVariantBuilder updated;
        g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
        g_variant_builder_add(&updated, "(i@a{sv})", static_cast<gint32>(i + 1), entry_properties(i));
        GVariantBuilder removed;
        g_variant_builder_init(&removed, G_VARIANT_TYPE("a(ias)"));
        g_dbus_connection_emit_signal(bus_.get(), nullptr, menu_path, "com.canonical.dbusmenu",
                                      "ItemsPropertiesUpdated",
                                      g_variant_new("(a(ia{sv})a(ias))", &updated, &removed), nullptr);
        ++revision_;
        g_dbus_connection_emit_signal(bus_.get(), nullptr, menu_path, "com.canonical.dbusmenu", "LayoutUpdated",
                                      g_variant_new("(ui)", revision_, root_id), nullptr);
    }
}

}  // namespace taviq::shell::gtk
