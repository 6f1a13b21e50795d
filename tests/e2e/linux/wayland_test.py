"""TAVIQ in a Wayland session, as most Linux desktops now run: a headless compositor (sway) with the
real engine, the stand-in tray host and the demo site."""
import os
import subprocess
import sys
import unittest

from harness import APP_ID, HERE, Session, wait_until
from taviq_test import ProgramTest, TITLE

TOKEN_TOOL = os.environ["TAVIQ_ACTIVATION_TOKEN_TOOL"]
OTHER = "Another window"


class WaylandTest(ProgramTest):
    def setUp(self):
        self.session = Session(wayland=True)
        self.addCleanup(self.session.close)
        self.site = self.session.site

    def view(self, title):
        return next((v for v in self.session.views() if v["name"] == title), None)

    def focused(self, title):
        view = self.view(title)
        return view is not None and view["focused"]

    def token(self):
        """A token the compositor issued, as a launcher or a panel asks for one."""
        return subprocess.run([TOKEN_TOOL], env=self.session.env, capture_output=True, text=True,
                              check=True).stdout.strip()

    def put_other_window_on_top(self):
        self.session.sway("[title=\"^%s$\"] focus" % OTHER)
        self.assertTrue(wait_until(lambda: self.focused(OTHER)), "the other window did not take the focus")

    def test_the_window_keeps_its_frame_and_comes_forward_with_the_launcher_or_panel_token(self):
        process, item = self.started()
        self.assertTrue(wait_until(lambda: self.view(TITLE)), "no window")
        # The compositor may list the window before its frame and size are agreed on: wait for the frame.
        window = wait_until(lambda: (view := self.view(TITLE)) and view["border"] == "normal" and view)
        self.assertTrue(window, "the window has no frame")
        self.assertEqual((window["window_rect"]["width"], window["window_rect"]["height"]), (1400, 860))
        for cycle in range(1, 4):
            with self.subTest(cycle=cycle):
                self.session.sway("[app_id=\"^%s$\"] kill" % APP_ID)  # the compositor's close request
                self.assertTrue(wait_until(lambda: self.view(TITLE) is None), "the window did not hide")
                self.session.activate(item)
                self.assertTrue(wait_until(lambda: self.view(TITLE)), "the window did not come back")
                window = wait_until(lambda: (view := self.view(TITLE)) and view["border"] == "normal" and view)
                self.assertTrue(window, "the window came back without its frame")
        subprocess.run(["grim", os.path.join(os.getcwd(), "wayland-window.png")], env=self.session.env)

        other = self.session._spawn([sys.executable, os.path.join(HERE, "other_window.py"), OTHER])
        self.assertTrue(wait_until(lambda: self.focused(OTHER)), "the other window did not open")
        for variable in ("XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"):
            with self.subTest("a second start with " + variable):
                self.put_other_window_on_top()
                second = self.start(env={variable: self.token()})
                self.assertEqual(second.wait(45), 0)
                self.assertTrue(wait_until(lambda: self.focused(TITLE)), "the window did not come forward")
        with self.subTest("a tray click with the panel's token"):
            self.put_other_window_on_top()
            self.session.activate(item, token=self.token())
            self.assertTrue(wait_until(lambda: self.focused(TITLE)), "the window did not come forward")
        other.terminate()
        self.quit(process, item)


if __name__ == "__main__":
    unittest.main(verbosity=2)
