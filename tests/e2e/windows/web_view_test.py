"""The whole taviq.exe under Wine and Xvfb, its page in the stand-in runtime: the first navigation,
the profile and browser arguments, the navigation policy, the stale-page reload, the page commands,
the hidden start, and the dialog that a missing runtime brings up.

    taviq_test.py TAVIQ RUNTIME_FOLDER OPEN_RECORDER WINDOW_TOOL APP_INDEX [TEST...]
"""

import os
import re
import shutil
import subprocess
import sys
import time

from harness import Wine, main
from stand_in import StandIn

TAVIQ, RUNTIME, RECORDER, WINDOW_TOOL, APP_INDEX = sys.argv[1:6]
TITLE = "Oren Valtis"
HOME = "https://room.test/deep/page?q=1#part"
START = "https://room.test/deep/page?taviqapp#part"  # the query replaced, the rest kept
BROWSER_ARGUMENTS = \
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --autoplay-policy=no-user-gesture-required"
DOWNLOAD_PAGE = "https://developer.microsoft.com/microsoft-edge/webview2/consumer/"
DIALOG_CONTENT = (
    "Could not find the WebView2 Runtime.\\n\\nMake sure it is installed or download it from "
    f'<a href="{DOWNLOAD_PAGE}">{DOWNLOAD_PAGE}</a>\\n\\n'
    "You may have it installed on another user account, but it is not available for this one.\\n")


def start(wine, *arguments, runtime=RUNTIME, stale_seconds=None, wait=True):
    stand_in = StandIn(wine, runtime, RECORDER)
    wine.env["TAVIQ_URL"] = HOME
    if stale_seconds is not None:
        wine.env["TAVIQ_STALE_SECS"] = str(stale_seconds)
    program = wine.start(TAVIQ, *arguments)
    if runtime and wait:
        stand_in.journal.wait("navigation-starting", re.escape(START), timeout=40)
    return stand_in, program


def visibility(wine):
    return wine.run(WINDOW_TOOL, "visible", TITLE)


def profile_folder(wine):
    return os.path.join(wine.prefix, "drive_c", "users", os.environ.get("USER", "root"), "AppData", "Local",
                        "com.orenvaltis.taviq")


def entries_after(stand_in, start, kind):
    return [entry for entry in stand_in.journal.lines()[start:] if entry[0] == kind]


def test_first_navigation_profile_and_browser_arguments():
    with Wine() as wine:
        shutil.rmtree(profile_folder(wine), ignore_errors=True)
        stand_in, _ = start(wine)
        entries = stand_in.journal.lines()
        pairs = [entry[:2] for entry in entries]
        first = pairs.index(["navigate", START])
        assert pairs.index(["add", "NavigationStarting"]) < first and pairs.index(["add", "NewWindowRequested"]) < first
        assert [entry for entry in entries if entry[0] == "navigate"] == [["navigate", START, "visible"]], entries
        user = os.environ.get("USER", "root")
        assert ["user-data-folder", rf"C:\users\{user}\AppData\Local\com.orenvaltis.taviq", "exists"] in entries, \
            entries
        assert os.path.isdir(profile_folder(wine))
        assert ["browser-arguments", BROWSER_ARGUMENTS] in entries, entries
        # The options object: the system's language, a real compatible version, no newer interface.
        for answer in (["language", "(null)"], ["target-version", "86.0.616.0"], ["options2", "E_NOINTERFACE"]):
            assert answer in entries, (answer, entries)
        # No page bridge: no message handler, no host object, no script placed in pages.
        assert not [e for e in entries if e[:2] == ["add", "WebMessageReceived"]
                    or e[0] in ("host-object", "document-script")], entries
        assert visibility(wine) == "visible"
        # The developer tools and the runtime's page bridge are off before the first page: F12 and
        # Inspect open nothing, and no page gets the bridge's messages or host objects.
        settings = [e for e in entries if e[0] == "setting"]
        assert settings == [["setting", "AreDevToolsEnabled", "0"], ["setting", "IsWebMessageEnabled", "0"],
                            ["setting", "AreHostObjectsAllowed", "0"]], entries
        assert max(entries.index(e) for e in settings) < first, entries
        begin = stand_in.command("dev-tools")
        _, entry = stand_in.journal.wait("dev-tools", start=begin)
        assert entry == ["dev-tools", "refused"], entry

        # The local origin answers from the asset table, decompressed.
        with open(APP_INDEX, "rb") as page:
            expected = page.read().decode("utf-8").replace("\r", "\\r").replace("\n", "\\n")
        begin = stand_in.command("resource http://taviq.localhost/index.html")
        _, response = stand_in.journal.wait("response", start=begin)
        assert response[2:] == ["200", "OK", "Content-Type: text/html; charset=utf-8", expected], response


def answer_each(wine, stand_in, cases, opened=None, settle=True):
    """Raises each (command, answer, address handed over or None) case's event and checks the answer
    and, in order, what reached the system opener; returns the addresses opened so far. With settle,
    it then gives an opener that should not have started the time to show up."""
    opened = [] if opened is None else opened
    for command, answer, handed_over in cases:
        kind, address = command.split(" ", 1)
        begin = stand_in.command(command)
        _, entry = stand_in.journal.wait(kind, start=begin)
        assert entry == [kind, address, answer], (command, entry)
        if handed_over:
            opened.append(handed_over)
            wine.until(lambda: stand_in.opened() == opened, timeout=20, what=f"{opened} opened")
    if settle:
        time.sleep(2)
    assert stand_in.opened() == opened, stand_in.opened()
    return opened


def test_navigation_policy():
    cases = [  # command, answer of the page's event, address handed to the system opener
        ("navigation-starting https://room.test/other/path?x=1#y", "proceeded", None),
        ("navigation-starting https://room.test:443/explicit-port", "proceeded", None),
        ("navigation-starting about:blank", "proceeded", None),
        ("navigation-starting data:text/html,<p>hi</p>", "proceeded", None),
        ("navigation-starting https://other.test/away", "cancelled", "https://other.test/away"),
        ("navigation-starting http://room.test/plain", "cancelled", "http://room.test/plain"),
        ("navigation-starting https://sub.room.test/", "cancelled", "https://sub.room.test/"),
        ("navigation-starting mailto:someone@room.test", "cancelled", None),
        ("navigation-starting tel:+41000000", "cancelled", None),
        ("navigation-starting file:///C:/windows/win.ini", "cancelled", None),
        ("frame-navigation-starting https://other.test/framed", "proceeded", None),
        # What the address parser cannot read goes nowhere.
        ("navigation-starting http://[::1", "cancelled", None),
        ("navigation-starting https://\ufffd/", "cancelled", None),
        ("navigation-starting ", "cancelled", None),
        ("new-window http://[::1", "handled", None),
        ("new-window https://other.test/popup", "handled", "https://other.test/popup"),
        ("new-window https://room.test/same-site", "handled", "https://room.test/same-site"),
        ("new-window http://other.test/plain", "handled", "http://other.test/plain"),
        ("new-window about:blank", "handled", None),
        ("new-window mailto:someone@room.test", "handled", None),
    ]
    with Wine() as wine:
        stand_in, _ = start(wine)
        answer_each(wine, stand_in, cases)


def test_a_page_hands_addresses_to_the_browser_by_itself_only_in_a_short_burst():
    cases = [  # command, answer of the page's event, address handed to the system opener
        ("script-navigation-starting https://other.test/1", "cancelled", "https://other.test/1"),
        ("script-new-window https://other.test/2", "handled", "https://other.test/2"),
        ("script-navigation-starting https://other.test/3", "cancelled", None),
        ("script-new-window https://other.test/4", "handled", None),
        # A user's click is never limited.
        ("navigation-starting https://other.test/click", "cancelled", "https://other.test/click"),
        ("new-window https://other.test/popup", "handled", "https://other.test/popup"),
    ]
    with Wine() as wine:
        stand_in, _ = start(wine)
        opened = answer_each(wine, stand_in, cases[:1], settle=False)
        # The burst began at the first hand-off, at the latest when it was seen.
        began = time.monotonic()
        answer_each(wine, stand_in, cases[1:], opened)
        # Ten seconds after the burst the page may again.
        time.sleep(max(0.0, began + 10.5 - time.monotonic()))
        answer_each(wine, stand_in, [("script-navigation-starting https://other.test/later", "cancelled",
                                      "https://other.test/later")], opened)


def test_one_users_action_hands_off_once_and_the_rest_in_the_burst():
    with Wine() as wine:
        stand_in, _ = start(wine)
        # One click whose handler asks for a hundred windows: the first is the user's, the next two the
        # page's burst.
        begin = stand_in.command("new-windows 100 https://other.test/popup")
        asked = wine.until(lambda: [e for e in stand_in.journal.lines()[begin:] if e[0] == "new-window"][99:],
                           timeout=20, what="a hundred new windows")
        assert asked == [["new-window", "https://other.test/popup99", "handled"]], asked
        opened = ["https://other.test/popup0", "https://other.test/popup1", "https://other.test/popup2"]
        wine.until(lambda: len(stand_in.opened()) >= len(opened), timeout=20, what=f"{opened} opened")
        time.sleep(2)
        # Each hand-off starts an opener of its own, so they may record in another order.
        assert sorted(stand_in.opened()) == opened, stand_in.opened()
        # The next click is the user's again, the burst used up or not; the page's own is not.
        answer_each(wine, stand_in, [("new-window https://other.test/next", "handled", "https://other.test/next"),
                                     ("script-new-window https://other.test/script", "handled", None)],
                    stand_in.opened())


def test_stale_page_is_reloaded_before_the_window_shows():
    with Wine() as wine:
        stand_in, _ = start(wine, stale_seconds=1)
        # Started visible: nothing was recorded, so bringing the window forward reloads nothing.
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "tray-click")  # returns once the program has handled the click
        assert entries_after(stand_in, begin, "script") == []

        wine.run(WINDOW_TOOL, "close", TITLE)
        wine.until(lambda: visibility(wine) == "hidden", what="window hidden by the close")
        # Hiding a window under Wine with no window manager takes about two seconds (Wine waits for
        # the window to be withdrawn), and the hidden instant is noted after the hide: hence the margin.
        time.sleep(4)
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "tray-click")
        script_at, entry = stand_in.journal.wait("script", start=begin)
        assert entry == ["script", "location.reload()", "hidden"], entry
        # The page's reload is a navigation like any other, and the program lets it go ahead.
        _, entry = stand_in.journal.wait("navigation-starting", start=script_at)
        assert entry == ["navigation-starting", START, "proceeded"], entry
        wine.until(lambda: visibility(wine) == "visible", what="window shown")

        # The click took the hidden instant: a second one finds nothing to reload.
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "tray-click")
        assert entries_after(stand_in, begin, "script") == []


def test_page_commands_navigate_on_the_home_host_without_a_reload():
    with Wine() as wine:
        # With a threshold of 0 any return after a close would reload: the page commands must not.
        stand_in, _ = start(wine, stale_seconds=0)
        for entry_id, address in (("room", "https://room.test/"), ("lees", "https://room.test/read/?from=room")):
            wine.run(WINDOW_TOOL, "close", TITLE)
            wine.until(lambda: visibility(wine) == "hidden", what="window hidden by the close")
            begin = len(stand_in.journal.lines())
            wine.choose_from_tray_menu(WINDOW_TOOL, entry_id)
            _, entry = stand_in.journal.wait("navigate", start=begin)
            assert entry == ["navigate", address, "hidden"], entry
            wine.until(lambda: visibility(wine) == "visible", what="window shown")
            time.sleep(1)
            assert entries_after(stand_in, begin, "script") == []
            assert entries_after(stand_in, begin, "navigation-starting")[0] == ["navigation-starting", address,
                                                                                 "proceeded"]
        # The start-at-login entry, on and off, and the tray's click: none of them is a page of the program's own.
        wine.choose_from_tray_menu(WINDOW_TOOL, "boot")
        wine.choose_from_tray_menu(WINDOW_TOOL, "boot")
        wine.run(WINDOW_TOOL, "tray-click")
        wine.run(WINDOW_TOOL, "close", TITLE)
        wine.until(lambda: visibility(wine) == "hidden", what="window hidden by the close")
        wine.run(WINDOW_TOOL, "tray-click")
        wine.until(lambda: visibility(wine) == "visible", what="window shown")
        local = [entry for entry in stand_in.journal.lines()
                 if entry[0] in ("navigate", "navigation-starting") and "taviq.localhost" in entry[1]]
        assert local == [], local


SIGHT_KINDS = ("controller-visible", "memory-level", "try-suspend", "misuse", "script", "navigate")


def sight_entries(stand_in, start):
    return [entry[:2] for entry in stand_in.journal.lines()[start:] if entry[0] in SIGHT_KINDS]


def test_the_web_view_is_told_when_it_is_out_of_sight_and_a_hidden_page_keeps_running():
    stale = 3
    with Wine() as wine:
        stand_in, program = start(wine, stale_seconds=stale)
        time.sleep(stale + 1)
        assert sight_entries(stand_in, 0) == [["navigate", START]], stand_in.journal.lines()
        out_of_sight = [["controller-visible", "0"], ["memory-level", "1"]]
        back = [["memory-level", "0"], ["controller-visible", "1"]]

        # Minimised by the user past the threshold: out of sight, then back before it shows.
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "minimize", TITLE)
        stand_in.journal.wait("memory-level", "1", start=begin)
        time.sleep(stale + 2)
        wine.run(WINDOW_TOOL, "restore", TITLE)
        stand_in.journal.wait("controller-visible", "1", start=begin)
        assert sight_entries(stand_in, begin) == out_of_sight + back

        # Closed past the threshold: the page is left running, never suspended.
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "close", TITLE)
        stand_in.journal.wait("memory-level", "1", start=begin)
        time.sleep(stale + 2)
        assert sight_entries(stand_in, begin) == out_of_sight

        # Back through the tray: the stale reload, then the view is back in sight.
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "tray-click")
        stand_in.journal.wait("controller-visible", "1", start=begin)
        assert sight_entries(stand_in, begin) == [["script", "location.reload()"]] + back

        # A page command of the tray menu navigates, then brings the view back.
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "close", TITLE)
        stand_in.journal.wait("memory-level", "1", start=begin)
        wine.choose_from_tray_menu(WINDOW_TOOL, "room")
        stand_in.journal.wait("controller-visible", "1", start=begin)
        assert sight_entries(stand_in, begin) == out_of_sight + [["navigate", "https://room.test/"]] + back
        assert program.alive()


def test_a_runtime_without_a_memory_target_is_only_told_of_the_sight():
    stale = 2
    with Wine() as wine:
        wine.env["TAVIQ_STAND_IN_RUNTIME"] = "old"
        stand_in, program = start(wine, stale_seconds=stale)
        begin = len(stand_in.journal.lines())
        wine.run(WINDOW_TOOL, "close", TITLE)
        stand_in.journal.wait("controller-visible", "0", start=begin)
        time.sleep(stale + 2)
        wine.run(WINDOW_TOOL, "tray-click")
        stand_in.journal.wait("controller-visible", "1", start=begin)
        assert sight_entries(stand_in, begin) == [["controller-visible", "0"], ["script", "location.reload()"],
                                                  ["controller-visible", "1"]]
        assert program.alive()


def test_hidden_start_loads_the_page_without_showing_the_window():
    with Wine() as wine:
        stand_in, _ = start(wine, "--hidden")
        entries = stand_in.journal.lines()
        assert ["create-controller", "hidden"] in entries, entries
        # The runtime starts a view visible: it is told at once that this one is not.
        assert sight_entries(stand_in, 0)[:3] == [["controller-visible", "0"], ["memory-level", "1"],
                                                  ["navigate", START]], entries
        assert ["navigate", START, "hidden"] in entries, entries
        assert ["navigation-starting", START, "proceeded"] in entries, entries
        assert visibility(wine) == "hidden"
        assert wine.run(WINDOW_TOOL, "class", "taviq-tray") == "present"


def test_keyboard_focus_goes_to_the_page():
    with Wine() as wine:
        # The controller waits for the test, so that the window's focus comes before it exists.
        wine.env["TAVIQ_STAND_IN_HOLD"] = "controller"
        stand_in, _ = start(wine, "--hidden", wait=False)
        stand_in.journal.wait("create-controller")
        wine.run(WINDOW_TOOL, "focus", TITLE)
        assert not entries_after(stand_in, 0, "move-focus")
        stand_in.command("complete-controller")
        stand_in.journal.wait("move-focus", "0")
        stand_in.journal.wait("navigation-starting", re.escape(START))

        # Brought back by a tray click, and focused again while shown.
        for action in (("tray-click",), ("focus", TITLE)):
            begin = len(stand_in.journal.lines())
            wine.run(WINDOW_TOOL, *action)
            stand_in.journal.wait("move-focus", "0", start=begin)
            assert visibility(wine) == "visible", action


def link_point(wine, dialog):
    """The middle of the dialog's hyperlink on screen: its first row of link-coloured pixels."""
    geometry = subprocess.run(["xdotool", "getwindowgeometry", "--shell", dialog], env=wine.env,
                              capture_output=True, text=True, check=True).stdout
    values = dict(line.split("=", 1) for line in geometry.split())
    shot = subprocess.run(f"xwd -silent -id {dialog} | convert xwd:- txt:-", shell=True, env=wine.env,
                          capture_output=True, text=True, check=True).stdout
    blue = []
    for found in re.finditer(r"^(\d+),(\d+): \((\d+),(\d+),(\d+)", shot, re.M):
        x, y, r, g, b = map(int, found.groups())
        if b > 150 and r < 80 and b - r > 100:
            blue.append((y, x))
    assert blue, "no link-coloured pixels in the dialog"
    row = min(y for y, _ in blue)
    xs = sorted(x for y, x in blue if abs(y - row) <= 3)
    return int(values["X"]) + xs[len(xs) // 2], int(values["Y"]) + row + 3


def test_missing_runtime_shows_the_dialog_and_fails():
    with Wine() as wine:
        stand_in, program = start(wine, runtime=None)
        wine.until(lambda: wine.run(WINDOW_TOOL, "visible", "Error") == "visible", timeout=40, what="the dialog")
        # The content with its link, one OK button, and no main instruction (the only other text).
        children = [line.split("\t", 1) for line in subprocess.run(
            ["wine", WINDOW_TOOL, "children", "Error"], env=wine.env, capture_output=True, text=True,
            encoding="utf-8").stdout.splitlines()]
        assert ["SysLink", DIALOG_CONTENT] in children, children
        assert [text for kind, text in children if kind == "Button"] == ["OK"], children
        assert [text for kind, text in children if kind not in ("SysLink", "Button")] == [""], children
        # The dialog comes before any window is shown or the tray icon exists.
        assert wine.run(WINDOW_TOOL, "visible", TITLE) in ("absent", "hidden")
        assert wine.run(WINDOW_TOOL, "class", "taviq-tray") == "absent"

        # A second copy gives way to the first, dialog and all.
        second = wine.start(TAVIQ)
        assert second.wait(30) == 0

        dialog = subprocess.run(["xdotool", "search", "--name", "^Error$"], env=wine.env, capture_output=True,
                                text=True).stdout.split()[0]
        x, y = link_point(wine, dialog)
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=wine.env, check=True)
        wine.until(lambda: stand_in.opened() == [DOWNLOAD_PAGE], timeout=20, what="the download page opened")
        assert wine.run(WINDOW_TOOL, "visible", "Error") == "visible", "the link closed the dialog"

        # Dismissed with the close button. (Wine's task dialog ignores Esc unless it has a Cancel
        # button; Esc and the close button both rest on TDF_ALLOW_DIALOG_CANCELLATION.)
        wine.run(WINDOW_TOOL, "close", "Error")
        closed = time.monotonic()
        assert program.wait(20) != 0
        # No runtime is no reason to try again: the start-up ends at once.
        assert time.monotonic() - closed < 8, time.monotonic() - closed
        time.sleep(0.5)
        while not program.lines.empty():
            program.seen.append(program.lines.get())
        assert program.seen == ["Failed to setup app: the WebView2 Runtime was not found (0x80070002)"], program.seen
        assert stand_in.journal.lines() == []


BUSY = "0x800700AA"  # HRESULT_FROM_WIN32(ERROR_BUSY): the requested resource is in use
INVALID_STATE = "0x8007139F"  # HRESULT_FROM_WIN32(ERROR_INVALID_STATE)
FAILED = "0x80004005"  # E_FAIL


def completions(stand_in, step):
    return [entry[1] for entry in stand_in.journal.lines() if entry[0] == f"{step}-completed"]


def test_a_creation_refused_for_a_busy_profile_is_made_again():
    for step, code in (("environment", BUSY), ("controller", INVALID_STATE)):
        with Wine() as wine:
            wine.env.update(TAVIQ_STAND_IN_FAIL=step, TAVIQ_STAND_IN_FAIL_TIMES="2", TAVIQ_STAND_IN_FAIL_WITH=code)
            stand_in, program = start(wine)
            assert completions(stand_in, step) == [code, code, "S_OK"], (step, stand_in.journal.lines())
            assert [entry for entry in stand_in.journal.lines() if entry[0] == "navigate"] == \
                [["navigate", START, "visible"]], step
            assert visibility(wine) == "visible" and program.alive(), step


def test_a_failed_creation_ends_the_start_up_at_once_unless_the_profile_is_busy():
    # (step, code, seconds from the first failure to the line, attempts): a busy profile is tried
    # again for ten seconds, a quarter of a second apart at first, doubling; anything else not at all.
    cases = [("environment", FAILED, (0, 1), 1), ("controller", FAILED, (0, 1), 1),
             ("controller", BUSY, (9.5, 30), 7)]
    for step, code, (shortest, longest), attempts in cases:
        with Wine(window_manager=True) as wine:
            wine.env.update(TAVIQ_STAND_IN_FAIL=step, TAVIQ_STAND_IN_FAIL_WITH=code)
            stand_in, program = start(wine, wait=False)
            stand_in.journal.wait(f"{step}-completed", code, timeout=40)
            failed_first = time.monotonic()
            program.expect("^Failed to setup app", timeout=60)
            waited = time.monotonic() - failed_first
            assert shortest <= waited < longest, (step, code, waited)
            assert program.wait(60) == 1, step
            time.sleep(0.5)
            while not program.lines.empty():
                program.seen.append(program.lines.get())
            assert program.seen == [f"Failed to setup app: the WebView2 web view could not be created ({code})"], \
                (step, code, program.seen)
            assert completions(stand_in, step) == [code] * attempts, (step, code, stand_in.journal.lines())
            assert not [entry for entry in stand_in.journal.lines() if entry[0] == "navigate"], step


TESTS = [test_first_navigation_profile_and_browser_arguments, test_navigation_policy,
         test_a_page_hands_addresses_to_the_browser_by_itself_only_in_a_short_burst,
         test_one_users_action_hands_off_once_and_the_rest_in_the_burst, test_stale_page_is_reloaded_before_the_window_shows,
         test_page_commands_navigate_on_the_home_host_without_a_reload,
         test_the_web_view_is_told_when_it_is_out_of_sight_and_a_hidden_page_keeps_running,
         test_a_runtime_without_a_memory_target_is_only_told_of_the_sight,
         test_hidden_start_loads_the_page_without_showing_the_window, test_keyboard_focus_goes_to_the_page,
         test_missing_runtime_shows_the_dialog_and_fails, test_a_creation_refused_for_a_busy_profile_is_made_again,
         test_a_failed_creation_ends_the_start_up_at_once_unless_the_profile_is_busy]

if __name__ == "__main__":
    main(TESTS)
