"""TAVIQ end to end on Linux: the window's page told from its frames by the real engine. Frames
follow their links to other origins inside themselves; the page's own moves to another site by script
and to another origin through a redirect go to the stand-in browser before any request leaves for them."""
import time
import unittest
import urllib.parse
import urllib.request

from features_site import FeaturesSite
from harness import Session, wait_until
from taviq_test import ProgramTest, TITLE


class FrameTest(ProgramTest):
    def go(self, step):
        """Lets the fixture page take its next step."""
        urllib.request.urlopen(self.site.home + "/__report?go=" + step).close()

    def test_frames_navigate_freely_and_the_page_leaves_only_for_the_browser(self):
        home, other = self.site.home, self.site.other
        process = self.start(env={"TAVIQ_URL": home + "/frames/"})
        item = self.session.registered_item()
        frames = [other + "/frame.html?from=same", other + "/frame.html?from=quiet"]
        self.assertTrue(self.site.wait_for(lambda: all(f in self.site.reports("frame") for f in frames)),
                        "a frame's link did not open in the frame")
        # Another site, which the engine gives a web process of its own, and a redirect to another origin.
        moves = [other.replace("127.0.0.1", "localhost") + "/?script-move", other + "/?redirected"]
        self.go("move")
        self.assertTrue(wait_until(lambda: self.session.opened() == moves[:1]))
        self.go("redirect")
        self.assertTrue(wait_until(lambda: len(self.session.opened()) >= 2))
        self.go("stay")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("stayed")))
        self.assertEqual(self.session.opened(), moves)
        self.assertEqual(self.site.reports("stayed"), [home + "/frames/?taviqapp"])
        self.assertEqual(self.site.reports("left"), [])
        for path in ("/?script-move", "/?redirected"):
            self.assertEqual(self.site.requests(path, origin="other"), 0, "the program asked the other origin")
        redirect = "/__redirect?to=" + urllib.parse.quote(other + "/?redirected", safe="")
        self.assertEqual(self.site.requests(redirect), 1)
        self.assertIsNotNone(self.session.mapped_window(TITLE))
        self.quit(process, item)


class FeaturesSiteTest(ProgramTest):
    """The program on the features site, whose server records how requests came and were answered."""

    def setUp(self):
        self.session = Session(site=FeaturesSite)
        self.addCleanup(self.session.close)
        self.site = self.session.site

    def click(self, window, x, y):
        self.session.x("xdotool", "windowactivate", "--sync", str(window))
        self.session.x("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")


class CrossSiteTest(FeaturesSiteTest):
    """Moves of the page to the home site go out as the engine made them, whoever asked."""

    def test_a_frame_of_another_site_sends_the_user_home_as_a_cross_site_request(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/crossing/"})
        window = self.session.mapped_window(TITLE)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("crossing-frame")), "the frame did not load")
        # The frame fills the page: its form's button on top, its link below, each 200 pixels high.
        for name, y, method, body in (("the form", 100, "POST", "note=kept"), ("the link", 300, "GET", "")):
            with self.subTest(name):
                count = len(self.site.arrivals)
                self.click(window, 300, y)
                self.assertTrue(self.site.wait_for(lambda: len(self.site.arrivals) > count), "nothing arrived")
                arrived = self.site.arrivals[-1]
                self.assertEqual((arrived["method"], arrived["body"], arrived["site"]), (method, body, "cross-site"))
                self.assertNotIn("strict=1", arrived["cookie"])
        self.assertEqual(len(self.site.arrivals), 2)
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)

    def test_a_replace_while_the_page_loads_goes_out_as_the_page_made_it(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/replacing/"})
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("history")))
        self.assertEqual(self.site.reports("load"), [self.site.home + "/replacing/?replaced"])
        self.assertEqual((self.site.reports("history"), self.site.reports("referrer")),
                         (["1"], [self.site.home + "/replacing/?taviqapp"]))
        self.quit(process, item)


class LeavingTest(FeaturesSiteTest):
    """A move of the page that the program refuses or hands to the browser leaves the page's requests
    in flight to complete."""

    def test_requests_in_flight_complete_when_the_user_follows_a_way_out(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/leaving/"})
        window = self.session.mapped_window(TITLE)
        # The page's blocks from the top, each 150 pixels high: a link and a form to another site, a
        # mail address.
        for round, (name, y) in enumerate((("a link", 75), ("a form", 225), ("a mail address", 375)), start=1):
            with self.subTest(name):
                self.assertTrue(self.site.wait_for(lambda: str(round) in self.site.reports("started")))
                time.sleep(0.5)
                self.click(window, 300, y)
                pair = ["fetch-%d" % round, "xhr-%d" % round]
                self.assertTrue(self.site.wait_for(lambda: len([q for q, _ in self.site.slow if q in pair]) == 2))
                self.assertEqual(sorted(a for q, a in self.site.slow if q in pair), [True, True], "the server's answer")
                self.assertTrue(self.site.wait_for(lambda: set(pair) <= set(self.site.reports("done"))))
        self.assertEqual(self.session.opened(), [self.site.other + "/?link", self.site.other + "/?form"])
        self.assertEqual(self.site.reports("load"), [self.site.home + "/leaving/?taviqapp"])
        self.quit(process, item)


if __name__ == "__main__":
    unittest.main(verbosity=2)
