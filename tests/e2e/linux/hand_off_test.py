"""TAVIQ end to end on Linux: one user's action hands one address to the browser. The engine marks
everything a click's handler does as the user's; what more than one hand-off the handler asks for
counts as the page's own, which the program lets out only in a short burst."""
import time
import unittest

from frames_test import FeaturesSiteTest
from harness import wait_until
from taviq_test import TITLE

# The page's own hand-offs that may go out in a row (the program's burst).
BURST = 2


class HandOffTest(FeaturesSiteTest):
    def clicked(self, y, expected):
        """The stand-in browser's addresses after a click at that height of the /actions/ page, once
        they have stopped coming."""
        process, item = self.started(env={"TAVIQ_URL": self.site.home + "/actions/"})
        self.addCleanup(self.quit, process, item)
        window = self.session.mapped_window(TITLE)
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("opener")), "the frame did not load")
        self.click(window, 300, y)
        self.assertTrue(wait_until(lambda: any(expected in address for address in self.session.opened())),
                        self.session.opened())
        time.sleep(3)  # what else the click would open
        self.assertEqual(self.site.reports("load"), [self.site.home + "/actions/?taviqapp"], "the page moved")
        return self.session.opened()

    def test_a_click_on_a_link_opens_it_once(self):
        self.assertEqual(self.clicked(50, "?single"), [self.site.other + "/?single"])

    def test_a_click_whose_handler_clicks_nine_more_links_opens_one_and_a_burst(self):
        opened = self.clicked(150, "?chain=")
        self.assertLessEqual(len(opened), 1 + BURST, opened)
        self.assertTrue(all("?chain=" in address for address in opened), opened)

    def test_a_click_in_a_frame_that_opens_a_hundred_windows_opens_one_and_a_burst(self):
        opened = self.clicked(350, "?popup=")
        self.assertLessEqual(len(opened), 1 + BURST, opened)
        # Each hand-off starts a browser of its own, so they may record in another order.
        self.assertEqual(sorted(opened), [self.site.other + "/?popup=%d" % i for i in range(len(opened))])


if __name__ == "__main__":
    unittest.main(verbosity=2)
