"""Runs Windows programs of the build under Wine for the end-to-end tests.

Each test gets a private copy of the fixture's Wine prefix (so its own wineserver, mutex namespace
and notification area) and a private X display from Xvfb; everything started is ended on exit.
"""

import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time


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
    def __init__(self, display=True, window_manager=False):
        self.display = display
        self.window_manager = window_manager
        self.processes = []
        self.services = []

    def __enter__(self):
        fixture = os.environ["WINEPREFIX"]
        self.root = tempfile.mkdtemp(prefix="taviq-wine-")
        self.prefix = os.path.join(self.root, "prefix")
        subprocess.run(["cp", "-a", fixture, self.prefix], check=True)
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        # One server for the prefix from the start: wine processes racing to start it can stall.
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)
        if self.display:
            self._start_display()
        return self

    def _start_display(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        self.services.append(xvfb)
        with os.fdopen(read) as displayfd:
            number = displayfd.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        if self.window_manager:
            self.services.append(subprocess.Popen(["openbox"], env=self.env,
                                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(0.5)

    def __exit__(self, *exc):
        for process in self.processes:
            if process.alive():
                process.popen.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)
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
        """Runs a console helper to its end and returns its output's last line."""
        done = subprocess.run(["wine", program, *arguments], env=self.env, capture_output=True, timeout=timeout)
        out = done.stdout.decode("utf-8", "replace").strip().splitlines()
        return out[-1] if out else ""

    def until(self, condition, timeout=10, what="condition"):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"{what} not reached within {timeout}s")


def main(tests):
    """Runs each named test function and prints a summary; the exit status tells the outcome."""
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
