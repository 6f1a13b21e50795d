"""The page's notifications under Wine: the whole program on the stand-in runtime, its tray on a
stand-in notification area that keeps Shell_NotifyIcon's rules and writes what it was asked to the
same journal ("tray" entries). The test plays the page (the runtime's notification commands), the
user and the clock (the area's notices of a click and a time-out).

    page_notifications_test.py PROGRAM RUNTIME_FOLDER PROBE WINDOW_TOOL [TEST...]
"""

import re
import sys
import time

from harness import Wine, main
from stand_in import StandIn

PROGRAM, RUNTIME, PROBE, WINDOW_TOOL = sys.argv[1:5]
TITLE = "Oren Valtis"
HOME = "https://room.test/deep/page?q=1"
START = "https://room.test/deep/page?taviqapp"
CALLBACK = "0x8001"  # the tray icon's callback message
NIN_BALLOONTIMEOUT, NIN_BALLOONUSERCLICK = 0x404, 0x405
ELLIPSIS = "\u2026"


def start(wine, *arguments, stale_seconds=None, runtime_kind=None):
    stand_in = StandIn(wine, RUNTIME)
    wine.env["TAVIQ_URL"] = HOME
    if stale_seconds is not None:
        wine.env["TAVIQ_STALE_SECS"] = str(stale_seconds)
    if runtime_kind:
        wine.env["TAVIQ_STAND_IN_RUNTIME"] = runtime_kind
    wine.start(PROGRAM, *arguments)
    stand_in.journal.wait("navigation-starting", re.escape(START), timeout=40)
    stand_in.journal.wait("tray", "version 4")
    return stand_in


def notify(stand_in, tag, title="Title", body="Body", origin="https://room.test", silent=False):
    """The page makes a notification; the journal's position before it."""
    return stand_in.command(f"notification {origin}\t{tag}\t{int(silent)}\t{title}\t{body}")


def area_notice(wine, notice):
    """What the area sends the icon at version 4: the notice and the icon's id in lParam."""
    wine.run(PROBE, "post", "taviq-tray", CALLBACK, "0", str(1 << 16 | notice))


def entries(stand_in, start, *kinds):
    return [entry for entry in stand_in.journal.lines()[start:] if entry[0] in kinds]


def reports(stand_in, start):
    return [entry[1:] for entry in entries(stand_in, start, "notification", "notification-report", "close-requested")]


def test_a_page_notification_shows_from_the_tray_and_its_click_brings_the_stale_window_back():
    with Wine() as wine:
        stand_in = start(wine, "--hidden", stale_seconds=1)
        tray_before = entries(stand_in, 0, "tray")
        body = "<b>Oren</b> &amp; <script>alert(1)</script> " * 250
        assert len(body) >= 10_000
        begin = notify(stand_in, "room-1", title="A new message in the room", body=body)
        stand_in.journal.wait("notification-report", "room-1", "ReportShown", start=begin)
        # Taken by the program first, then shown from the tray, then reported as shown.
        assert reports(stand_in, begin) == [["room-1", "Handled 1"], ["room-1", "ReportShown"]], \
            reports(stand_in, begin)
        shown = entries(stand_in, begin, "tray")
        # The text as it came, markup and all, cut to the 255 characters the area takes; the program's
        # own icon; the icon, its tooltip and its callback not touched.
        assert shown == [["tray", "info", "A new message in the room", body[:254] + ELLIPSIS, "user,large"]], shown
        assert entries(stand_in, 0, "tray")[:len(tray_before)] == tray_before

        # The window has been hidden since the start, past the threshold: the click reloads the page
        # first, then shows the window.
        time.sleep(2)
        begin = len(stand_in.journal.lines())
        area_notice(wine, NIN_BALLOONUSERCLICK)
        stand_in.journal.wait("notification-report", "room-1", "ReportClosed", start=begin)
        clicked, _ = stand_in.journal.wait("notification-report", "room-1", "ReportClicked", start=begin)
        reloaded, entry = stand_in.journal.wait("script", start=begin)
        assert entry == ["script", "location.reload()", "hidden"], entry
        assert clicked < reloaded
        wine.until(lambda: wine.run(WINDOW_TOOL, "visible", TITLE) == "visible", what="window shown")
        assert reports(stand_in, begin) == [["room-1", "ReportClicked"], ["room-1", "ReportClosed"]]

        # Shown and in front, the window still gets the page's notification: the page chose to notify.
        begin = notify(stand_in, "room-2")
        stand_in.journal.wait("notification-report", "room-2", "ReportShown", start=begin)


def test_a_notification_ends_once_however_it_ends_and_its_tag_replaces_it():
    with Wine() as wine:
        stand_in = start(wine)
        with_tag = lambda tag: [r for r in reports(stand_in, 0) if r[0] == tag]  # noqa: E731

        begin = notify(stand_in, "timed")
        stand_in.journal.wait("notification-report", "timed", "ReportShown", start=begin)
        area_notice(wine, NIN_BALLOONTIMEOUT)
        stand_in.journal.wait("notification-report", "timed", "ReportClosed", start=begin)

        # The page closes its notification: the tray's is taken back.
        begin = notify(stand_in, "closed")
        stand_in.journal.wait("notification-report", "closed", "ReportShown", start=begin)
        stand_in.command("notification-close closed")
        stand_in.journal.wait("notification-report", "closed", "ReportClosed", start=begin)
        assert entries(stand_in, begin, "tray")[-1] == ["tray", "info withdrawn"]

        # A second of the same tag replaces the first, which the page is told has closed.
        begin = notify(stand_in, "same", body="first")
        stand_in.journal.wait("notification-report", "same", "ReportShown", start=begin)
        notify(stand_in, "same", body="second, quietly", silent=True)
        wine.until(lambda: len(with_tag("same")) >= 6, what="the second shown")
        assert with_tag("same") == [["same", "Handled 1"], ["same", "ReportShown"], ["same"],
                                    ["same", "ReportClosed"], ["same", "Handled 1"], ["same", "ReportShown"]], \
            with_tag("same")
        assert [e[1:] for e in entries(stand_in, begin, "tray")] == [
            ["info", "Title", "first", "user,large"], ["info withdrawn"],
            ["info", "Title", "second, quietly", "user,large,silent"]]

        # However each ended, it was reported once, and the late notices of the area add nothing.
        area_notice(wine, NIN_BALLOONTIMEOUT)
        area_notice(wine, NIN_BALLOONTIMEOUT)
        time.sleep(1)
        for tag in ("timed", "closed", "same"):
            closes = [r for r in with_tag(tag) if r[1:] == ["ReportClosed"]]
            assert len(closes) == (2 if tag == "same" else 1), (tag, with_tag(tag))


def test_another_origins_notification_shows_nowhere_and_an_older_runtime_keeps_its_own():
    with Wine() as wine:
        stand_in = start(wine)
        begin = notify(stand_in, "other", origin="https://other.test")
        stand_in.journal.wait("notification-report", "other", "ReportClosed", start=begin)
        # Taken, so that the runtime shows nothing, and closed at once.
        assert reports(stand_in, begin) == [["other", "ReportClosed"], ["other", "Handled 1"]], reports(stand_in, begin)
        assert entries(stand_in, begin, "tray") == [], entries(stand_in, begin, "tray")
    with Wine() as wine:
        stand_in = start(wine, runtime_kind="before-notifications")
        assert not [e for e in stand_in.journal.lines() if e[:2] == ["add", "NotificationReceived"]]
        begin = notify(stand_in, "old")
        stand_in.journal.wait("notification-default-ui", "old", start=begin)
        assert reports(stand_in, begin) == [["old", "Handled 0"]], reports(stand_in, begin)
        assert entries(stand_in, begin, "tray") == [], entries(stand_in, begin, "tray")


TESTS = [test_a_page_notification_shows_from_the_tray_and_its_click_brings_the_stale_window_back,
         test_a_notification_ends_once_however_it_ends_and_its_tag_replaces_it,
         test_another_origins_notification_shows_nowhere_and_an_older_runtime_keeps_its_own]


if __name__ == "__main__":
    main(TESTS)
