"""TAVIQ end to end: the real program, the real web engine, a real window manager, tray host and
session bus, the demo site on 127.0.0.1 and a stand-in default browser."""
import os
import shutil
import signal
import socket
import stat
import subprocess
import sys
import time
import unittest

from gi.repository import GLib

import harness
from harness import Session, wait_until

PROGRAM = os.environ["TAVIQ_PROGRAM"]
PROGRAM_ICON = os.environ["TAVIQ_PROGRAM_ICON"]
TITLE = "Oren Valtis"


def program_icon(size):
    """The program icon's image of that size, as _NET_WM_ICON holds it: one ARGB value a pixel."""
    frames = subprocess.run(["identify", "-format", "%p %w\n", PROGRAM_ICON], capture_output=True, text=True,
                            check=True).stdout.split("\n")
    index = next(int(f.split()[0]) for f in frames if f and f.split()[1] == str(size))
    rgba = subprocess.run(["convert", "%s[%d]" % (PROGRAM_ICON, index), "-depth", "8", "rgba:-"],
                          capture_output=True, check=True).stdout
    return [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2] for i in range(0, len(rgba), 4)]


class ProgramTest(unittest.TestCase):
    tray_host = True

    def setUp(self):
        self.session = Session(tray_host=self.tray_host)
        self.addCleanup(self.session.close)
        self.site = self.session.site

    def start(self, *arguments, env=None, program=PROGRAM):
        return self.session.start(program, *arguments, env=dict({"TAVIQ_URL": self.site.home + "/"}, **(env or {})))

    def started(self, *arguments, env=None, program=PROGRAM):
        """The program started and its page loaded, with its window and tray item."""
        process = self.start(*arguments, env=env, program=program)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("load")), "the page did not load")
        item = self.session.registered_item() if self.session.tray else None
        return process, item

    def quit(self, process, item):
        self.session.click_menu(item, "quit")
        self.assertEqual(process.wait(45), 0)

    def keys(self, window, *keys):
        self.session.x("xdotool", "windowactivate", "--sync", str(window))
        for key in keys:
            self.session.x("xdotool", "key", "--clearmodifiers", key)
            time.sleep(0.15)


class StartTest(ProgramTest):
    def test_the_engines_remote_inspector_stays_closed(self):
        ports = []
        for _ in range(2):
            with socket.socket() as probe:
                probe.bind(("127.0.0.1", 0))
                ports.append(probe.getsockname()[1])
        process, item = self.started(env={"WEBKIT_INSPECTOR_HTTP_SERVER": "127.0.0.1:%d" % ports[0],
                                          "WEBKIT_INSPECTOR_SERVER": "127.0.0.1:%d" % ports[1]})
        time.sleep(2)
        for port in ports:
            with socket.socket() as client, self.subTest(port=port):
                client.settimeout(5)
                self.assertNotEqual(client.connect_ex(("127.0.0.1", port)), 0, "the inspector listens")
        for helper in harness.descendants(process.pid)[1:]:
            self.assertFalse({"WEBKIT_INSPECTOR_HTTP_SERVER", "WEBKIT_INSPECTOR_SERVER"}
                             & set(harness.environment_of(helper)))
        self.quit(process, item)

    def test_window_shows_the_start_address(self):
        process, item = self.started()
        window = self.session.mapped_window(TITLE)
        self.assertIsNotNone(window)
        info = self.session.window_info(window)
        self.assertEqual((info["Width"], info["Height"]), ("1400", "860"))
        width, height, pixels = self.session.window_icon(window)
        self.assertEqual((width, height), (32, 32))
        self.assertEqual(pixels, program_icon(32), "the window manager's icon is not the program icon")
        with self.subTest("the tray item's tooltip and icon, as the panel reads them"):
            _, _, title, text = self.session.item_property(item, "ToolTip")
            self.assertEqual((title, text), ("TAVIQ: the room of Oren Valtis", ""))
            [(width, height, argb)] = self.session.item_property(item, "IconPixmap")
            argb = bytes(argb)
            self.assertEqual([int.from_bytes(argb[i:i + 4], "big") for i in range(0, len(argb), 4)],
                             program_icon(width), "the tray icon is not the program icon")
        self.assertEqual(self.site.requests("/?taviqapp"), 1)
        self.assertEqual(self.site.reports("bridge"), ["none"])
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("frame")), "the other origin's frame")
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)

    def test_hidden_start_loads_the_page_without_a_window(self):
        process, item = self.started("--hidden")
        self.assertEqual(self.site.requests("/?taviqapp"), 1)
        self.assertIsNone(self.session.mapped_window(TITLE, timeout=2))
        self.session.activate(item)
        self.assertIsNotNone(self.session.mapped_window(TITLE))
        self.quit(process, item)

    def test_second_start_brings_the_running_window_forward(self):
        process, item = self.started("--hidden")
        for arguments in (("--hidden",), ()):
            with self.subTest(arguments=arguments):
                second = self.start(*arguments)
                # Its windows can be looked up only while it runs: they go with the process.
                looks = 0
                while True:
                    own = self.session.program_windows(second.pid)
                    if second.poll() is not None:
                        break
                    looks += 1
                    self.assertEqual(own, [], "the second copy made a window")
                self.assertGreater(looks, 0, "the second copy ended before it could be looked at")
                self.assertEqual(second.wait(45), 0)
                window = self.session.mapped_window(TITLE)
                self.assertIsNotNone(window)
                self.assertEqual(self.session.windows(TITLE), [window])
                self.assertIsNone(self.session.registered_item(timeout=0), "the second copy made a tray item")
                self.assertEqual(self.session.tray_items(), [item])
                self.session.close_window(self.session.mapped_window(TITLE))
                self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None))
        self.assertIsNone(process.poll())
        self.quit(process, item)

    def test_two_starts_at_the_same_moment_leave_one_copy(self):
        # Whichever claims the name first is the running copy, the other one gives way to it.
        copies = [self.start("--hidden"), self.start()]
        self.assertTrue(wait_until(lambda: any(copy.poll() is not None for copy in copies)), "neither gave way")
        [gone] = [copy for copy in copies if copy.poll() is not None]
        [running] = [copy for copy in copies if copy is not gone]
        self.assertEqual(gone.wait(), 0)
        item = self.session.registered_item()
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("load")), "the page did not load")
        self.assertEqual(harness.program_processes(PROGRAM, self.session), [running.pid])
        self.assertIsNone(self.session.registered_item(timeout=0), "a second tray item")
        self.assertEqual(self.site.requests("/?taviqapp"), 1)
        self.assertLessEqual(len(self.session.windows(TITLE)), 1)
        self.quit(running, item)

    def test_a_second_start_gives_way_within_eleven_seconds_while_the_first_copy_hangs(self):
        process, item = self.started()
        os.kill(process.pid, signal.SIGSTOP)
        try:
            began = time.monotonic()
            second = self.start()
            out, err = second.communicate(timeout=45)
            elapsed = time.monotonic() - began
        finally:
            os.kill(process.pid, signal.SIGCONT)
        self.assertLess(elapsed, 11)
        self.assertEqual((second.returncode, out, err), (0, "", ""))
        # Woken up, the first copy still takes a second start and brings its window back.
        self.session.close_window(self.session.mapped_window(TITLE))
        self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None))
        self.assertEqual(self.start().wait(45), 0)
        self.assertIsNotNone(self.session.mapped_window(TITLE))
        self.quit(process, item)

    def test_a_rejected_home_address_ends_the_start_before_window_and_tray(self):
        windows = self.session.watch_windows(TITLE)
        process = self.start(env={"TAVIQ_URL": "orenvaltis.com"})
        out, err = process.communicate(timeout=45)
        self.assertNotEqual(process.returncode, 0)
        self.assertEqual((out, err), ("", "TAVIQ_URL is not an address: missing-scheme-non-relative-URL\n"))
        self.assertEqual(windows, set())
        self.assertIsNone(self.session.registered_item(timeout=0), "a tray item")
        self.assertEqual(self.site.log(), [], "the page was asked for")

    def test_cookie_survives_a_restart_of_the_program(self):
        process, item = self.started()
        self.assertEqual(self.site.reports("visits"), ["1"])
        self.quit(process, item)
        process, item = self.started()
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("visits") == ["1", "2"]))
        self.quit(process, item)


class NavigationTest(ProgramTest):
    """Keyboard activation in the real engine; the home page's focus order is: Read, Another origin,
    Read in a new window, window.open, Write, about:blank, A data: page, A page that leaves by script,
    A page that writes by script, then the link inside the frame of another origin."""

    def follow(self, window, number):
        """Activates the home page's link of that number in the focus order, from a fresh page."""
        self.keys(window, *["Tab"] * number, "Return")

    def test_links_and_new_windows(self):
        process, item = self.started()
        window = self.session.mapped_window(TITLE)
        windows = self.session.program_windows(process.pid)
        other, home = self.site.other, self.site.home
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("frame")), "the other origin's frame")
        other_requests = [r["path"] for r in self.site.log() if r["origin"] == "other"]
        # Each step waits for the stand-in browser's next address, so an address that should have
        # opened nothing (mailto:, first) would show up in the list before it.
        steps = [
            ("mailto", ["Tab"] * 5 + ["Return"], None),
            ("another origin", ["shift+Tab"] * 3 + ["Return"], other + "/"),
            ("target _blank, same site", ["Tab", "Return"], home + "/read/"),
            ("window.open", ["Tab", "space"], other + "/?popup"),
        ]
        expected = []
        for name, keys, address in steps:
            with self.subTest(name):
                self.keys(window, *keys)
                if address is not None:
                    expected.append(address)
                    self.assertTrue(wait_until(lambda: len(self.session.opened()) >= len(expected)))
                self.assertEqual(self.session.opened(), expected)
                self.assertEqual(self.session.program_windows(process.pid), windows)
        self.assertEqual([r["path"] for r in self.site.log() if r["origin"] == "other"], other_requests,
                         "the window loaded the other origin")
        self.assertEqual(self.site.reports("read"), [])
        with self.subTest("the browser does not inherit the program's own rendering settings"):
            # Software GL here (LIBGL_ALWAYS_SOFTWARE), so the program draws with cairo itself.
            environment = self.session.opened_environment()
            own = ("GSK_RENDERER", "GDK_DEBUG", "WEBKIT_DISABLE_COMPOSITING_MODE", "WEBKIT_DISABLE_DMABUF_RENDERER",
                   "WEBKIT_WEB_RENDER_DEVICE_FILE")
            self.assertEqual({name: environment.get(name) for name in (*own, "LIBGL_ALWAYS_SOFTWARE")},
                             dict(dict.fromkeys(own), LIBGL_ALWAYS_SOFTWARE="1"))
        with self.subTest("the program's own process starts no GL driver where GL is a software one"):
            with open("/proc/%d/maps" % process.pid) as f:
                self.assertNotIn("_dri.so", f.read())
        with self.subTest("same origin"):
            self.keys(window, *["shift+Tab"] * 3, "Return")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("read")))
            self.assertEqual(self.site.reports("read"), [home + "/read/"])
        self.quit(process, item)

    def test_about_blank_loads_in_the_window(self):
        process, item = self.started()
        window = self.session.mapped_window(TITLE)
        home = self.site.home
        self.follow(window, 6)
        # The room reports leaving only when another page replaces it in the window.
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("left") == [home + "/?taviqapp"]))
        self.session.click_menu(item, "room")
        self.assertTrue(self.site.wait_for(lambda: home + "/" in self.site.reports("load")))
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)

    def test_a_data_address_loads_in_the_window(self):
        # WebKit keeps a page from taking the top frame to a data: address, but not the program's own
        # first load: a data: home address reaches the navigation rule, and the page says it loaded.
        # No "?" in it: the start address would take it for the query and replace what follows.
        page = "data:text/html,<script>new Image().src='%s/__report\\x3fdata=loaded'</script>" % self.site.home
        process = self.start(env={"TAVIQ_URL": page})
        item = self.session.registered_item()
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("data") == ["loaded"]), "the data: page")
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)

    def test_a_script_cannot_take_the_window_to_another_origin(self):
        process, item = self.started()
        window = self.session.mapped_window(TITLE)
        home, other = self.site.home, self.site.other
        self.follow(window, 8)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("away") == [home + "/away/"]))
        self.assertTrue(wait_until(self.session.opened))
        # The window still shows the page that tried to leave: it is the one a page command replaces.
        self.session.click_menu(item, "lees")
        self.assertTrue(self.site.wait_for(lambda: home + "/away/" in self.site.reports("left")))
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("read")))
        self.assertEqual(self.session.opened(), [other + "/?script"])
        self.assertEqual(self.site.reports("shown"), [], "the window showed the other origin")
        self.assertTrue(self.site.reports("frame"), "the other origin's frame")
        self.quit(process, item)

    def test_a_link_in_a_frame_of_another_origin_opens_in_the_frame(self):
        process, item = self.started()
        window = self.session.mapped_window(TITLE)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("frame")))
        self.follow(window, 10)  # the frame's link comes after the page's own nine
        self.assertTrue(self.site.wait_for(lambda: self.site.other + "/frame.html?next" in self.site.reports("frame")))
        self.assertEqual(self.session.opened(), [])
        self.assertEqual(self.site.reports("left"), [])
        self.quit(process, item)

    def test_a_script_sending_the_window_to_mailto_opens_nothing_and_the_page_stays(self):
        process, item = self.started()
        window = self.session.mapped_window(TITLE)
        page = self.site.home + "/away/?mail"
        self.follow(window, 9)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("stayed") == [page]))
        self.assertEqual(self.site.reports("left"), [self.site.home + "/?taviqapp"])
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)


class PageByItselfTest(ProgramTest):
    """What a page does without a user's action: a frame of another origin moving the window, and a
    script moving it to another origin again and again."""

    def test_a_frame_of_another_origin_cannot_move_the_window_by_itself(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/framed/"})
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("mover") == ["stayed"]))
        self.assertEqual(self.site.reports("left"), [])
        self.assertEqual(self.site.reports("shown"), [], "the window showed the other origin")
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)

    def test_a_page_opens_the_browser_by_itself_only_in_a_short_burst(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/burst/"})
        window = self.session.mapped_window(TITLE)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("moves") == ["10"]))
        self.assertTrue(wait_until(self.session.opened), "no move reached the browser")
        # A user's click right after is not limited.
        click = self.site.other + "/?click"
        self.keys(window, "Tab", "Return")
        self.assertTrue(wait_until(lambda: click in self.session.opened()))
        moves = [address for address in self.session.opened() if "?move=" in address]
        self.assertLessEqual(len(moves), 2, moves)
        self.assertEqual(self.session.opened(), moves + [click])
        self.assertEqual(self.site.reports("left"), [])
        self.quit(process, item)


class TrayTest(ProgramTest):
    def test_the_page_has_the_keyboard_when_the_tray_brings_the_window_back(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/typing/"})
        self.session.close_window(self.session.mapped_window(TITLE))
        self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None))
        self.session.activate(item)
        self.assertIsNotNone(self.session.mapped_window(TITLE))
        # To whatever has the keyboard focus: nothing here clicks or activates the window.
        window = self.session.mapped_window(TITLE)
        self.assertTrue(wait_until(lambda: self.session.x("xdotool", "getwindowfocus").strip() == str(window)),
                        "the window did not get the keyboard focus")
        self.session.x("xdotool", "key", "--clearmodifiers", "k")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("key") == ["k"]), self.site.reports("key"))
        self.quit(process, item)

    def test_close_hides_and_activate_reloads_a_stale_page(self):
        process, item = self.started(env={"TAVIQ_STALE_SECS": "0"})
        window = self.session.mapped_window(TITLE)
        self.session.close_window(window)
        self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None))
        self.assertIsNone(process.poll())
        self.session.activate(item)
        self.assertIsNotNone(self.session.mapped_window(TITLE))
        self.assertTrue(self.site.wait_for(lambda: self.site.requests("/?taviqapp") == 2), "no reload")

        self.session.close_window(window)
        self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None))
        for entry_id, path in (("lees", "/read/?from=room"), ("room", "/")):
            with self.subTest(entry_id):
                self.session.click_menu(item, entry_id)
                self.assertTrue(self.site.wait_for(lambda: self.site.requests(path) == 1))
                self.assertIsNotNone(self.session.mapped_window(TITLE))
        # A reload asked for with a page command would have started before the last page's load event.
        self.assertTrue(self.site.wait_for(lambda: self.site.home + "/" in self.site.reports("load")))
        self.assertEqual(self.site.requests("/?taviqapp"), 2, "a page command reloaded as well")
        self.assertEqual(self.site.requests("/read/?from=room"), 1)
        self.quit(process, item)

    def test_start_at_login_follows_the_entry_read_back(self):
        process, item = self.started()
        entry = os.path.join(self.session.env["XDG_CONFIG_DIRS"], "autostart", "TAVIQ.desktop")

        def mark():
            return self.session.menu_entry(item, "boot")[1]["toggle-state"]

        self.assertEqual(self.session.menu_entry(item, "boot")[1]["toggle-type"], "checkmark")
        self.assertEqual(mark(), 0)
        self.session.click_menu(item, "boot")
        self.assertTrue(wait_until(lambda: mark() == 1))
        with open(entry) as f:
            self.assertIn('Exec="%s" --hidden\n' % os.path.realpath(PROGRAM), f.read())
        self.session.click_menu(item, "boot")
        self.assertTrue(wait_until(lambda: mark() == 0))
        self.assertFalse(os.path.exists(entry))
        self.quit(process, item)

    def test_an_entry_that_is_not_a_regular_file_reads_as_not_registered_and_is_replaced(self):
        entry = os.path.join(self.session.env["XDG_CONFIG_DIRS"], "autostart", "TAVIQ.desktop")
        os.makedirs(os.path.dirname(entry), exist_ok=True)
        for name, make in (("named pipe", lambda: os.mkfifo(entry)), ("link to /dev/zero",
                                                                        lambda: os.symlink("/dev/zero", entry))):
            with self.subTest(name):
                make()
                process, item = self.started()
                self.assertIsNotNone(item, "no tray item")
                self.assertEqual(self.session.menu_entry(item, "boot")[1]["toggle-state"], 0)
                self.session.click_menu(item, "boot")
                self.assertTrue(wait_until(lambda: self.session.menu_entry(item, "boot")[1]["toggle-state"] == 1))
                self.assertTrue(stat.S_ISREG(os.lstat(entry).st_mode))
                with open(entry) as f:
                    self.assertIn('Exec="%s" --hidden\n' % os.path.realpath(PROGRAM), f.read())
                self.quit(process, item)
                os.remove(entry)

    def test_restart_leaves_one_new_process_with_the_same_arguments(self):
        process, item = self.started("--hidden", "--extra")
        self.session.click_menu(item, "restart")
        self.assertEqual(process.wait(45), 0)
        new_item = self.session.registered_item()
        self.assertIsNotNone(new_item)
        pid = int(new_item.split("-")[1])
        self.addCleanup(lambda: harness.kill(pid))
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            arguments = f.read().split(b"\0")[1:-1]
        self.assertEqual(arguments, [b"--hidden", b"--extra"])
        self.assertEqual(harness.program_processes(PROGRAM, self.session), [pid])
        self.assertTrue(self.site.wait_for(lambda: self.site.requests("/?taviqapp") == 2))
        self.session.click_menu(new_item, "quit")
        self.assertTrue(wait_until(lambda: harness.program_processes(PROGRAM, self.session) == []))

    def test_restart_with_an_old_copy_slow_to_let_go_leaves_one_copy(self):
        # The old copy takes twelve seconds to go on once it has started the new one.
        marker = os.path.join(self.session.dir, "slow-fork")
        process, item = self.started("--hidden", env={"LD_PRELOAD": os.environ["TAVIQ_SLOW_FORK"],
                                                      "TAVIQ_SLOW_FORK_MARKER": marker})
        open(marker, "w").close()
        self.session.click_menu(item, "restart")
        self.assertTrue(wait_until(lambda: not os.path.exists(marker)), "the old copy started nothing")
        self.assertEqual(process.wait(60), 0)
        new_item = self.session.registered_item(timeout=60)
        self.assertIsNotNone(new_item)
        pid = int(new_item.split("-")[1])
        self.addCleanup(lambda: harness.kill(pid))
        self.assertTrue(self.site.wait_for(lambda: self.site.requests("/?taviqapp") == 2))
        time.sleep(2)
        self.assertEqual(harness.program_processes(PROGRAM, self.session), [pid])
        self.assertEqual(self.session.tray_items(), [new_item])
        self.session.click_menu(new_item, "quit")
        self.assertTrue(wait_until(lambda: harness.program_processes(PROGRAM, self.session) == []))

    def test_a_restart_that_cannot_start_the_program_leaves_the_copy_running(self):
        # A copy of the program whose file stops being executable once it runs: even root may not
        # execute a file without any execute bit, so starting it again fails.
        program = os.path.join(self.session.dir, "taviq")
        shutil.copy2(PROGRAM, program)
        os.symlink(os.path.join(os.path.dirname(PROGRAM), "web-process-extensions"),
                   os.path.join(self.session.dir, "web-process-extensions"))
        process, item = self.started("--hidden", program=program)
        os.chmod(program, 0o644)
        self.session.click_menu(item, "restart")
        # The item answers on the loop that ran the command, so this returns once the command has.
        self.session.menu(item)

        def owner(name):
            return self.session.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "GetNameOwner", GLib.Variant("(s)", (name,)), "(s)")[0]

        self.assertIsNone(process.poll())
        self.assertEqual(owner(harness.APP_ID), owner(item), "the application id and the tray item")
        second = self.start()
        self.assertEqual(second.wait(45), 0)
        window = self.session.mapped_window(TITLE)
        self.assertIsNotNone(window)
        self.assertIn(window, self.session.windows(TITLE, pid=process.pid))
        self.assertEqual(harness.program_processes(program, self.session), [process.pid])
        self.assertIn(item, self.session.tray_items())
        os.chmod(program, 0o755)
        self.quit(process, item)
        self.assertEqual(process.stderr.read(), "")


class NoTrayHostTest(ProgramTest):
    tray_host = False

    def test_close_minimises_when_no_tray_host_could_bring_the_window_back(self):
        process = self.start()
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("load")))
        window = self.session.mapped_window(TITLE)
        self.session.close_window(window)
        self.assertTrue(wait_until(lambda: "_NET_WM_STATE_HIDDEN" in self.session.x("xprop", "-id", str(window),
                                                                                      "_NET_WM_STATE")))
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
