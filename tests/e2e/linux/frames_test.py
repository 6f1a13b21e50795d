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


def let_go(site, step):
    """Lets a fixture page take its next step."""
    urllib.request.urlopen(site.home + "/__report?go=" + step).close()


class FrameTest(ProgramTest):
    def go(self, step):
        let_go(self.site, step)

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

    def click(self, window, x, y, button=1, key=None):
        """A click of `button`, with `key` (ctrl, shift) held down if one is named."""
        self.session.x("xdotool", "windowactivate", "--sync", str(window))
        self.session.x("xdotool", "mousemove", "--window", str(window), str(x), str(y))
        held = ["keydown", key] if key else []
        released = ["keyup", key] if key else []
        self.session.x("xdotool", *held, "click", str(button), *released)

    def go(self, step):
        let_go(self.site, step)

    def started_with_frame(self, path, frame):
        """The program started on a home page of `path` whose frame of another site reports `frame` once
        loaded, with its window."""
        process, item = self.started(env={"TAVIQ_URL": self.site.home + path})
        window = self.session.mapped_window(TITLE)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports(frame)), "the frame did not load")
        return process, item, window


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


class FrameMoveTest(FeaturesSiteTest):
    """A frame of another site never moves the room by itself, whichever way its move comes."""

    def test_a_frame_of_another_site_cannot_move_the_room_by_itself_even_through_a_redirect(self):
        process, item, window = self.started_with_frame("/crossing/#moving.html", "moving-frame")
        elsewhere = "/moving/elsewhere.html?"
        # The redirects answer where the move was asked for; a straight move and the link's come to
        # their page, whose response the program refuses.
        for step, asked in (("redirect", "/__redirect?to=" + urllib.parse.quote(elsewhere + "redirect", safe="")),
                            ("direct", elsewhere + "direct"),
                            ("clicked", "/__redirect?to=" + urllib.parse.quote(elsewhere + "clicked", safe="")),
                            ("quiet", elsewhere + "quiet")):
            with self.subTest(step):
                if step == "clicked":
                    self.click(window, 300, 300)
                self.go(step)
                self.assertTrue(self.site.wait_for(lambda: self.site.requests(asked) == 1), "the move was not made")
                time.sleep(2)
                self.assertEqual(self.site.reports("elsewhere"), [], "the room moved")
        for step in ("redirect", "clicked"):
            self.assertEqual(self.site.requests(elsewhere + step), 0, "a refused redirect was followed")
        self.assertEqual(self.site.reports("left"), [])
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)


class ClickReportTest(FeaturesSiteTest):
    """What the page's document tells of a click lives only for the moment of the click."""

    def test_a_frames_later_link_to_a_cancelled_links_address_is_the_frames_own(self):
        process, item, window = self.started_with_frame("/cancelled/", "cancelling-frame")
        self.click(window, 300, 100)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("cancelled")), "the click was not made")
        time.sleep(4)
        self.go("follow")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("followed")))
        # The frame's own link opens in the frame, as any frame's does.
        self.assertTrue(self.site.wait_for(lambda: self.site.requests("/?cancelled", origin="other") == 1),
                        "the frame's link was taken for the page's")
        self.assertEqual(self.site.reports("left"), [])
        self.assertEqual(self.session.opened(), [])
        self.quit(process, item)


class LeavingTest(FeaturesSiteTest):
    """A move of the page that the program refuses or hands to the browser leaves the page's requests
    in flight to complete."""

    def leave(self, window, ways):
        """Follows each way out of the page, given as (name, y, button, key), once the page has a fetch
        and an XMLHttpRequest in flight, and sees both answered and done."""
        for round, (name, y, button, key) in enumerate(ways, start=1):
            with self.subTest(name):
                self.assertTrue(self.site.wait_for(lambda: str(round) in self.site.reports("started")))
                time.sleep(0.5)
                self.click(window, 300, y, button, key)
                pair = ["fetch-%d" % round, "xhr-%d" % round]
                self.assertTrue(self.site.wait_for(lambda: len([q for q, _ in self.site.slow if q in pair]) == 2))
                self.assertEqual(sorted(a for q, a in self.site.slow if q in pair), [True, True], "the server's answer")
                self.assertTrue(self.site.wait_for(lambda: set(pair) <= set(self.site.reports("done"))))

    def test_requests_in_flight_complete_when_the_user_follows_a_way_out(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/leaving/"})
        window = self.session.mapped_window(TITLE)
        # The page's blocks from the top, each 150 pixels high: a link and a form to another site, a
        # mail address.
        self.leave(window, (("a link", 75, 1, None), ("a form", 225, 1, None), ("a mail address", 375, 1, None)))
        self.assertEqual(self.session.opened(), [self.site.other + "/?link", self.site.other + "/?form"])
        self.assertEqual(self.site.reports("load"), [self.site.home + "/leaving/?taviqapp"])
        self.quit(process, item)

    def test_every_kind_of_link_to_another_site_leaves_requests_in_flight_to_complete(self):
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/leaving/kinds.html"})
        window = self.session.mapped_window(TITLE)
        # The page's blocks from the top, each 110 pixels high.
        ways = (("an SVG link", 55, 1, None), ("a closed shadow root's link", 165, 1, None),
                ("a link whose click stops at the document", 275, 1, None), ("the middle button", 385, 2, None),
                ("Ctrl", 495, 1, "ctrl"), ("Shift", 605, 1, "shift"), ("an address changed in the click", 715, 1, None))
        self.leave(window, ways)
        self.assertEqual(self.session.opened(), [self.site.other + "/?" + query for query in
                                                 ("svg", "shadow", "stop", "middle", "ctrl", "shift", "changed")])
        self.assertEqual(self.site.reports("load"), [self.site.home + "/leaving/kinds.html?taviqapp"])
        self.quit(process, item)


if __name__ == "__main__":
    unittest.main(verbosity=2)
