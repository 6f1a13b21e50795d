"""The tray icon in Wine's notification area: tooltip, clicks, the keyboard, the menu and TaskbarCreated;
and the tray's own tests on a stand-in notification area."""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e", "windows"))
from harness import Wine, main  # noqa: E402

HOST, PROBE, TRAY_TESTS = sys.argv[1], sys.argv[2], sys.argv[3]
CALLBACK = "0x8001"  # the icon's callback message, WM_APP + 1
WM_RBUTTONUP = "0x205"
WM_CONTEXTMENU, NIN_KEYSELECT = 0x7B, 0x401


def notice(message, x, y):
    """A notice of the icon at version 4: (wParam, lParam) with the anchor point and the icon's id 1."""
    return str(y << 16 | x), str(1 << 16 | message)
MENU_IDS = ["room", "lees", "boot", "restart", "quit"]


def frame(wine, *window):
    """The window's frame (left, top, right, bottom) once it is visible."""
    line = wine.until(lambda: (lambda found: found if found.startswith("visible=1") else "")(
        wine.run(PROBE, "window", *window)), what=f"visible window {window}")
    return tuple(map(int, re.search(r"frame=(\S+)", line).group(1).split(",")))


def pointer(wine, x, y, *then):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), *then], env=wine.env, check=True)


def icon_point(wine):
    """The middle of the first icon in Wine's own notification area (an X window of explorer.exe)."""
    def geometry():
        info = subprocess.run(["xwininfo", "-name", "Wine System Tray"], env=wine.env, capture_output=True,
                              text=True).stdout
        found = re.search(r"Absolute upper-left X:\s+(\d+).*Absolute upper-left Y:\s+(\d+).*Height:\s+(\d+)",
                          info, re.S)
        return found and tuple(map(int, found.groups()))
    left, top, height = wine.until(geometry, what="Wine's notification area")
    return left + 10, top + height // 2


def open_menu(wine, host, x=700, y=700):
    pointer(wine, x, y)
    assert wine.run(PROBE, "post", "taviq-tray", CALLBACK, "1", WM_RBUTTONUP) == "posted"
    # Wine can take long to hand a posted message over on a loaded machine.
    host.expect(r"^tray click right released$", timeout=60)
    return frame(wine, "#32768")


def test_icon_shows_its_tooltip_and_reports_real_clicks():
    with Wine() as wine:
        host = wine.start(HOST)
        host.expect(r"^ready")
        assert wine.run(PROBE, "tray-icon", "exists") == "present"
        x, y = icon_point(wine)
        pointer(wine, x - 1, y - 1)
        pointer(wine, x, y)
        host.expect(r"^tray enter$")
        wine.until(lambda: wine.run(PROBE, "tooltip") == "tooltip=TAVIQ: the room of Oren Valtis", what="tooltip")
        pointer(wine, x, y, "click", "1")
        host.expect(r"^tray click left pressed$")
        host.expect(r"^tray click left released$")
        # A left click never opens the menu.
        time.sleep(0.5)
        assert not wine.run(PROBE, "window", "#32768").startswith("visible=1")
        pointer(wine, x, y, "click", "3")
        host.expect(r"^tray click right released$")
        frame(wine, "#32768")


def test_every_mouse_message_of_the_icon_reaches_the_handler_as_its_event():
    cases = [("0x201", "click left pressed"), ("0x202", "click left released"), ("0x204", "click right pressed"),
             ("0x207", "click middle pressed"), ("0x208", "click middle released"),
             ("0x203", "double-click left"), ("0x206", "double-click right"), ("0x209", "double-click middle"),
             ("0x200", "enter")]
    with Wine() as wine:
        host = wine.start(HOST)
        host.expect(r"^ready")
        for message, event in cases:
            wine.run(PROBE, "post", "taviq-tray", CALLBACK, "1", message)
            host.expect(r"^tray " + event + "$", timeout=10)
        assert not wine.run(PROBE, "window", "#32768").startswith("visible=1")


def test_right_release_opens_the_menu_at_the_cursor_and_entries_dispatch_their_ids():
    with Wine() as wine:
        host = wine.start(HOST)
        host.expect(r"^ready")
        left, _, _, bottom = open_menu(wine, host)
        assert (left, bottom) == (700, 700), (left, bottom)
        # The tray's window is brought forward first, so that a click elsewhere closes the menu.
        assert wine.run(PROBE, "foreground") == "foreground=taviq-tray"
        subprocess.run(["xdotool", "key", "Escape"], env=wine.env)
        # Walking down from the first entry visits the five commands in order, skipping the
        # separators, and wraps around after the last.
        for steps, expected in enumerate(MENU_IDS[:3] + MENU_IDS[:1]):
            left, top, _, _ = open_menu(wine, host)
            pointer(wine, left + 15, top + 10)
            time.sleep(0.3)
            subprocess.run(["xdotool", "key", *(["Down"] * (steps if steps < 3 else 5)), "Return"], env=wine.env)
            host.expect(r"^menu " + expected + "$")
        # "boot" went through the shell's registry: under Wine the machine-wide key is writable.
        query = subprocess.run(["wine", "reg", "query", r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run",
                                "/v", "TAVIQ"], env=wine.env, capture_output=True, text=True).stdout
        assert "REG_SZ" in query and "shell-host.exe\" --hidden" in query, query
        left, top, _, _ = open_menu(wine, host)
        pointer(wine, left + 15, top + 10)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Down", "Down", "Down", "Down", "Return"], env=wine.env)
        host.expect(r"^menu quit$")
        assert host.wait(20) == 0


def test_icon_comes_back_after_taskbar_created():
    with Wine() as wine:
        host = wine.start(HOST)
        host.expect(r"^ready")
        # The notification area forgets the icon, as it does when the desktop's shell restarts.
        assert wine.run(PROBE, "tray-icon", "delete") == "present"
        assert wine.run(PROBE, "tray-icon", "exists") == "absent"
        assert wine.run(PROBE, "taskbar-created") == "sent"
        wine.until(lambda: wine.run(PROBE, "tray-icon", "exists") == "present", what="icon added again")
        x, y = icon_point(wine)
        pointer(wine, x - 1, y - 1)
        pointer(wine, x, y)
        wine.until(lambda: wine.run(PROBE, "tooltip") == "tooltip=TAVIQ: the room of Oren Valtis", what="tooltip")
        assert host.alive()


def test_a_real_click_is_one_click_though_the_area_follows_it_with_its_own_notice():
    # At version 4 the area follows a left release with NIN_SELECT and a right one with WM_CONTEXTMENU.
    with Wine() as wine:
        host = wine.start(HOST)
        host.expect(r"^ready")
        x, y = icon_point(wine)
        pointer(wine, x, y, "click", "1")
        host.expect(r"^tray click left released$")
        pointer(wine, x, y, "click", "3")
        host.expect(r"^tray click right released$")
        frame(wine, "#32768")
        subprocess.run(["xdotool", "key", "Escape"], env=wine.env)
        wine.until(lambda: not wine.run(PROBE, "window", "#32768").startswith("visible=1"), what="menu closed")
        time.sleep(1.5)
        assert not wine.run(PROBE, "window", "#32768").startswith("visible=1"), "a second menu"
        while not host.lines.empty():
            host.seen.append(host.lines.get())
        assert [line for line in host.seen if line.endswith("released")] == \
            ["tray click left released", "tray click right released"], host.seen


def test_the_keyboard_chooses_the_icon_and_opens_its_menu_at_the_icon():
    with Wine() as wine:
        host = wine.start(HOST)
        host.expect(r"^ready")
        # Enter or Space on the icon: its left click.
        wine.run(PROBE, "post", "taviq-tray", CALLBACK, *notice(NIN_KEYSELECT, 1500, 1100))
        host.expect(r"^tray click left released$")
        # The menu key: the menu at the icon's anchor point, far from the pointer.
        pointer(wine, 200, 200)
        wine.run(PROBE, "post", "taviq-tray", CALLBACK, *notice(WM_CONTEXTMENU, 1500, 1100))
        left, top, _, bottom = frame(wine, "#32768")
        assert (left, bottom) == (1500, 1100), (left, bottom)
        # Keys reach the menu under Xvfb once the pointer is over it.
        pointer(wine, left + 15, top + 10)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Escape"], env=wine.env)
        wine.until(lambda: not wine.run(PROBE, "window", "#32768").startswith("visible=1"), what="menu closed")
        assert host.alive()


def test_the_tray_keeps_the_notification_area_s_rules():
    # Version 4 after every add, TaskbarCreated let in first, the icon drawn anew at a new scale, the
    # keyboard given back after a menu closed without a choice: on a stand-in notification area.
    with Wine() as wine:
        done = subprocess.run(["wine", TRAY_TESTS], env=wine.env, capture_output=True, text=True, timeout=120)
        assert done.returncode == 0, done.stdout[-4000:] + done.stderr[-2000:]


if __name__ == "__main__":
    main([test_icon_shows_its_tooltip_and_reports_real_clicks,
          test_every_mouse_message_of_the_icon_reaches_the_handler_as_its_event,
          test_right_release_opens_the_menu_at_the_cursor_and_entries_dispatch_their_ids,
          test_icon_comes_back_after_taskbar_created,
          test_a_real_click_is_one_click_though_the_area_follows_it_with_its_own_notice,
          test_the_keyboard_chooses_the_icon_and_opens_its_menu_at_the_icon,
          test_the_tray_keeps_the_notification_area_s_rules])
