"""TAVIQ stays up on Linux: a web process killed under the page, a site that is not up yet, and
failures that waiting does not mend. The real program and web engine, and servers on 127.0.0.1."""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from harness import Session, cpu_ticks, descendants, wait_until
from servers import Answering, Refusing, free_port, self_signed_tls
from server import DemoSite

PROGRAM = os.environ["TAVIQ_PROGRAM"]
HERE = os.path.dirname(os.path.abspath(__file__))
TITLE = "Oren Valtis"
WAITING_BACKGROUND = (0xF3, 0xF1, 0xEC)  # the waiting page's


def web_processes(root):
    pids = []
    for pid in descendants(root)[1:]:
        try:
            with open("/proc/%d/comm" % pid) as f:
                if f.read().startswith("WebKitWebProces"):
                    pids.append(pid)
        except OSError:
            pass
    return pids


def cpu_seconds(pid):
    return cpu_ticks(pid) / os.sysconf("SC_CLK_TCK")


class StayingUpTest(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def start(self, address, *arguments):
        return self.session.start(PROGRAM, *arguments, env={"TAVIQ_URL": address})

    def replace(self, refusing):
        """The site, up on the port that refused until now."""
        port = refusing.port
        refusing.close()
        return self.site_on(port)

    def site_on(self, port):
        site = DemoSite(port=port)
        self.addCleanup(site.close)
        return site

    def waiting_page_shown(self):
        """Whether most of the window shows the waiting page's background."""
        window = self.session.mapped_window(TITLE, timeout=0)
        if window is None:
            return False
        dump = subprocess.run(["xwd", "-silent", "-id", str(window)], env=self.session.env, capture_output=True)
        pixels = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=dump.stdout,
                                capture_output=True).stdout
        if not pixels:
            return False
        background = bytes(WAITING_BACKGROUND)
        matching = sum(1 for i in range(0, len(pixels) - 2, 3 * 16) if pixels[i:i + 3] == background)
        return matching > len(pixels) // (3 * 16) // 2


class CrashTest(StayingUpTest):
    def started(self):
        self.site = self.session.site
        process = self.start(self.site.home + "/")
        self.assertTrue(self.site.wait_for(lambda: self.site.reports("load")), "the page did not load")
        self.assertIsNotNone(self.session.registered_item())
        return process

    def test_a_killed_web_process_is_replaced_and_the_page_shown_again(self):
        process = self.started()
        victim = wait_until(lambda: web_processes(process.pid))
        self.assertTrue(victim, "no web process")
        os.kill(victim[0], signal.SIGKILL)
        self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("load")) == 2, timeout=15),
                        "the page was not loaded again")
        self.assertNotIn(victim[0], web_processes(process.pid))

    def test_ten_kills_in_a_row_leave_it_running_without_spinning(self):
        process = self.started()
        cpu_before, wall_before = cpu_seconds(process.pid), time.monotonic()
        load_times = []
        for kill in range(10):
            # Only a web process whose page has loaded: WebKit ends the program when one dies before
            # it has told the program its process id.
            victims = web_processes(process.pid)
            self.assertTrue(victims, "no web process before kill %d" % (kill + 1))
            for pid in victims:
                os.kill(pid, signal.SIGKILL)
            loads = len(self.site.reports("load"))
            self.assertTrue(self.site.wait_for(lambda: len(self.site.reports("load")) > loads, timeout=70),
                            "the page did not come back after kill %d" % (kill + 1))
            load_times.append(time.monotonic())
        cpu = cpu_seconds(process.pid) - cpu_before
        wall = time.monotonic() - wall_before
        self.assertIsNone(process.poll(), "the program ended")
        # Each recovery within a minute of others waits longer: a few a minute.
        self.assertLessEqual(sum(1 for t in load_times if t - wall_before < 60), 7)
        self.assertLess(cpu, 0.5 * wall, "the program's own process was busy %.1f s of %.1f s" % (cpu, wall))


class NetworkTest(StayingUpTest):
    def test_the_room_loads_by_itself_once_its_server_is_up(self):
        port = free_port()
        process = self.start("http://127.0.0.1:%d/" % port)
        self.assertTrue(wait_until(self.waiting_page_shown), "the waiting page is not shown")
        time.sleep(5)
        site = self.site_on(port)
        # The retries come 3, 6, 12 s apart.
        self.assertTrue(site.wait_for(lambda: site.reports("load"), timeout=30), "the room did not load")
        self.assertEqual(site.requests("/?taviqapp"), 1)
        self.assertIsNone(process.poll())

    def test_a_tray_click_retries_at_once(self):
        refusing = Refusing()
        self.addCleanup(refusing.close)
        self.start("http://127.0.0.1:%d/" % refusing.port, "--hidden")
        item = self.session.registered_item()
        self.assertIsNotNone(item)
        # After the first retry the next one is 6 s away.
        self.assertTrue(wait_until(refusing.retried_on_a_timer), "the program did not retry")
        site = self.replace(refusing)
        clicked = time.monotonic()
        self.session.activate(item)
        self.assertTrue(site.wait_for(lambda: site.reports("load"), timeout=20), "the room did not load")
        self.assertLess(site.log()[0]["time"] - clicked, 3.0, "the click did not retry at once")

    def test_a_connectivity_notice_retries_at_once(self):
        # GLib's network monitor reads a stand-in NetworkManager on a system bus of the test's own.
        bus = self.session._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = bus.stdout.readline().strip()
        manager = self.session._spawn([sys.executable, os.path.join(HERE, "network_manager.py"), address],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.assertEqual(manager.stdout.readline().strip(), "ready")
        refusing = Refusing()
        self.addCleanup(refusing.close)
        self.session.start(PROGRAM, "--hidden", env={"TAVIQ_URL": "http://127.0.0.1:%d/" % refusing.port,
                                                     "GIO_USE_NETWORK_MONITOR": "networkmanager",
                                                     "DBUS_SYSTEM_BUS_ADDRESS": address})
        self.assertTrue(wait_until(refusing.retried_on_a_timer), "the program did not retry")
        site = self.replace(refusing)
        for state in ("down", "up"):
            manager.stdin.write(state + "\n")
            manager.stdin.flush()
            self.assertEqual(manager.stdout.readline().strip(), "sent " + state)
        noticed = time.monotonic()
        self.assertTrue(site.wait_for(lambda: site.reports("load"), timeout=20), "the room did not load")
        self.assertLess(site.log()[0]["time"] - noticed, 3.0, "the notice did not retry at once")

    def test_a_server_error_is_not_retried(self):
        server = Answering(500)
        self.addCleanup(server.close)
        self.start("http://127.0.0.1:%d/" % server.server_address[1])
        self.assertTrue(wait_until(lambda: server.requests >= 1))
        time.sleep(8)
        self.assertEqual(server.requests, 1)
        self.assertFalse(self.waiting_page_shown())

    def test_a_bad_certificate_is_not_retried(self):
        folder = tempfile.mkdtemp(prefix="taviq-tls-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        tls = self_signed_tls(folder)
        server = Answering(200, tls)
        self.addCleanup(server.close)
        self.start("https://127.0.0.1:%d/" % server.server_address[1])
        self.assertTrue(wait_until(lambda: server.connections >= 1))
        time.sleep(8)
        self.assertEqual(server.requests, 0)
        self.assertLessEqual(server.connections, 2, "a handshake at most retried once by the engine")
        self.assertFalse(self.waiting_page_shown())


if __name__ == "__main__":
    unittest.main()
