#!/usr/bin/python3
"""A stand-in settings portal: owns org.freedesktop.portal.Desktop on the session bus and answers its
Settings interface with one setting, org.freedesktop.appearance color-scheme (a uint32: 0 no
preference, 1 prefer dark, 2 prefer light), first the one its command line gives. It prints
"ready" once it owns the name; a line "color-scheme N" on its standard input changes the setting and
sends SettingChanged, as the desktop's portal does when the user switches."""
import sys

from gi.repository import GLib

from bus_service import serve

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

    def on_words(bus, words):
        if len(words) == 2 and words[0] == KEY:
            scheme[0] = int(words[1])
            bus.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                            GLib.Variant("(ssv)", (NAMESPACE, KEY, GLib.Variant("u", scheme[0]))))
            print("changed", flush=True)

    serve("org.freedesktop.portal.Desktop", PATH, XML, on_call, on_words,
          on_property=lambda connection, sender, path, interface, name: GLib.Variant("u", 2))


if __name__ == "__main__":
    sys.exit(main())
