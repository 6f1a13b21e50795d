#!/usr/bin/python3
"""A stand-in tray host: owns org.kde.StatusNotifierWatcher on the session bus, as a panel does,
accepts item registrations and, once it has read the item's properties as a panel draws them and
found them as the StatusNotifierItem specification has them, prints "registered <bus name>" on its
standard output (otherwise "refused <bus name> <why>", and the item is not shown); like a panel, it
forgets an item whose bus name has gone."""
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
  <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

items = []
watches = {}


ITEM = "org.kde.StatusNotifierItem"
TYPES = {"Id": "s", "Category": "s", "Status": "s", "Title": "s", "IconName": "s", "IconPixmap": "a(iiay)",
         "ToolTip": "(sa(iiay)ss)", "Menu": "o"}
CATEGORIES = ("ApplicationStatus", "Communications", "SystemServices", "Hardware")
STATUSES = ("Passive", "Active", "NeedsAttention")


def pixmap_problem(pixmaps):
    for width, height, data in pixmaps:
        if width <= 0 or height <= 0 or len(data) != width * height * 4:
            return "a %dx%d pixmap of %d bytes" % (width, height, len(data))
    return None


def problem(properties):
    """What a panel could not show of an item with these properties, or None."""
    for name, signature in TYPES.items():
        if name in properties and properties[name].get_type_string() != signature:
            return "%s is of type %s" % (name, properties[name].get_type_string())
    values = {name: value.unpack() for name, value in properties.items()}
    if not values.get("Id"):
        return "no Id"
    if values.get("Category") not in CATEGORIES:
        return "Category %r" % values.get("Category")
    if values.get("Status") not in STATUSES:
        return "Status %r" % values.get("Status")
    if not values.get("Title"):
        return "no Title"
    if not values.get("IconName") and not values.get("IconPixmap"):
        return "no icon"
    found = pixmap_problem(values.get("IconPixmap", []))
    if found:
        return "IconPixmap has " + found
    if "ToolTip" in values:
        found = pixmap_problem(values["ToolTip"][1])
        if found:
            return "ToolTip has " + found
    return None


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem":
        service = parameters.unpack()[0]
        item_path = "/StatusNotifierItem"
        if service.startswith("/"):
            service, item_path = sender, service
        invocation.return_value(None)

        def read(connection, result):
            try:
                reply = connection.call_finish(result).get_child_value(0)
            except GLib.Error as error:
                print("refused", service, "its properties cannot be read:", error.message, flush=True)
                return
            properties = {}
            for index in range(reply.n_children()):
                entry = reply.get_child_value(index)
                properties[entry.get_child_value(0).get_string()] = entry.get_child_value(1).get_variant()
            found = problem(properties)
            if found:
                print("refused", service, found, flush=True)
                return
            items.append(service)
            print("registered", service, flush=True)
            connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered",
                                   GLib.Variant("(s)", (service,)))
            watch(connection, service)

        # As a panel does: the properties as a whole, as variants, before the item is drawn.
        connection.call(service, item_path, "org.freedesktop.DBus.Properties", "GetAll", GLib.Variant("(s)", (ITEM,)),
                        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, None, read)
        return
    invocation.return_value(None)


def watch(connection, service):
    """Forgets the item, and says so, when its bus name goes."""
    path, interface = "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher"

    def vanished(connection, name):
        if name in items:
            items.remove(name)
            connection.emit_signal(None, path, interface, "StatusNotifierItemUnregistered",
                                   GLib.Variant("(s)", (name,)))
        Gio.bus_unwatch_name(watches.pop(name))

    if service not in watches:
        watches[service] = Gio.bus_watch_name_on_connection(connection, service, Gio.BusNameWatcherFlags.NONE,
                                                            None, vanished)


def on_property(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", items)
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    return GLib.Variant("i", 0)


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", info, on_call, on_property, None)

    def acquired(connection, name):
        print("watcher", name, flush=True)

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher", Gio.BusNameOwnerFlags.NONE,
                                   acquired, lambda *a: loop.quit())
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
