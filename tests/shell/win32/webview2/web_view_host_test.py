"""The web view under Wine against the stand-in runtime, in a small window of its own: how it is
created, what it answers the runtime's events with, and what it removes when it goes."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "e2e", "windows"))
from harness import Wine, main  # noqa: E402
from stand_in import StandIn  # noqa: E402

HOST, RUNTIME, RECORDER, WINDOW_TOOL = sys.argv[1:5]
FIRST = "https://room.test/?taviqapp"
LOCAL_PAGE = r"<!doctype html>\r\n<title>local</title>\r\n"


def started(wine):
    stand_in = StandIn(wine, RUNTIME, RECORDER)
    host = wine.start(HOST, FIRST, r"C:\users\profile")
    stand_in.journal.wait("navigation-starting", r"https://room\.test/queued")
    # The runtime counts a navigation through its own API as the user's.
    for seen in ("navigation " + FIRST + " user", "navigation https://room.test/queued user"):
        assert next_line(host) == seen
    return stand_in, host


def next_line(host):
    """The host's next line on its error stream: each call of a hook writes one."""
    line = host.lines.get(timeout=10)
    host.seen.append(line)
    return line


def test_creation_attaches_both_hooks_and_the_local_origin_before_the_first_navigation():
    with Wine() as wine:
        stand_in, host = started(wine)
        entries = [entry[:2] for entry in stand_in.journal.lines()]
        first = entries.index(["navigate", FIRST])
        for needed in (["add", "NavigationStarting"], ["add", "NewWindowRequested"], ["add", "WebResourceRequested"],
                       ["filter", "http://taviq.localhost/*"], ["setting", "AreDevToolsEnabled"],
                       ["setting", "IsWebMessageEnabled"], ["setting", "AreHostObjectsAllowed"]):
            assert entries.index(needed) < first, (needed, entries)
        # The developer tools and the page bridge are off, the only settings changed.
        assert [e for e in stand_in.journal.lines() if e[0] == "setting"] == [
            ["setting", "AreDevToolsEnabled", "0"], ["setting", "IsWebMessageEnabled", "0"],
            ["setting", "AreHostObjectsAllowed", "0"]], entries
        # Frames are not submitted to the hook, and nothing reaches into the page.
        for absent in (["add", "FrameNavigationStarting"], ["add", "WebMessageReceived"]):
            assert absent not in entries, (absent, entries)
        assert not any(entry[0] in ("host-object", "document-script") for entry in entries), entries
        # What was asked before the view existed follows the first navigation, in order.
        assert entries[first + 1:first + 3] == [["script", "queued()"], ["navigate", "https://room.test/queued"]], \
            entries
        assert ["runtime-kind", "1"] in entries and ["browser-arguments", "--first-switch --second-switch=a,b"] in \
            entries, entries


def test_events_are_answered_as_the_hooks_decide():
    cases = [  # command, journal answer, what the hooks saw (None: not called); "user": a user's action
        ("navigation-starting https://refused.test/x", "cancelled", "navigation https://refused.test/x user"),
        ("navigation-starting https://room.test/y", "proceeded", "navigation https://room.test/y user"),
        ("script-navigation-starting https://room.test/z", "proceeded", "navigation https://room.test/z"),
        # The hooks get what the runtime reports, unparsed; this host's hook refuses what does not parse.
        ("navigation-starting not an address", "cancelled", "navigation not an address user"),
        ("navigation-starting ", "cancelled", "navigation  user"),
        ("frame-navigation-starting https://refused.test/frame", "proceeded", None),
        ("new-window https://refused.test/popup", "handled", "new-window https://refused.test/popup user"),
        ("script-new-window https://room.test/popup", "handled", "new-window https://room.test/popup"),
        ("new-window not an address", "handled", "new-window not an address user"),
    ]
    with Wine() as wine:
        stand_in, host = started(wine)
        for command, answer, hook in cases:
            start = stand_in.command(command)
            _, entry = stand_in.journal.wait(command.split(" ")[0], start=start)
            assert entry == [command.split(" ")[0], command.split(" ", 1)[1], answer], (command, entry)
            if hook:
                assert next_line(host) == hook, (command, host.seen)
        # A hook that should not have been called would have left a line behind.
        time.sleep(0.3)
        assert host.lines.empty(), host.lines.get()


def test_local_origin_is_served_from_the_assets():
    cases = [
        ("http://taviq.localhost/", ["200", "OK", "Content-Type: text/html; charset=utf-8", LOCAL_PAGE]),
        ("http://taviq.localhost/index.html", ["200", "OK", "Content-Type: text/html; charset=utf-8", LOCAL_PAGE]),
        ("http://taviq.localhost/missing.css", ["404", "Not Found", "", ""]),
        ("https://room.test/index.html", ["network"]),
    ]
    with Wine() as wine:
        stand_in, _ = started(wine)
        for address, response in cases:
            start = stand_in.command("resource " + address)
            _, entry = stand_in.journal.wait("response", address, start=start)
            assert entry[2:] == response, (address, entry)


def test_resize_fits_the_view_and_closing_removes_every_handler():
    with Wine() as wine:
        stand_in, host = started(wine)
        window = subprocess.run(["xdotool", "search", "--name", "^web view host$"], env=wine.env,
                                capture_output=True, text=True).stdout.split()
        assert window, "no host window"
        subprocess.run(["xdotool", "windowsize", window[0], "500", "300"], env=wine.env, check=True)
        stand_in.journal.wait("bounds", "0,0,500,300")
        assert wine.run(WINDOW_TOOL, "close", "web view host") == ""
        assert host.wait(20) == 0
        entries = [entry for entry in stand_in.journal.lines() if entry[0] in ("remove", "close")]
        events = ("NavigationStarting", "NewBrowserVersionAvailable", "NewWindowRequested", "NotificationReceived",
                  "ProcessFailed",
                  "WebResourceRequested")
        assert sorted(entries[:6]) == [["remove", event, "known"] for event in events], entries
        assert entries[6:] == [["close"]], entries


if __name__ == "__main__":
    main([test_creation_attaches_both_hooks_and_the_local_origin_before_the_first_navigation,
          test_events_are_answered_as_the_hooks_decide,
          test_local_origin_is_served_from_the_assets,
          test_resize_fits_the_view_and_closing_removes_every_handler])
