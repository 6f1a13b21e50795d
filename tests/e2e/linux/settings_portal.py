#!/usr/bin/python3
"""A stand-in settings portal: owns org.freedesktop.portal.Desktop on the session bus and answers its
Settings interface with one setting, org.freedesktop.appearance color-scheme (a uint32: 0 no
preference, 1 prefer dark, 2 prefer light), first the one its command line gives. It prints
"ready" once it owns the name; a line "color-scheme N" on its standard input changes the setting and
sends SettingChanged, as the desktop's portal does when the user switches."""
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.portal.Settings">
  <method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>
  <method name="Read">
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
  </method>
  <method name="ReadOne">
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="v" direction="out"/>
  </method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  <property name="version" type="u" access="read"/>
</interface></node>"""

PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
NAMESPACE, KEY = "org.freedesktop.appearance", "color-scheme"


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    scheme = [int(sys.argv[1])]

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        value = GLib.Variant("u", scheme[0])
        if method == "ReadAll":
            wanted = parameters.unpack()[0]
            found = {NAMESPACE: {KEY: value}} if not wanted or any(
                NAMESPACE.startswith(w.rstrip("*")) for w in wanted) else {}
            invocation.return_value(GLib.Variant("(a{sa{sv}})", (found,)))
            return
        space, key = parameters.unpack()
        if (space, key) != (NAMESPACE, KEY):
            invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound", "Requested setting not found")
        elif method == "Read":  # the first version's answer: the value inside a second variant
            invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))
        else:
            invocation.return_value(GLib.Variant("(v)", (value,)))

    def on_property(connection, sender, path, interface, name):
        return GLib.Variant("u", 2)

    bus.register_object(PATH, info, on_call, on_property, None)

    def on_input(channel, condition):
        line = channel.readline()
        if not line:
            loop.quit()
            return False
        words = line.split()
        if len(words) == 2 and words[0] == KEY:
            scheme[0] = int(words[1])
            bus.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                            GLib.Variant("(ssv)", (NAMESPACE, KEY, GLib.Variant("u", scheme[0]))))
            print("changed", flush=True)
        return True

    GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                      on_input)
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                                   lambda connection, name: print("ready", flush=True), lambda *a: loop.quit())
    loop.run()


if __name__ == "__main__":
    sys.exit(main())
