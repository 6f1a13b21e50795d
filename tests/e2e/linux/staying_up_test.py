"""TAVIQ on Linux when the page cannot be had: a site that is not up yet, and web processes that die
under the page. The real program and web engine, and the sites on 127.0.0.1."""
import os
import signal
import subprocess
import threading
import time
import unittest

from harness import Session, wait_until, web_processes
from server import DemoSite
from servers import unlistened_socket

PROGRAM = os.environ["TAVIQ_PROGRAM"]
TITLE = "Oren Valtis"
STALE_SECONDS = 10


class StayingUpTest(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def start(self, address, **env):
        process = self.session.start(PROGRAM, env=dict({"TAVIQ_URL": address}, **env))
        item = self.session.registered_item()
        self.assertIsNotNone(item)
        return process, item

    def close_window(self):
        self.session.close_window(self.session.mapped_window(TITLE))
        self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None))

    def dark_pixels(self):
        """How many pixels of the window are dark, as text is: WebKit's error page is its message in
        black on white, where a page that never loaded is white all over."""
        window = self.session.mapped_window(TITLE, timeout=0)
        if window is None:
            return 0
        dump = subprocess.run(["xwd", "-silent", "-id", str(window)], env=self.session.env, capture_output=True)
        pixels = subprocess.run(["convert", "xwd:-", "-depth", "8", "gray:-"], input=dump.stdout,
                                capture_output=True).stdout
        return sum(1 for value in pixels if value < 96)


class FailedLoadTest(StayingUpTest):
    def test_a_site_that_is_not_up_shows_webkits_page_until_the_user_brings_the_room_back(self):
        down = unlistened_socket()
        self.addCleanup(down.close)
        home = "http://127.0.0.1:%d" % down.getsockname()[1]
        process, item = self.start(home + "/", TAVIQ_STALE_SECS=str(STALE_SECONDS))
        self.assertTrue(wait_until(lambda: self.dark_pixels() > 200), "WebKit's error page is not shown")

        time.sleep(5)
        site = DemoSite(home_socket=down)
        self.addCleanup(site.close)
        time.sleep(15)
        self.assertEqual(site.log(), [], "the program loaded the page by itself")

        with self.subTest("a tray click before the threshold loads nothing"):
            self.close_window()
            self.session.activate(item)
            self.assertIsNotNone(self.session.mapped_window(TITLE))
            time.sleep(3)
            self.assertEqual(site.log(), [])

        with self.subTest("a tray click after the threshold reloads the page"):
            self.close_window()
            time.sleep(STALE_SECONDS + 1)
            self.session.activate(item)
            self.assertTrue(site.wait_for(lambda: site.reports("load") == [home + "/?taviqapp"]),
                            "the page was not reloaded")
            self.assertEqual(site.requests("/?taviqapp"), 1)

        with self.subTest("a page command loads its page"):
            self.session.click_menu(item, "room")
            self.assertTrue(site.wait_for(lambda: site.reports("load")[1:] == [home + "/"]), site.reports("load"))
        self.assertIsNone(process.poll())


class CrashTest(StayingUpTest):
    def test_a_killed_web_process_is_replaced_and_the_page_shown_again(self):
        site = self.session.site
        process, _ = self.start(site.home + "/")
        self.assertTrue(site.wait_for(lambda: site.reports("load")), "the page did not load")
        victim = wait_until(lambda: web_processes(process.pid))
        self.assertTrue(victim, "no web process")
        os.kill(victim[0], signal.SIGKILL)
        self.assertTrue(site.wait_for(lambda: len(site.reports("load")) == 2, timeout=15),
                        "the page was not loaded again")
        self.assertNotIn(victim[0], web_processes(process.pid))

    def test_a_page_whose_process_dies_on_every_load_is_recovered_five_times(self):
        site = self.session.site
        process, item = self.start(site.home + "/")
        self.assertTrue(site.wait_for(lambda: site.reports("load")), "the page did not load")
        # The page's every load ends its web process: killed once the page has told its load (WebKit
        # ends the program when a web process dies before it has told the program its process id).
        stop = threading.Event()
        self.addCleanup(stop.set)

        def kill_on_every_load():
            killed = 0
            while not stop.is_set():
                if len(site.reports("load")) > killed:
                    killed = len(site.reports("load"))
                    for pid in web_processes(process.pid):
                        os.kill(pid, signal.SIGKILL)
                time.sleep(0.05)

        threading.Thread(target=kill_on_every_load, daemon=True).start()
        # The first load and five recoveries; then the page is left alone.
        self.assertTrue(site.wait_for(lambda: len(site.reports("load")) >= 6, timeout=90), site.reports("load"))
        time.sleep(15)
        self.assertEqual(len(site.reports("load")), 6)
        self.assertIsNone(process.poll())

        # A page command gives the budget back: its page loads, and is recovered five times again.
        self.session.click_menu(item, "room")
        self.assertTrue(site.wait_for(lambda: len(site.reports("load")) >= 12, timeout=90), site.reports("load"))
        self.assertEqual(site.reports("load")[6], site.home + "/")
        time.sleep(10)
        self.assertEqual(len(site.reports("load")), 12)
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main()
