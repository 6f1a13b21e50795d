"""A hidden window's page on Linux: told it is hidden, and once it is stale by the threshold, its web
process ends until the window comes back, unless the page is doing something for the user. The real
program and web engine, and the sites on 127.0.0.1."""
import os
import time
import unittest

from features_site import FeaturesSite
from harness import Session, wait_until, web_processes

PROGRAM = os.environ["TAVIQ_PROGRAM"]
TITLE = "Oren Valtis"
STALE_SECS = 3


class SleepTest(unittest.TestCase):
    def start(self, address, site=None, stale_secs=STALE_SECS):
        self.session = Session(site=site) if site else Session()
        self.addCleanup(self.session.close)
        self.site = self.session.site
        process = self.session.start(PROGRAM, env={"TAVIQ_URL": address(self.site),
                                                   "TAVIQ_STALE_SECS": str(stale_secs)})
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("load")), "the page did not load")
        self.item = self.session.registered_item()
        self.assertIsNotNone(self.item)
        return process

    def close(self):
        self.session.close_window(self.session.mapped_window(TITLE))
        self.assertTrue(wait_until(lambda: self.session.mapped_window(TITLE, timeout=0) is None),
                        "the window did not hide")

    def test_a_stale_hidden_page_sleeps_and_is_back_with_its_visit_counted(self):
        process = self.start(lambda site: site.home + "/")
        awake = web_processes(process.pid)
        self.assertTrue(awake, "no web process")
        self.close()
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("visibility") == ["hidden"]),
                        self.site.reports("visibility"))
        # Before the threshold the page stays as it was.
        time.sleep(STALE_SECS - 1.5)
        self.assertEqual(web_processes(process.pid), awake)
        self.assertTrue(wait_until(lambda: not web_processes(process.pid), timeout=10), "the page did not sleep")
        # Its web process ended on the program's own request: nothing recovers the page.
        time.sleep(2)
        self.assertEqual(web_processes(process.pid), [])
        self.assertEqual(len(self.site.reports("load")), 1)
        self.assertIsNone(process.poll())

        self.session.activate(self.item)
        self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("load")) == 2), "the page did not come back")
        self.assertEqual(self.site.reports("visits"), ["1", "2"])
        self.assertTrue(self.session.mapped_window(TITLE), "the window was not shown")
        self.assertTrue(web_processes(process.pid), "no web process after the return")

    def test_a_page_command_brings_a_sleeping_page_back(self):
        process = self.start(lambda site: site.home + "/")
        self.close()
        self.assertTrue(wait_until(lambda: not web_processes(process.pid), timeout=10), "the page did not sleep")
        self.session.click_menu(self.item, "lees")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("read")), "the Read page was not shown")
        time.sleep(1)  # time for another load that should not come
        self.assertEqual(self.site.requests("/read/?from=room"), 1)
        self.assertEqual(len(self.site.reports("load")), 1, "the room was loaded again")
        self.assertTrue(self.session.mapped_window(TITLE), "the window was not shown")
        self.assertTrue(wait_until(lambda: web_processes(process.pid)), "no web process for the Read page")

    def test_a_page_playing_sound_stays_awake(self):
        process = self.start(lambda site: site.home + "/sound/", site=FeaturesSite)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("playing")), "the sound did not play")
        awake = web_processes(process.pid)
        self.close()
        time.sleep(STALE_SECS + 3)
        self.assertEqual(web_processes(process.pid), awake, "a page playing sound slept")


if __name__ == "__main__":
    unittest.main()
