#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gtk/gobject.hpp"
#include "taviq/shell/menu_entry.hpp"

namespace taviq::shell::gtk {

// The tray's menu on the session bus over the dbusmenu protocol, for the panel to draw: its entries
// with their check marks, which it follows while it exists, and the entries clicked in it.
class MenuExporter {
    // Made only by create(), which finishes what a constructor could not report failing at.
    struct Made {
        explicit Made() = default;
    };

public:
    static constexpr const char* path = "/MenuBar";

    // Called with an entry's id when it is clicked, after the panel has had its answer.
    using Clicked = std::function<void(const std::string& id)>;

    static Result<std::unique_ptr<MenuExporter>> create(GDBusConnection* bus, std::shared_ptr<EntryMenu> menu,
                                                        Clicked on_clicked);
    MenuExporter(Made, GDBusConnection* bus, std::shared_ptr<EntryMenu> menu, Clicked on_clicked);
    ~MenuExporter();
    MenuExporter(const MenuExporter&) = delete;
    MenuExporter& operator=(const MenuExporter&) = delete;

private:
    static void on_call(GDBusConnection*, const char* sender, const char* path, const char* interface,
                        const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                        gpointer self);
    static GVariant* on_property(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                 const char* property, GError** error, gpointer self);

    void get_layout(GVariant* parameters, GDBusMethodInvocation* invocation);
    void get_group_properties(GVariant* parameters, GDBusMethodInvocation* invocation);
    void get_property(GVariant* parameters, GDBusMethodInvocation* invocation);
    void event(GVariant* parameters, GDBusMethodInvocation* invocation);
    void event_group(GVariant* parameters, GDBusMethodInvocation* invocation);
    void about_to_show(GVariant* parameters, GDBusMethodInvocation* invocation);
    void about_to_show_group(GVariant* parameters, GDBusMethodInvocation* invocation);

    void entry_changed(const MenuEntry& entry);

    GObjectPtr<GDBusConnection> bus_;
    std::shared_ptr<EntryMenu> menu_;
    Clicked on_clicked_;
    unsigned object_ = 0;
    unsigned revision_ = 1;
};

// How the menu looks over dbusmenu: the root has the id 0 and entry i of the menu the id i + 1.
namespace dbusmenu {

// An underscore marks a mnemonic in dbusmenu labels, so the entry's own underscores are doubled.
std::string label(std::string_view text);

// The properties of the entry at `index`, a floating a{sv}.
GVariant* entry_properties(const EntryMenu& menu, std::size_t index);

// The whole menu under the root, a floating (ia{sv}av).
GVariant* layout(const EntryMenu& menu);

// The entry an event is about, when the event is a click on an entry that can be clicked.
std::optional<std::string> clicked_entry(const EntryMenu& menu, gint32 id, std::string_view event_id);

}  // namespace dbusmenu

}  // namespace taviq::shell::gtk
