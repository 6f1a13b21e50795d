"""A stand-in for NetworkManager on a bus of the test's own, given to the program as its system bus,
which GLib's GNetworkMonitor reads when GIO_USE_NETWORK_MONITOR=networkmanager.

    network_manager.py BUS_ADDRESS

It reports a full connection and prints "ready"; a line "down" or "up" on its standard input
changes the state and signals the change as NetworkManager does, with PropertiesChanged."""
import sys

from gi.repository import Gio, GLib

INTERFACE = """<node><interface name="org.freedesktop.NetworkManager">
  <property name="State" type="u" access="read"/>
  <property name="Connectivity" type="u" access="read"/>
  <property name="Metered" type="u" access="read"/>
</interface></node>"""
NAME = "org.freedesktop.NetworkManager"
PATH = "/org/freedesktop/NetworkManager"
STATES = {"up": (70, 4), "down": (20, 1)}  # NM_STATE_CONNECTED_GLOBAL, NM_CONNECTIVITY_FULL; DISCONNECTED, NONE


def main():
    state = ["up"]
    bus = Gio.DBusConnection.new_for_address_sync(
        sys.argv[1], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)

    def properties():
        nm_state, connectivity = STATES[state[0]]
        return {"State": GLib.Variant("u", nm_state), "Connectivity": GLib.Variant("u", connectivity),
                "Metered": GLib.Variant("u", 4)}

    def get_property(connection, sender, path, interface, name):
        return properties()[name]

    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    bus.register_object(PATH, node.interfaces[0], None, get_property, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True), lambda *_: loop.quit())

    def command(channel, condition):
        line = sys.stdin.readline().strip()
        if line not in STATES:
            loop.quit()
            return False
        state[0] = line
        bus.emit_signal(None, PATH, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                        GLib.Variant("(sa{sv}as)", (NAME, properties(), [])))
        print("sent " + line, flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.IO_IN | GLib.IO_HUP, command)
    loop.run()


if __name__ == "__main__":
    main()
