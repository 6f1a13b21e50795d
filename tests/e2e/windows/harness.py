"""Runs Windows programs of the build under Wine for the end-to-end tests: the one harness of every
Wine suite (with stand_in.py for the programs that need the stand-in runtime).

Each test gets a private copy of the fixture's Wine prefix (so its own wineserver, mutex namespace,
registry and notification area) and a private X display from Xvfb; everything started is ended on
exit. A suite's script runs the tests that its command line names, or all of them.
"""

import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
from xvfb import start_xvfb  # noqa: E402


# The tray menu's entries by the program's ids, top to bottom as the menu shows them, the separators
# left out (the keys pass over them). Wine cannot read another process's menu, so tests find an
# entry's place here, by its id.
MENU_IDS = ["room", "lees", "boot", "restart", "quit"]


def windows_path(path):
    """The path as Wine's Z: drive shows it."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Process:
    """A Windows program under Wine whose error stream is read line by line."""

    def __init__(self, env, program, arguments, cwd=None):
        self.popen = subprocess.Popen(
            ["wine", os.path.abspath(program), *arguments], env=env, cwd=cwd,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.popen.stderr:
            self.lines.put(raw.decode("utf-8", "replace").rstrip("\r\n"))

    def expect(self, pattern, timeout=20):
        """The first line from now on that matches `pattern`; fails the test after `timeout`."""
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError(f"no line matching {pattern!r} within {timeout}s; seen: {self.seen}")
            try:
                line = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            self.seen.append(line)
            match = re.search(pattern, line)
            if match:
                return match

    def wait(self, timeout=20):
        return self.popen.wait(timeout=timeout)

    def alive(self):
        return self.popen.poll() is None


class Wine:
    def __init__(self, screen="1920x1200x24", log_pixels=None, window_manager=False):
        """`log_pixels`: the display scale's dots per inch (96 is 100 %, 144 is 150 %). With
        `window_manager`, a window manager runs on the display: without one, Wine waits two seconds
        for each window it unmaps, which a test timing a teardown cannot have."""
        self.processes = []
        self.services = []
        self.screen = screen
        self.log_pixels = log_pixels
        self.window_manager = window_manager

    def __enter__(self):
        # A copy of the fixture's prefix that no test runs in: copying the prefix itself could meet
        # its wineserver rewriting the registry files.
        fixture = os.environ["TAVIQ_WINE_TEMPLATE"]
        self.root = tempfile.mkdtemp(prefix="taviq-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        subprocess.run(["cp", "-a", fixture, self.prefix], check=True)
        # The prefix names its server's socket folder; the copy must have a server of its own.
        if os.path.exists(os.path.join(self.prefix, "wineserver")):
            os.remove(os.path.join(self.prefix, "wineserver"))
        # Without Wine's menu builder, which would copy the Start menu entries and icons that a
        # test installs into the home folder's menus.
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        try:
            self._start_display()
            self._start_session()
            if self.log_pixels is not None:
                # Read by each process as it starts.
                subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                                "REG_DWORD", "/d", str(self.log_pixels), "/f"], env=self.env, check=True,
                               capture_output=True)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start_session(self):
        # Wine's session (its server, services and desktop) comes up with the first process and goes
        # down after the last; processes that start while it is coming up can stall. So one idle
        # process holds the session for the whole test, and the test begins once it is up. The
        # server comes first, on its own, so that no two processes race to start it.
        subprocess.run(["wineserver", "-p5"], env=self.env, check=True)
        self.keeper = subprocess.Popen(["wine", "cmd.exe", "/k"], env=self.env, stdin=subprocess.PIPE,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.services.append(self.keeper)
        with open(os.path.join(self.root, "session.log"), "w") as log:
            subprocess.run(["wine", "cmd.exe", "/c", "exit", "0"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=log, stderr=log, timeout=120, check=True)
            # Wine's desktop process starts with the first program that has a window and keeps that
            # program's output open, so a test reading it to its end would wait for the session's
            # end. Started here by a program that only makes its window, it holds the log instead.
            subprocess.run(["wine", "rundll32.exe"], env=self.env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                           timeout=120, check=True)

    def _start_display(self):
        def spawn(*args, **kwargs):
            self.services.append(subprocess.Popen(*args, **kwargs))
        self.env["DISPLAY"] = start_xvfb(spawn, self.screen)
        if self.window_manager:
            spawn(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            deadline = time.monotonic() + 60
            while subprocess.run(["wmctrl", "-m"], env=self.env, capture_output=True).returncode != 0:
                if time.monotonic() > deadline:
                    raise RuntimeError("openbox did not start")
                time.sleep(0.2)

    def __exit__(self, *exc):
        for process in self.processes:
            if process.alive():
                process.popen.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=self.env, stderr=subprocess.DEVNULL)
        for process in self.processes:
            try:
                process.popen.wait(timeout=10)
            except subprocess.TimeoutExpired:
                pass
        for service in reversed(self.services):
            service.terminate()
            try:
                service.wait(timeout=5)
            except subprocess.TimeoutExpired:
                service.kill()
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def start(self, program, *arguments, cwd=None):
        process = Process(self.env, program, arguments, cwd)
        self.processes.append(process)
        return process

    def run(self, program, *arguments, timeout=30):
        """Runs a helper to its end and returns the last line of its output."""
        done = subprocess.run(["wine", program, *arguments], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout)
        out = done.stdout.decode("utf-8", "replace").strip().splitlines()
        return out[-1] if out else ""

    def running(self, name):
        """The command lines of this prefix's running Windows processes whose program is `name`."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/environ", "rb") as environ:
                    if f"WINEPREFIX={self.prefix}".encode() not in environ.read().split(b"\0"):
                        continue
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    arguments = cmdline.read().decode("utf-8", "replace").split("\0")
            except OSError:
                continue
            while arguments and arguments[-1] == "":
                arguments.pop()  # Wine leaves room after the arguments
            while arguments and re.search(r"/wine(64)?(-preloader)?$", arguments[0]):
                arguments.pop(0)  # a process started from Linux shows its loader first
            if arguments:
                arguments[0] = arguments[0].replace("/", "\\")
            if arguments and arguments[0].lower().endswith("\\" + name.lower()):
                found.append(arguments)
        return found

    def choose_from_tray(self, probe, entry_id):
        """Opens TAVIQ's tray menu and chooses the entry of the program's id, by keyboard."""
        self.run(probe, "post", "taviq-tray", "0x8001", "1", "0x205")  # the icon's callback, WM_RBUTTONUP
        line = self.until(lambda: (lambda found: found if found.startswith("visible=1") else "")(
            self.run(probe, "window", "#32768")), what="tray menu")
        left, top = map(int, re.search(r"frame=(-?\d+),(-?\d+)", line).groups())
        subprocess.run(["xdotool", "mousemove", str(left + 15), str(top + 10)], env=self.env, check=True)
        time.sleep(0.3)
        # The pointer rests on the first entry.
        steps = MENU_IDS.index(entry_id)
        subprocess.run(["xdotool", "key", *(["Down"] * steps), "Return"], env=self.env, check=True)

    def choose_from_tray_menu(self, window_tool, entry_id):
        """Chooses the tray menu's entry of the program's id through the window tool, by keyboard."""
        # The menu opens with no entry selected: the first Down selects the first one.
        self.run(window_tool, "tray-menu", str(MENU_IDS.index(entry_id) + 1))

    def until(self, condition, timeout=10, what="condition"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"{what} not reached within {timeout}s")


def main(tests):
    """Runs the test functions that the command line names (all of them when it names none) and prints
    a summary; the exit status tells the outcome."""
    # A termination (CTest's time-out) still ends what the test started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    tests = [test for test in tests if test.__name__ in sys.argv[1:]] or tests
    failed = 0
    for test in tests:
        start = time.monotonic()
        try:
            test()
            print(f"PASS {test.__name__} ({time.monotonic() - start:.1f}s)", flush=True)
        except Exception as error:  # a failing check or a stuck process both fail the test
            failed += 1
            print(f"FAIL {test.__name__}: {error}", flush=True)
    print(f"{len(tests) - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
