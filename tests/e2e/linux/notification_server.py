#!/usr/bin/python3
"""A stand-in notification server: owns org.freedesktop.Notifications on the session bus, as a
desktop does, prints "ready" once it does and then each notification it is sent as one JSON line
{"id", "app", "summary", "body", "actions"} on its standard output. A line "invoke <id> <action>" on
its standard input clicks that notification's action, as a user would."""
import json
import sys

from gi.repository import GLib

from bus_service import serve

XML = """<node><interface name="org.freedesktop.Notifications">
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>"""

PATH = "/org/freedesktop/Notifications"
INTERFACE = "org.freedesktop.Notifications"


def main():
    sent = [0]

    def on_call(connection, sender, path, interface, method, parameters, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
            number = replaces or sent[0] + 1
            sent[0] = max(sent[0], number)
            print(json.dumps({"id": number, "app": app, "summary": summary, "body": body, "actions": actions}),
                  flush=True)
            invocation.return_value(GLib.Variant("(u)", (number,)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "tests", "1", "1.2")))
        else:
            invocation.return_value(None)

    def on_words(bus, words):
        if len(words) == 3 and words[0] == "invoke":
            bus.emit_signal(None, PATH, INTERFACE, "ActionInvoked", GLib.Variant("(us)", (int(words[1]), words[2])))

    serve("org.freedesktop.Notifications", PATH, XML, on_call, on_words)


if __name__ == "__main__":
    sys.exit(main())
