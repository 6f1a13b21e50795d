"""What a user expects inside a web page, end to end on the real engine: downloads, permission
prompts, notifications, the usual keys and the context menu."""
import os
import unittest

from features_site import FeaturesSite
from harness import Session, wait_until
from test_taviq import ProgramTest, TITLE


class WebFeatureTest(ProgramTest):
    """The program on the features site, with a stand-in notification server on the bus."""

    def setUp(self):
        self.session = Session(site=FeaturesSite)
        self.addCleanup(self.session.close)
        self.site = self.session.site
        self.session.start_notification_server()

    def open_page(self, path, env=None):
        """The program started on a page of the site, its page loaded; its process, tray item and window."""
        process, item = self.started(env=dict({"TAVIQ_URL": self.site.home + path}, **(env or {})))
        window = self.session.mapped_window(TITLE)
        self.assertIsNotNone(window)
        return process, item, window

    def summaries(self):
        return [n["summary"] for n in self.session.notifications()]


class DownloadTest(WebFeatureTest):
    def setUp(self):
        super().setUp()
        # The user's Downloads folder, as the desktop names it.
        self.folder = os.path.join(self.session.env["HOME"], "Fetched")
        with open(os.path.join(self.session.env["XDG_CONFIG_HOME"], "user-dirs.dirs"), "w") as f:
            f.write('XDG_DOWNLOAD_DIR="$HOME/Fetched"\n')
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
        notified = self.session.notifications()
        self.assertEqual([(n["summary"], n["body"]) for n in notified],
                         [("Download finished", "report.txt"), ("Download finished", "report (1).txt"),
                          ("Download finished", "sample.taviq-test"), ("Download failed", "cut.bin")])
        self.assertEqual(self.site.reports("left"), [], "a download replaced the page")
        self.assertEqual(self.site.reports("load"), [page])
        with self.subTest("clicking the notification opens the file"):
            self.session.click_notification(notified[0]["id"])
            self.assertTrue(wait_until(self.session.opened))
            self.assertEqual([address.rsplit("/", 1)[-1] for address in self.session.opened()], ["report.txt"])
        self.quit(process, item)


if __name__ == "__main__":
    unittest.main(verbosity=2)
