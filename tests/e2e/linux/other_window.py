#!/usr/bin/python3
"""Another program's window, which takes the focus when it opens, as a user's other work would; it
stays open until it is ended."""
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import GLib, Gtk  # noqa: E402


def main():
    Gtk.init()
    window = Gtk.Window(title=sys.argv[1] if len(sys.argv) > 1 else "Another window")
    window.set_default_size(640, 480)
    window.present()
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
