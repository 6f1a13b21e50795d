"""A hidden window's page on Linux goes on running: its scripts, timers and connections, in the same
web process, until the window comes back and a stale page is reloaded once. The real program and web
engine, and the site on 127.0.0.1."""
import os
import time
import unittest
import urllib.parse

from features_site import FeaturesSite
from harness import Session, wait_until, web_processes

PROGRAM = os.environ["TAVIQ_PROGRAM"]
TITLE = "Oren Valtis"
STALE_SECS = 10
HIDDEN_FOR = 40


def ticks(site):
    """(time, query) of each of the page's timer reports, oldest first."""
    out = []
    for r in site.log():
        parsed = urllib.parse.urlsplit(r["path"])
        query = urllib.parse.parse_qs(parsed.query)
        if parsed.path == "/__report" and "tick" in query:
            out.append((r["time"], {name: values[0] for name, values in query.items()}))
    return out


class HiddenPageTest(unittest.TestCase):
    def test_a_hidden_page_keeps_running_past_the_threshold_and_is_reloaded_once_on_return(self):
        session = Session(site=FeaturesSite)
        self.addCleanup(session.close)
        site = session.site
        process = session.start(PROGRAM, env={"TAVIQ_URL": site.home + "/running/",
                                              "TAVIQ_STALE_SECS": str(STALE_SECS)})
        self.assertTrue(site.wait_for(lambda: site.reports("load")), "the page did not load")
        item = session.registered_item()
        self.assertIsNotNone(item)
        self.assertTrue(site.wait_for(lambda: ticks(site)), "the page's timer did not run")
        kept = ticks(site)[0][1]["kept"]
        engine = web_processes(process.pid)
        self.assertTrue(engine, "no web process")

        session.close_window(session.mapped_window(TITLE))
        self.assertTrue(wait_until(lambda: session.mapped_window(TITLE, timeout=0) is None), "the window did not hide")
        hidden_at = time.monotonic()
        time.sleep(HIDDEN_FOR)

        # Past the threshold the server still hears the page, from the same process and memory.
        late = [query for at, query in ticks(site) if at > hidden_at + STALE_SECS]
        self.assertGreaterEqual(len(late), (HIDDEN_FOR - STALE_SECS) // 4, ticks(site))
        self.assertEqual({query["visibility"] for query in late}, {"hidden"})
        self.assertEqual(web_processes(process.pid), engine, "the web process changed")
        last = ticks(site)[-1]
        self.assertGreater(last[0], time.monotonic() - 5, "the page's timer stopped")
        self.assertEqual(last[1]["kept"], kept, "the page lost its memory")
        self.assertEqual(len(site.reports("load")), 1)

        # Brought back: the stale page is reloaded once, then shown.
        session.activate(item)
        self.assertTrue(site.wait_for(lambda: len(site.reports("load")) == 2), "the stale page was not reloaded")
        self.assertTrue(session.mapped_window(TITLE), "the window was not shown")
        time.sleep(3)
        self.assertEqual(len(site.reports("load")), 2, site.reports("load"))
        self.assertIsNone(process.poll())


if __name__ == "__main__":
    unittest.main()
