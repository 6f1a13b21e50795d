/*
 * Serves the tray's menu to the panel as a single level of entries under a root, and reports the
 * entries clicked in it. Calls pass through on_call() to a handler that builds its reply from the
 * current state of the shared EntryMenu, so no copy of the entries needs to be kept in step. When
 * an entry changes, its listener leads to entry_changed(), which sends the new properties and then
 * a higher revision. Clicks go the other way: they are matched to an entry, the panel is answered,
 * and then the callback gets the entry's id.
 */
#include "gtk/tray_menu.hpp"

#include <utility>
#include <vector>

#include "gtk/dbus/interfaces.hpp"

namespace taviq::shell::gtk {

namespace {

constexpr const char* interface_name = "com.canonical.dbusmenu";
constexpr gint32 root_id = 0;

// Ids come from the bus, so they are checked before use as an index. With three entries, 1 to 3
// give 0 to 2, while 0 (the root), 4 and negative ids give nothing.
std::optional<std::size_t> index_of(const EntryMenu& menu, gint32 id) {
    if (id < 1 || static_cast<std::size_t>(id) > menu.entries().size())
        return std::nullopt;
    return static_cast<std::size_t>(id - 1);
}

// The inverse of index_of(), for an index that is already known to be in range.
gint32 id_of(std::size_t index) {
    return static_cast<gint32>(index + 1);
}

}  // namespace

namespace dbusmenu {

// "save_all" becomes "save__all". Going byte by byte is fine for UTF-8, where an underscore byte
// is never part of a longer character.
std::string label(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '_')
            out += '_';
    }
    return out;
}

// The index must be in range, as it is not checked here. A separator gets only its type; a ticked
// check entry gets label, enabled, toggle-type "checkmark" and toggle-state 1.
GVariant* entry_properties(const EntryMenu& menu, std::size_t index) {
    GVariantBuilder props;
    g_variant_builder_init(&props, G_VARIANT_TYPE_VARDICT);
    const MenuEntry& entry = *menu.entries()[index];
    if (entry.kind() == MenuEntry::Kind::Separator) {
        g_variant_builder_add(&props, "{sv}", "type", g_variant_new_string("separator"));
    } else {
        // The variant copies the text, so the temporary from label() need only last for this call.
        g_variant_builder_add(&props, "{sv}", "label", g_variant_new_string(label(entry.text()).c_str()));
        g_variant_builder_add(&props, "{sv}", "enabled", g_variant_new_boolean(entry.enabled()));
    }
    if (entry.kind() == MenuEntry::Kind::Check) {
        g_variant_builder_add(&props, "{sv}", "toggle-type", g_variant_new_string("checkmark"));
        g_variant_builder_add(&props, "{sv}", "toggle-state", g_variant_new_int32(entry.checked() ? 1 : 0));
    }
    return g_variant_builder_end(&props);
}

// Lists the entries in menu order, each with an empty child list since the menu has no submenus.
// The children are finished before the root that takes them in.
GVariant* layout(const EntryMenu& menu) {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    for (std::size_t i = 0; i < menu.entries().size(); ++i) {
        // "@" takes over the floating variants built here, so they need no release of their own.
        GVariant* child = g_variant_new("(i@a{sv}@av)", id_of(i), entry_properties(menu, i),
                                        g_variant_new_array(G_VARIANT_TYPE_VARIANT, nullptr, 0));
        g_variant_builder_add(&children, "v", child);
    }
    GVariantBuilder root;
    g_variant_builder_init(&root, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&root, "{sv}", "children-display", g_variant_new_string("submenu"));
    // Passing the builders by address ends them and moves their contents into the result; they
    // must not be used again.
    return g_variant_new("(ia{sv}av)", root_id, &root, &children);
}

// The index is tested first, so that an unknown id never reaches entries(). For Open, a separator
// and Quit, a "clicked" on id 3 gives Quit's id, while id 2 or any other event gives nothing.
std::optional<std::string> clicked_entry(const EntryMenu& menu, gint32 id, std::string_view event_id) {
    const auto index = index_of(menu, id);
    if (!index || event_id != "clicked" || menu.entries()[*index]->kind() == MenuEntry::Kind::Separator)
        return std::nullopt;
    return menu.entries()[*index]->id();
}

}  // namespace dbusmenu

MenuExporter::MenuExporter(Made, GDBusConnection* bus, std::shared_ptr<EntryMenu> menu, Clicked on_clicked)
    : bus_(GObjectPtr<GDBusConnection>(G_DBUS_CONNECTION(g_object_ref(bus)))),
      menu_(std::move(menu)),
      on_clicked_(std::move(on_clicked)) {}

Result<std::unique_ptr<MenuExporter>> MenuExporter::create(GDBusConnection* bus,
                                                           std::shared_ptr<EntryMenu> menu,
                                                           Clicked on_clicked) {
    static GDBusInterfaceInfo* const interface = exported_interface(interface_name);
    static const GDBusInterfaceVTable vtable{&on_call, &on_property, nullptr, {}};
    if (interface == nullptr)
        return failure("the tray menu cannot be exported: its interface description is missing");
    // Created before registration because the bus keeps the exporter's address as callback data;
    // moving the unique_ptr out later leaves that address unchanged.
    auto exporter = std::make_unique<MenuExporter>(Made{}, bus, std::move(menu), std::move(on_clicked));
    GError* raw = nullptr;
    exporter->object_ =
        g_dbus_connection_register_object(bus, path, interface, &vtable, exporter.get(), nullptr, &raw);
    if (exporter->object_ == 0) {
        GErrorPtr error(raw);
        return failure(std::string("the tray menu cannot be exported: ") + error->message);
    }
    // Each listener holds a bare pointer to the exporter, which the destructor takes back by
    // setting a null listener. It always reports success, even if a signal could not be sent.
    for (const auto& entry : exporter->menu_->entries()) {
        entry->listen([self = exporter.get()](const MenuEntry& changed) {
            self->entry_changed(changed);
            return Result<>{};
        });
    }
    return exporter;
}

// The menu is shared and its entries may outlive the exporter, so their listeners are cleared
// here; otherwise the next change would call into a destroyed object.
MenuExporter::~MenuExporter() {
    for (const auto& entry : menu_->entries())
        entry->listen(nullptr);
    if (object_ != 0)
        g_dbus_connection_unregister_object(bus_.get(), object_);
}

// Finds the handler by method name. Each handler takes over the invocation and must answer it
// exactly once.
void MenuExporter::on_call(GDBusConnection*, const char*, const char*, const char*, const char* method,
                           GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
    using Handler = void (MenuExporter::*)(GVariant*, GDBusMethodInvocation*);
    static constexpr std::pair<std::string_view, Handler> handlers[] = {
        {"GetLayout", &MenuExporter::get_layout},
        {"GetGroupProperties", &MenuExporter::get_group_properties},
        {"GetProperty", &MenuExporter::get_property},
        {"Event", &MenuExporter::event},
        {"EventGroup", &MenuExporter::event_group},
        {"AboutToShow", &MenuExporter::about_to_show},
        {"AboutToShowGroup", &MenuExporter::about_to_show_group},
    };
    for (const auto& [name, handler] : handlers) {
        // Compares the characters, not the pointers, as one side is a string_view.
        if (name == method) {
            (static_cast<MenuExporter*>(self)->*handler)(parameters, invocation);
            return;
        }
    }
    // An unknown name is answered too, so that the caller is not left waiting until its call times
    // out.
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                          "no such method");
}

// These values do not depend on the menu, which is why the callback data goes unused. A name not
// in the table gives null.
GVariant* MenuExporter::on_property(GDBusConnection*, const char*, const char*, const char*,
                                    const char* property, GError**, gpointer) {
    static constexpr std::pair<std::string_view, GVariant* (*)()> properties[] = {
        {"Version", [] { return g_variant_new_uint32(3); }},
        {"TextDirection", [] { return g_variant_new_string("ltr"); }},
        {"Status", [] { return g_variant_new_string("normal"); }},
        {"IconThemePath", [] { return g_variant_new_strv(nullptr, 0); }},
    };
    for (const auto& [name, value] : properties)
        if (name == property)
            return value();
    return nullptr;
}

// The request's parameters are not read: the reply is the whole menu, with the revision that the
// last LayoutUpdated signal announced, or 1 before any change.
void MenuExporter::get_layout(GVariant*, GDBusMethodInvocation* invocation) {
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(u@(ia{sv}av))", revision_, dbusmenu::layout(*menu_)));
}

// The list of wanted property names is skipped, and each entry is returned with all it has. Ids
// that match no entry are left out: with three entries, asking for 2 and 9 returns only 2.
void MenuExporter::get_group_properties(GVariant* parameters, GDBusMethodInvocation* invocation) {
    GVariantIter* raw_ids = nullptr;
    g_variant_get(parameters, "(aias)", &raw_ids, nullptr);
    // The "ai" format allocates the iterator, and this pointer frees it.
    const GVariantIterPtr ids(raw_ids);
    GVariantBuilder out;
    g_variant_builder_init(&out, G_VARIANT_TYPE("a(ia{sv})"));
    // No ids asks for every entry.
    if (g_variant_iter_n_children(ids.get()) == 0)
        for (std::size_t i = 0; i < menu_->entries().size(); ++i)
            g_variant_builder_add(&out, "(i@a{sv})", id_of(i), dbusmenu::entry_properties(*menu_, i));
    gint32 id = 0;
    while (g_variant_iter_next(ids.get(), "i", &id))
        if (auto index = index_of(*menu_, id))
            g_variant_builder_add(&out, "(i@a{sv})", id, dbusmenu::entry_properties(*menu_, *index));
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &out));
}

void MenuExporter::get_property(GVariant* parameters, GDBusMethodInvocation* invocation) {
    gint32 id = 0;
    const char* property = nullptr;
    g_variant_get(parameters, "(i&s)", &id, &property);
    auto index = index_of(*menu_, id);
    // The new dictionary is floating; sinking it gives props a reference to hold during the lookup
    // and release at the end.
    const GVariantPtr props = index ? sink(dbusmenu::entry_properties(*menu_, *index)) : nullptr;
    const GVariantPtr value(props ? g_variant_lookup_value(props.get(), property, nullptr) : nullptr);
    // Covers both an id without an entry and a property the entry lacks, such as toggle-state on a
    // separator.
    if (!value) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                              "no such property");
        return;
    }
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value.get()));
}

void MenuExporter::event(GVariant* parameters, GDBusMethodInvocation* invocation) {
    gint32 id = 0;
    const char* event_id = nullptr;
    g_variant_get(parameters, "(i&svu)", &id, &event_id, nullptr, nullptr);
    // Worked out before the reply, while event_id still points into live parameters; the result is
    // a string of its own and stays valid afterwards.
    const auto clicked = dbusmenu::clicked_entry(*menu_, id, event_id);
    // The reply goes out first: a command may end the process (quit, restart).
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (clicked && on_clicked_)
        on_clicked_(*clicked);
}

// Handles several events in one call. All clicks are collected first, then the one reply is sent,
// and only then do the callbacks run, in the order of the events and once for each click, repeats
// included.
void MenuExporter::event_group(GVariant* parameters, GDBusMethodInvocation* invocation) {
    std::vector<std::string> clicked;
    GVariantIter* raw_events = nullptr;
    g_variant_get(parameters, "(a(isvu))", &raw_events);
    const GVariantIterPtr events(raw_events);
    gint32 id = 0;
    const char* event_id = nullptr;
    // The loop form reuses its variables from one event to the next, and event_id is only
    // borrowed, so each click is stored as a copied id.
    while (g_variant_iter_loop(events.get(), "(i&svu)", &id, &event_id, nullptr, nullptr))
        if (auto entry = dbusmenu::clicked_entry(*menu_, id, event_id))
            clicked.push_back(*std::move(entry));
    g_dbus_method_invocation_return_value(
        invocation, g_variant_new("(@ai)", g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0)));
    for (const auto& entry : clicked)
        if (on_clicked_)
            on_clicked_(entry);
}

// FALSE says that the panel need not fetch the menu again: changes are announced by signal as they
// happen.
void MenuExporter::about_to_show(GVariant*, GDBusMethodInvocation* invocation) {
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
}

void MenuExporter::about_to_show_group(GVariant*, GDBusMethodInvocation* invocation) {
    // Both lists are empty but need their element type, which a null array cannot supply by
    // itself.
    GVariant* none = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
    GVariant* errors = g_variant_new_array(G_VARIANT_TYPE_INT32, nullptr, 0);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai@ai)", none, errors));
}

// Finds the entry by address, as only its position gives its bus id: the one at index 2 is
// announced as id 3. The loop does not stop at a match, so an entry listed twice is announced at
// both places.
void MenuExporter::entry_changed(const MenuEntry& entry) {
    const auto& entries = menu_->entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].get() != &entry)
            continue;
        GVariantBuilder updated;
        g_variant_builder_init(&updated, G_VARIANT_TYPE("a(ia{sv})"));
        g_variant_builder_add(&updated, "(i@a{sv})", id_of(i), dbusmenu::entry_properties(*menu_, i));
        GVariantBuilder removed;
        g_variant_builder_init(&removed, G_VARIANT_TYPE("a(ias)"));
        // The null destination broadcasts the signal to whoever listens. The removed list stays
        // empty.
        g_dbus_connection_emit_signal(bus_.get(), nullptr, path, interface_name, "ItemsPropertiesUpdated",
                                      g_variant_new("(a(ia{sv})a(ias))", &updated, &removed), nullptr);
        // Raised before the signal, so that a GetLayout sent in answer to it returns at least the
        // announced revision; the first change goes from 1 to 2.
        ++revision_;
        g_dbus_connection_emit_signal(bus_.get(), nullptr, path, interface_name, "LayoutUpdated",
                                      g_variant_new("(ui)", revision_, root_id), nullptr);
    }
}

}  // namespace taviq::shell::gtk
