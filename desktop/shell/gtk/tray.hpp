#pragma once

#include <gio/gio.h>

#include <memory>
#include <string>

#include "gtk/gobject.hpp"
#include "gtk/tray_menu.hpp"
#include "taviq/shell/menu_entry.hpp"
#include "taviq/shell/tray.hpp"

namespace taviq::shell::gtk {

// The tray icon as a StatusNotifierItem on the session bus, with its menu beside it (tray_menu.hpp).
// It registers with the StatusNotifierWatcher whenever one appears on the bus.
class StatusNotifierTray {
    // Made only by create(), which finishes what a constructor could not report failing at.
    struct Made {
        explicit Made() = default;
    };

public:
    static Result<std::unique_ptr<StatusNotifierTray>> create(GDBusConnection* bus, App& app,
                                                              TrayOptions options);
    StatusNotifierTray(Made, GDBusConnection* bus, App& app, TrayOptions options);
    ~StatusNotifierTray();
    StatusNotifierTray(const StatusNotifierTray&) = delete;
    StatusNotifierTray& operator=(const StatusNotifierTray&) = delete;

    // Whether a panel shows StatusNotifierItems now, so that the icon can be seen and clicked.
    bool host_present() const { return host_present_; }

    // Gives up the bus name, so that no host keeps showing an icon of this process.
    void withdraw();

private:
    Result<> export_objects(std::shared_ptr<EntryMenu> menu);

    static void on_item_call(GDBusConnection*, const char* sender, const char* path, const char* interface,
                             const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                             gpointer self);
    static GVariant* on_item_property(GDBusConnection*, const char* sender, const char* path,
                                      const char* interface, const char* property, GError** error,
                                      gpointer self);
    static void on_watcher_appeared(GDBusConnection*, const char* name, const char* owner, gpointer self);
    static void on_watcher_vanished(GDBusConnection*, const char* name, gpointer self);
    static void on_watcher_signal(GDBusConnection*, const char* sender, const char* path, const char* interface,
                                  const char* signal, GVariant* parameters, gpointer self);

    void register_with_watcher();
    void ask_for_host();

    GObjectPtr<GDBusConnection> bus_;
    App& app_;
    TrayOptions options_;
    std::unique_ptr<MenuExporter> menu_;
    std::string bus_name_;
    GObjectPtr<GCancellable> cancellable_;
    unsigned name_id_ = 0;
    unsigned item_object_ = 0;
    unsigned watch_id_ = 0;
    unsigned host_signal_ = 0;
    bool host_present_ = false;
    std::string activation_token_;  // from the host, for its next click
};

}  // namespace taviq::shell::gtk
