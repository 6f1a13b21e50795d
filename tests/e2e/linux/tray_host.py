#!/usr/bin/python3
"""A stand-in tray host: owns org.kde.StatusNotifierWatcher on the session bus, as a panel does,
accepts item registrations and prints each one as "registered <bus name>" on its standard output;
like a panel, it forgets an item whose bus name has gone."""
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


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "RegisterStatusNotifierItem":
        service = parameters.unpack()[0]
        if service.startswith("/"):
            service = sender
        items.append(service)
        print("registered", service, flush=True)
        connection.emit_signal(None, path, interface, "StatusNotifierItemRegistered", GLib.Variant("(s)", (service,)))

        def vanished(connection, name):
            if name in items:
                items.remove(name)
                connection.emit_signal(None, path, interface, "StatusNotifierItemUnregistered",
                                       GLib.Variant("(s)", (name,)))
            Gio.bus_unwatch_name(watches.pop(name))

        if service not in watches:
            watches[service] = Gio.bus_watch_name_on_connection(connection, service, Gio.BusNameWatcherFlags.NONE,
                                                                None, vanished)
    invocation.return_value(None)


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
