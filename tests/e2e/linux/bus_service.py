"""What the tests' stand-in D-Bus services share: one object on the session bus under a well-known
name, "ready" on standard output once the name is owned, and the lines of standard input as the
test's commands until it closes them."""
import sys

from gi.repository import Gio, GLib


def serve(name, path, xml, on_call, on_words, on_property=None):
    """Runs the service: `on_call` answers the object's methods (and `on_property` its properties);
    `on_words(bus, words)` is given each line of standard input as its words."""
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.register_object(path, Gio.DBusNodeInfo.new_for_xml(xml).interfaces[0], on_call, on_property, None)

    def on_input(channel, condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        on_words(bus, line.split())
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                      on_input)
    Gio.bus_own_name_on_connection(bus, name, Gio.BusNameOwnerFlags.NONE,
                                   lambda connection, owned: print("ready", flush=True), lambda *a: loop.quit())
    loop.run()
