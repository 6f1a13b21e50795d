"""What a user expects inside a web page, end to end on the real engine: downloads, permission
prompts, notifications, the usual keys and the context menu."""
import os
import re
import subprocess
import time
import unittest

from features_site import FeaturesSite
from harness import Session, wait_until
from taviq_test import ProgramTest, TITLE


class WebFeatureTest(ProgramTest):
    """The program on the features site, with a stand-in notification server on the bus."""

    accessibility = False  # whether the test reads the program's widgets as a screen reader would

    def setUp(self):
        self.session = Session(site=FeaturesSite, accessibility=self.accessibility)
        self.addCleanup(self.session.close)
        self.site = self.session.site
        self.session.start_notification_server()

    def open_page(self, path, env=None):
        """The program started on a page of the site, its page loaded; its process, tray item and window."""
        process, item = self.started(env=dict({"TAVIQ_URL": self.site.home + path}, **(env or {})))
        window = self.session.mapped_window(TITLE)
        self.assertIsNotNone(window)
        return process, item, window

    def use_downloads_folder(self):
        """The user's Downloads folder, as the desktop names it: a folder of the session's own."""
        with open(os.path.join(self.session.env["XDG_CONFIG_HOME"], "user-dirs.dirs"), "w") as f:
            f.write('XDG_DOWNLOAD_DIR="$HOME/Fetched"\n')
        return os.path.join(self.session.env["HOME"], "Fetched")

    def summaries(self):
        return [n["summary"] for n in self.session.notifications()]

    def menu(self, exclude):
        """The menu the program shows, a window of its own without a frame: (id, x, y, width, height)."""
        for line in self.session.x("xwininfo", "-root", "-children").splitlines():
            found = re.match(r'\s*(0x[0-9a-f]+) "taviq": .*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s', line)
            if found:
                window, width, height, x, y = (int(v, 0) for v in found.groups())
                if window not in exclude and width > 1:
                    return window, x, y, width, height
        return None

    def open_menu(self, window, exclude, x, y):
        """Right-clicks the page there; the menu's window, position and size."""
        self.session.x("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "3")
        menu = wait_until(lambda: self.menu(exclude))
        self.assertIsNotNone(menu, "no context menu")
        return menu

    def choose(self, menu, row, rows):
        """Clicks the menu's entry of that number (from 1) of so many."""
        _, x, y, width, height = menu
        padding = 7
        self.session.x("xdotool", "mousemove", str(x + width // 2),
                       str(y + padding + (height - 2 * padding) * (2 * row - 1) // (2 * rows)), "click", "1")

    def screenshot(self, name, window):
        """A picture of a window, left in the test's build folder to be looked at. (Without a compositor,
        Xvfb's root window does not show a second window of GTK 4, whose visual has alpha.)"""
        path = os.path.join(os.getcwd(), name)
        shot = subprocess.run(["xwd", "-silent", "-frame", "-id", str(window)], env=self.session.env,
                              capture_output=True, check=True)
        subprocess.run(["convert", "xwd:-", path], input=shot.stdout, check=True)
        return path


class DownloadTest(WebFeatureTest):
    accessibility = True

    def setUp(self):
        super().setUp()
        self.folder = self.use_downloads_folder()
        # The system's handler for text files records what it is asked to open.
        applications = os.path.join(self.session.env["XDG_DATA_HOME"], "applications")
        with open(os.path.join(applications, "standin-viewer.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Stand-in viewer\nExec=%s %%u\nMimeType=text/plain;\n"
                    % os.path.join(os.path.dirname(os.path.abspath(__file__)), "standin_browser.sh"))
        with open(os.path.join(self.session.env["XDG_CONFIG_HOME"], "mimeapps.list"), "a") as f:
            f.write("text/plain=standin-viewer.desktop\n")

    def saved(self):
        return sorted(os.listdir(self.folder)) if os.path.isdir(self.folder) else []

    def test_downloads_arrive_whole_under_new_names_and_a_cut_one_leaves_nothing(self):
        process, item, window = self.open_page("/downloads/")
        page = self.site.home + "/downloads/?taviqapp"
        steps = [
            ("attachment", ["Return"], "report.txt", "/files/report.txt"),
            ("the same name again", ["Return"], "report (1).txt", "/files/report.txt"),
            ("a type no web view shows", ["Tab", "Return"], "sample.taviq-test", "/files/sample.taviq-test"),
        ]
        for name, keys, file_name, source in steps:
            with self.subTest(name):
                self.keys(window, *keys)
                path = os.path.join(self.folder, file_name)
                self.assertTrue(wait_until(lambda: os.path.exists(path)), self.saved())
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), FeaturesSite.file(source))
        with self.subTest("cut off by the server"):
            self.keys(window, "Tab", "Return")
            self.assertTrue(wait_until(lambda: "Download failed" in self.summaries()), self.summaries())
            self.assertEqual(self.saved(), ["report (1).txt", "report.txt", "sample.taviq-test"])
        with self.subTest("a partial file while it runs"):
            self.keys(window, "Tab", "Return")
            path = os.path.join(self.folder, "slow.bin")
            self.assertTrue(wait_until(lambda: os.path.exists(path + ".part"), step=0.1), self.saved())
            self.assertFalse(os.path.exists(path))
            self.screenshot("download-progress.png", window)  # the running download's row
            widgets = self.session.accessible_widgets()
            self.assertIn(("button", "Cancel downloading slow.bin"), widgets)
            self.assertTrue(any(role == "progress bar" and re.fullmatch(r"Downloading slow\.bin, \d{1,3} %", name)
                                for role, name in widgets), widgets)
            self.assertTrue(wait_until(lambda: os.path.exists(path)), self.saved())
            with open(path, "rb") as f:
                self.assertEqual(f.read(), FeaturesSite.file("/files/slow.bin"))
            self.assertFalse(os.path.exists(path + ".part"))
        # The notification follows the file over the session bus: on a busy machine it comes later.
        wait_until(lambda: len(self.session.notifications()) >= 5)
        with self.subTest("in chunks, cut off inside one"):
            count = len(self.summaries())
            self.keys(window, "Tab", "Return")
            self.assertTrue(wait_until(lambda: len(self.summaries()) > count), self.summaries())
            self.assertEqual(self.saved(), ["report (1).txt", "report.txt", "sample.taviq-test", "slow.bin"])
        notified = self.session.notifications()
        self.assertEqual([(n["summary"], n["body"]) for n in notified],
                         [("Download finished", "report.txt"), ("Download finished", "report (1).txt"),
                          ("Download finished", "sample.taviq-test"), ("Download failed", "cut.bin"),
                          ("Download finished", "slow.bin"), ("Download failed", "chunks-torn.bin")])
        self.assertEqual(self.site.reports("left"), [], "a download replaced the page")
        self.assertEqual(self.site.reports("load"), [page])
        with self.subTest("clicking the notification opens the file"):
            self.session.click_notification(notified[0]["id"])
            self.assertTrue(wait_until(self.session.opened))
            self.assertEqual([address.rsplit("/", 1)[-1] for address in self.session.opened()], ["report.txt"])
        self.quit(process, item)


    def test_downloads_the_user_did_not_ask_for(self):
        # A umask that leaves files writable for the user's group, as desktops with a group per user
        # set it: a saved file is still no more than readable for others.
        self.addCleanup(os.umask, os.umask(0o002))
        process, item, window = self.open_page("/unasked/")
        first = os.path.join(self.folder, "report.txt")
        self.assertTrue(wait_until(lambda: os.path.exists(first)), self.saved())
        with self.subTest("the second asks, and Deny is the answer at hand"):
            prompt = self.session.mapped_window("Downloads")
            self.assertIsNotNone(prompt, "no prompt")
            time.sleep(1.5)  # only for the picture: the prompt is drawn a moment after it is mapped
            self.screenshot("downloads-prompt.png", prompt)
            self.keys(prompt, "Return")
            self.assertTrue(wait_until(lambda: self.session.mapped_window("Downloads", timeout=0) is None))
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("frame-download")))
        time.sleep(2)  # what the denied and the frame's downloads would have written
        self.assertEqual(self.saved(), ["report.txt"])
        with self.subTest("the user's own still saves at once"):
            self.keys(window, "Return")
            chosen = os.path.join(self.folder, "sample.taviq-test")
            self.assertTrue(wait_until(lambda: os.path.exists(chosen)), self.saved())
            self.assertIsNone(self.session.mapped_window("Downloads", timeout=1))
        self.assertEqual([oct(os.stat(os.path.join(self.folder, n)).st_mode & 0o777) for n in self.saved()],
                         [oct(0o644)] * 2)
        self.assertEqual(self.summaries(), ["Download finished"] * 2)
        self.quit(process, item)


    def test_one_click_saves_one_file_and_asks_about_the_rest(self):
        # A frame of another origin fills the page; its click starts three hundred hidden downloads.
        process, item, window = self.open_page("/flood/")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("flood")), "the frame did not load")
        self.session.x("xdotool", "windowactivate", "--sync", str(window))
        self.session.x("xdotool", "mousemove", "--window", str(window), "300", "200", "click", "1")
        self.assertTrue(wait_until(lambda: os.path.exists(os.path.join(self.folder, "report.txt"))), self.saved())
        prompt = self.session.mapped_window("Downloads")
        self.assertIsNotNone(prompt, "no prompt")
        self.keys(prompt, "Return")  # Deny
        self.assertTrue(wait_until(lambda: self.session.mapped_window("Downloads", timeout=0) is None))
        time.sleep(3)  # what the denied downloads would have written
        self.assertEqual(self.saved(), ["report.txt"])
        self.assertEqual(self.summaries(), ["Download finished"])
        self.quit(process, item)


class PermissionTest(WebFeatureTest):
    PROMPT = "Permission"
    accessibility = True

    def setUp(self):
        super().setUp()
        self.prompts = self.session.watch_windows(self.PROMPT)  # every prompt window that appears

    def answer(self, choice):
        """Answers the prompt that the page's request brought up, after a picture of it."""
        prompt = self.session.mapped_window(self.PROMPT)
        self.assertIsNotNone(prompt, "no prompt")
        time.sleep(1.5)  # only for the picture: the prompt is drawn a moment after it is mapped
        self.screenshot("prompt-%d.png" % len(self.prompts), prompt)
        # Read by their labels; the mnemonic (Alt and the underlined letter) answers below.
        buttons = [name for role, name in self.session.accessible_widgets() if role == "button"]
        self.assertEqual([name for name in buttons if name in ("Deny", "Allow") or "_" in name], ["Deny", "Allow"])
        self.keys(prompt, {"Allow": "alt+a", "Deny": "alt+d"}[choice])
        self.assertTrue(wait_until(lambda: self.session.mapped_window(self.PROMPT, timeout=0) is None))

    def test_the_user_answers_for_the_home_origin_and_frames_of_others_are_denied(self):
        process, item, window = self.open_page("/permissions/")
        with self.subTest("a frame of another origin"):
            self.assertTrue(self.site.wait_for(
                lambda: self.site.reports("frame-location") and self.site.reports("frame-notify")))
            self.assertEqual((self.site.reports("frame-location"), self.site.reports("frame-notify")),
                             (["denied"], ["denied"]))
            self.assertIsNone(self.session.mapped_window(self.PROMPT, timeout=1))
        self.assertEqual(self.site.reports("notification-permission"), ["default"])
        self.assertEqual(self.site.reports("location-state"), ["prompt"])
        with self.subTest("location denied, and remembered"):
            self.keys(window, "Return")
            self.answer("Deny")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("location") == ["denied"]))
            self.keys(window, "Return")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("location") == ["denied", "denied"]))
        with self.subTest("notifications allowed"):
            self.keys(window, "Tab", "Return")
            self.answer("Allow")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("notify") == ["granted"]))
            self.assertTrue(wait_until(lambda: "A note from the room" in self.summaries()), self.summaries())
        with self.subTest("a click on the page's notification brings the window back"):
            self.session.close_window(window)
            self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None))
            note = next(n for n in self.session.notifications() if n["summary"] == "A note from the room")
            self.session.click_notification(note["id"])
            self.assertIsNotNone(self.session.mapped_window(TITLE))
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("clicked") == ["A note from the room"]))
        self.assertEqual(len(self.prompts), 2, "one prompt for each origin and permission, none for a remembered one")
        self.quit(process, item)
        with self.subTest("notifications still allowed after a restart"):
            process = self.start(env={"TAVIQ_URL": self.site.home + "/permissions/"})
            self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("notification-permission")) == 2))
            item = self.session.registered_item()
            self.assertEqual(self.site.reports("notification-permission"), ["default", "granted"])
            self.assertEqual(self.site.reports("location-state"), ["prompt", "prompt"])
            self.quit(process, item)

    def test_a_stored_answer_counts_for_the_home_origin_only(self):
        folder = os.path.join(self.session.env["XDG_DATA_HOME"], "com.orenvaltis.taviq")
        os.makedirs(folder, exist_ok=True)
        stored = os.path.join(folder, "notification-permissions.ini")
        with open(stored, "w") as f:
            f.write("[notifications]\nallowed=%s;\n" % self.site.other)
        process, item, window = self.open_page("/stored/")
        self.assertTrue(self.site.wait_for(
            lambda: self.site.reports("frame-permission") and self.site.reports("notification-permission")))
        self.assertEqual((self.site.reports("frame-permission"), self.site.reports("notification-permission")),
                         (["default"], ["default"]))
        with self.subTest("the home origin's answer is the only one written"):
            self.keys(window, "Return")
            self.answer("Allow")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("notify") == ["granted"]))
            with open(stored) as f:
                self.assertEqual(f.read().split(), ["[notifications]", "allowed=%s;" % self.site.home, "denied="])
        self.assertNotIn("A note from another site", self.summaries())
        self.quit(process, item)


class KeysTest(WebFeatureTest):
    PAGE = "/keys/"
    accessibility = True

    def first(self):
        return self.site.home + self.PAGE + "?taviqapp"

    def test_tab_never_leaves_the_window(self):
        process, item, window = self.open_page(self.PAGE)
        # The page focuses its first link itself; past its last one (or before its first) the
        # keyboard goes to the page as a whole, and from there on to the first (or last) link.
        for name, keys, target in (("Tab past the last link", ["Tab", "Tab", "Tab"], "?second"),
                                   ("Shift+Tab before the first link", ["shift+Tab", "shift+Tab"], "?last")):
            with self.subTest(name):
                shown = len(self.site.reports("shown"))
                self.keys(window, *keys, "Return")
                self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("shown")) > shown))
                self.assertEqual(self.site.reports("shown")[-1], self.site.home + self.PAGE + target)
                self.assertEqual(self.site.requests(self.PAGE + target), 1)
        self.quit(process, item)

    def test_reload_keys(self):
        process, item, window = self.open_page(self.PAGE)
        path = self.PAGE + "?taviqapp"
        for number, key in enumerate(["F5", "ctrl+r", "ctrl+shift+r"], start=2):
            with self.subTest(key):
                self.keys(window, key)
                self.assertTrue(self.site.wait_for(lambda: self.site.requests(path) == number))
        pages = [cache for requested, cache in self.site.cache_headers if requested == path]
        self.assertNotIn("no-cache", pages[1] + pages[2], "a plain reload bypassed the cache")
        self.assertIn("no-cache", pages[3], "Ctrl+Shift+R used the cache")
        self.quit(process, item)

    def test_history_keys_and_mouse_buttons(self):
        process, item, window = self.open_page(self.PAGE)
        second = self.site.home + self.PAGE + "?second"
        self.keys(window, "Return")
        expected = [self.first(), second]
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("shown") == expected))
        self.assertEqual(self.site.reports("history"), ["1", "2"])
        self.session.x("xdotool", "mousemove", "--window", str(window), "300", "400")
        steps = [("alt+Left", ["key", "--clearmodifiers", "alt+Left"], self.first()),
                 ("alt+Right", ["key", "--clearmodifiers", "alt+Right"], second),
                 ("the back button", ["click", "8"], self.first()),
                 ("the forward button", ["click", "9"], second)]
        for name, action, page in steps:
            with self.subTest(name):
                self.session.x("xdotool", "windowactivate", "--sync", str(window))
                self.session.x("xdotool", *action)
                expected.append(page)
                self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("shown")) >= len(expected)))
                self.assertEqual(self.site.reports("shown"), expected)
        self.assertEqual(set(self.site.reports("history")), {"1", "2"})
        self.quit(process, item)

    def widths(self):
        return [int(w) for w in self.site.reports("width")]

    def test_zoom_keys_and_wheel_and_the_zoom_survives_a_restart(self):
        process, item, window = self.open_page(self.PAGE)
        natural = self.widths()[0]
        steps = [("ctrl+plus", 1.1), ("ctrl+minus", 1.0), ("ctrl+minus", 0.9), ("ctrl+0", 1.0),
                 ("ctrl+KP_Add", 1.1), ("ctrl+equal", 1.25)]
        for key, level in steps:
            with self.subTest(key):
                count = len(self.widths())
                self.keys(window, key)
                self.assertTrue(self.site.wait_for(lambda: len(self.widths()) > count))
                self.assertAlmostEqual(natural / self.widths()[-1], level, delta=0.01)
        with self.subTest("ctrl and the wheel"):
            count = len(self.widths())
            self.session.x("xdotool", "mousemove", "--window", str(window), "300", "400")
            self.session.x("xdotool", "keydown", "ctrl", "click", "5", "keyup", "ctrl")
            self.assertTrue(self.site.wait_for(lambda: len(self.widths()) > count))
            self.assertAlmostEqual(natural / self.widths()[-1], 1.1, delta=0.01)
        self.quit(process, item)
        with self.subTest("after a restart"):
            count = len(self.site.reports("load"))
            process = self.start(env={"TAVIQ_URL": self.site.home + self.PAGE})
            self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("load")) > count))
            item = self.session.registered_item()
            self.assertAlmostEqual(natural / self.widths()[-1], 1.1, delta=0.01)
            self.quit(process, item)

    def test_find_bar_and_print_dialog(self):
        process, item, window = self.open_page(self.PAGE)
        with self.subTest("find"):
            self.keys(window, "ctrl+f")
            self.session.x("xdotool", "type", "--delay", "50", "lantern")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("in")), "nothing was found")
            self.assertEqual(self.site.reports("selected")[-1].lower(), "lantern")
            self.assertEqual(self.site.reports("in")[-1], "one")
            self.assertTrue(wait_until(lambda: ("label", "3 matches") in self.session.accessible_widgets()),
                            self.session.accessible_widgets())
            widgets = self.session.accessible_widgets()
            for widget in [("search box", "Find in page"), ("button", "Previous match"), ("button", "Next match"),
                           ("button", "Close the find bar"), ("widget", TITLE)]:
                self.assertIn(widget, widgets)
            self.assertEqual([name for role, name in widgets if name.startswith("Gtk")], [], "a widget without a name")
            self.screenshot("find-bar.png", window)
            for key, paragraph in (("Return", "two"), ("Return", "three"), ("Return", "one"), ("shift+ctrl+g", "three")):
                self.keys(window, key)
                self.assertTrue(self.site.wait_for(lambda: self.site.reports("in")[-1] == paragraph), key)
        with self.subTest("Tab goes round the find bar and the page"):
            # From the entry through the bar's buttons into the page, and from the page's last link
            # back into the bar: the page's focus moves, and moves again after another round.
            for round in (1, 2):
                focused = len(self.site.reports("focused"))
                for _ in range(8):
                    self.keys(window, "Tab")
                    if len(self.site.reports("focused")) > focused:
                        break
                self.assertGreater(len(self.site.reports("focused")), focused, "round %d" % round)
        with self.subTest("Esc"):
            # Esc in the bar closes it and gives the page the keyboard back: Tab moves the page's focus.
            focused = len(self.site.reports("focused"))
            self.keys(window, "ctrl+f", "Escape", "Tab")
            self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("focused")) > focused))
        with self.subTest("print"):
            self.keys(window, "ctrl+p")
            dialog = self.session.mapped_window("Print")
            self.assertIsNotNone(dialog, "no print dialog")
            self.keys(dialog, "Escape")
            self.assertTrue(wait_until(lambda: self.session.mapped_window("Print", timeout=0) is None))
        self.quit(process, item)


class ContextMenuTest(WebFeatureTest):
    def test_new_window_entries_go_to_the_browser_once_and_download_stays(self):
        folder = self.use_downloads_folder()
        process, item, window = self.open_page("/menu/")
        windows = self.session.windows(TITLE, pid=process.pid)
        # WebKit's entries for a link, with no inspector: Open Link, Open Link in New Window, Download
        # Linked File, Copy Link Location.
        with self.subTest("Open Link in New Window"):
            menu = self.open_menu(window, set(windows), 60, 45)
            time.sleep(1)  # only for the picture: the menu is drawn a moment after it is mapped
            self.screenshot("context-menu.png", menu[0])
            self.choose(menu, 2, 4)
            self.assertTrue(wait_until(self.session.opened))
            self.assertEqual(self.session.windows(TITLE, pid=process.pid), windows)
        with self.subTest("Download Linked File"):
            self.choose(self.open_menu(window, set(windows), 60, 245), 3, 4)
            path = os.path.join(folder, "report.txt")
            self.assertTrue(wait_until(lambda: os.path.exists(path)))
            with open(path, "rb") as f:
                self.assertEqual(f.read(), FeaturesSite.file("/files/report.txt"))
        self.quit(process, item)
        self.assertEqual(self.session.opened(), [self.site.other + "/?from-menu"])
        self.assertEqual(self.site.requests("/?from-menu", origin="other"), 0)


class SpellingTest(WebFeatureTest):
    def misspell(self, language):
        """The program on a page with a text field, for a user of that language; a misspelled word
        typed into the field and right-clicked: the program's process and tray item, and the menu."""
        loads = len(self.site.reports("load"))
        process = self.start(env={"TAVIQ_URL": self.site.home + "/spelling/", "LANGUAGE": language})
        self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("load")) > loads))
        item = self.session.registered_item()
        window = self.session.mapped_window(TITLE)
        windows = set(self.session.windows(TITLE, pid=process.pid))
        self.keys(window, "w", "r", "o", "l", "d", "space")
        self.assertTrue(self.site.wait_for(lambda: "Helo wrold " in self.site.reports("value")))
        # "Helo " takes about 95 pixels at this size: the click lands on the second word.
        return process, item, self.open_menu(window, windows, 170, 50)

    def test_a_misspelled_word_offers_suggestions_where_the_locale_has_a_dictionary(self):
        # Debian's en_US dictionary is installed; there is none for French.
        with self.subTest("no dictionary: the page works as before, without suggestions"):
            process, item, menu = self.misspell("fr_FR")
            without = menu[4]
            self.keys(menu[0], "Escape")
            self.quit(process, item)
        with self.subTest("the locale's dictionary"):
            process, item, menu = self.misspell("en_US")
            time.sleep(1)  # only for the picture: the menu is drawn a moment after it is mapped
            self.screenshot("spelling-menu.png", menu[0])
            self.assertGreater(menu[4], without, "no suggestions above the menu's own entries")
            _, x, y, width, _ = menu
            self.session.x("xdotool", "mousemove", str(x + width // 2), str(y + 22), "click", "1")  # the first entry
            self.assertTrue(self.site.wait_for(lambda: "Helo world " in self.site.reports("value")),
                            self.site.reports("value"))
            self.quit(process, item)


class AppearanceTest(WebFeatureTest):
    def test_the_page_follows_the_desktops_dark_preference_without_a_restart(self):
        self.session.start_settings_portal(1)  # prefer dark
        process, item, window = self.open_page("/appearance/")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("dark")[-1:] == ["true"]),
                        self.site.reports("dark"))
        time.sleep(1)  # only for the picture
        self.screenshot("dark-window.png", window)
        self.session.change_color_scheme(0)  # back to the desktop's default
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("dark")[-1:] == ["false"]),
                        self.site.reports("dark"))
        self.assertEqual(len(self.site.reports("load")), 1, "the page was loaded again")
        self.quit(process, item)

    def test_without_a_portal_nothing_changes(self):
        process, item, window = self.open_page("/appearance/")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("dark")))
        self.assertEqual(self.site.reports("dark"), ["false"])
        self.quit(process, item)


class MediaTest(WebFeatureTest):
    def test_a_page_plays_sound_by_itself(self):
        process, item, window = self.open_page("/autoplay/")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("playing") or self.site.reports("refused")))
        self.assertEqual((self.site.reports("playing"), self.site.reports("refused")), (["sound"], []))
        self.quit(process, item)


class DialogsTest(WebFeatureTest):
    """WebKit's own script dialogs, file chooser and full screen, under GTK 4."""

    def waits_for_the_user(self, name):
        """The page's script is held by a dialog: nothing is reported while it is open."""
        time.sleep(1)
        self.assertEqual(self.site.reports(name), [], "%s did not wait for the user" % name)

    def test_script_dialogs_file_chooser_and_full_screen(self):
        process, item, window = self.open_page("/dialogs/")
        with self.subTest("alert"):
            self.keys(window, "Return")
            self.waits_for_the_user("alerted")
            self.keys(window, "Return")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("alerted") == ["done"]))
        with self.subTest("confirm"):
            self.keys(window, "Tab", "Return")
            self.waits_for_the_user("confirmed")
            self.keys(window, "Return")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("confirmed")))
            self.assertEqual(self.site.reports("confirmed"), ["true"])
        with self.subTest("Tab stays in the dialog"):
            # Round its two buttons and back to the other one: the keyboard never leaves the dialog.
            self.keys(window, "Return")
            time.sleep(1)
            self.assertEqual(self.site.reports("confirmed"), ["true"], "confirm did not wait for the user")
            self.keys(window, "Tab", "Tab", "Return")
            self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("confirmed")) == 2))
            self.assertEqual(self.site.reports("confirmed"), ["true", "false"])
        with self.subTest("prompt"):
            self.keys(window, "Tab", "Return")
            self.waits_for_the_user("prompted")
            self.keys(window, "ctrl+a")
            self.session.x("xdotool", "type", "--delay", "50", "Valtis")
            self.keys(window, "Return")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("prompted")))
            self.assertEqual(self.site.reports("prompted"), ["Valtis"])
        with self.subTest("file chooser"):
            chosen = os.path.join(self.session.dir, "home", "upload.txt")
            with open(chosen, "w") as f:
                f.write("twelve bytes")
            self.keys(window, "Tab", "space")
            chooser = self.session.mapped_window("Select File")
            self.assertIsNotNone(chooser, "no file chooser")
            self.keys(chooser, "ctrl+l")
            self.session.x("xdotool", "type", "--delay", "30", chosen)
            self.keys(chooser, "Return")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("chosen")))
            self.assertEqual(self.site.reports("chosen"), ["upload.txt:12"])
        with self.subTest("full screen"):
            self.keys(window, "Tab", "Return")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("fullscreen")))
            self.assertEqual(self.site.reports("fullscreen"), ["entered"])
            self.assertTrue(wait_until(lambda: "_NET_WM_STATE_FULLSCREEN" in self.session.x(
                "xprop", "-id", str(window), "_NET_WM_STATE")))
            self.keys(window, "Escape")
            self.assertTrue(self.site.wait_for(lambda: self.site.reports("fullscreen-element") == ["set", "none"]))
        self.quit(process, item)


if __name__ == "__main__":
    unittest.main(verbosity=2)
