#!/usr/bin/env python3
"""Starts TAVIQ on the demo site. With a display it runs there until the program ends; without one
it runs on a virtual display (Xvfb, openbox, a private session bus), saves a screenshot of the
window once the page has loaded, prints the screenshot's path and ends everything."""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

from server import DemoSite


def wait_until(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.1)
    return False


def on_display(program, site):
    env = dict(os.environ, TAVIQ_URL=site.home + "/")
    print("TAVIQ on " + site.home + "/ (Quit TAVIQ in the tray menu ends it)", flush=True)
    return subprocess.call([program], env=env)


def on_virtual_display(program, site, screenshot):
    processes = []
    work = tempfile.mkdtemp(prefix="taviq-run-")
    env = dict(os.environ, TAVIQ_URL=site.home + "/", GDK_BACKEND="x11", NO_AT_BRIDGE="1")

    def spawn(args, **kwargs):
        process = subprocess.Popen(args, env=env, start_new_session=True, **kwargs)
        processes.append(process)
        return process

    try:
        read, write = os.pipe()
        spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
              pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            env["DISPLAY"] = ":" + f.readline().strip()
        spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: subprocess.run(["wmctrl", "-m"], env=env, capture_output=True).returncode == 0, 20)
        bus = spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                    stderr=subprocess.DEVNULL, text=True)
        env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        env["XDG_DATA_HOME"] = os.path.join(work, "data")
        env["XDG_CACHE_HOME"] = os.path.join(work, "cache")
        env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
        taviq = spawn([program], stderr=subprocess.PIPE, text=True)
        loaded = wait_until(lambda: site.reports("load"), 60)
        window = []

        def find_window():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Oren Valtis$"], env=env,
                                 capture_output=True, text=True).stdout.split()
            window[:] = out[:1]
            return bool(window)

        if not loaded or not wait_until(find_window, 20):
            taviq.terminate()
            sys.stderr.write(taviq.communicate(timeout=10)[1])
            print("run: TAVIQ showed no page on the virtual display", file=sys.stderr)
            return 1
        time.sleep(2)  # the first frames are painted after the load event
        # The window manager's frame (title bar with the title and the icon) is the client window's
        # ancestor that is a child of the root window.
        frame = window[0]
        while True:
            tree = subprocess.run(["xwininfo", "-tree", "-id", frame], env=env, capture_output=True, text=True).stdout
            parent = next((line.split()[3] for line in tree.splitlines() if "Parent window id:" in line), None)
            if parent is None or "(the root window)" in tree.split("Parent window id:")[1].splitlines()[0]:
                break
            frame = parent
        shot = subprocess.run(["xwd", "-silent", "-id", frame], env=env, capture_output=True, check=True).stdout
        subprocess.run(["convert", "xwd:-", screenshot], input=shot, check=True)
        print(screenshot, flush=True)
        return 0
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for process in reversed(processes):
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
        subprocess.run(["rm", "-rf", work])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the taviq executable")
    parser.add_argument("--screenshot", default=os.path.abspath("build/taviq-demo.png"),
                        help="where the virtual display's screenshot goes")
    args = parser.parse_args()
    site = DemoSite()
    try:
        if os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"):
            return on_display(args.program, site)
        return on_virtual_display(args.program, site, args.screenshot)
    finally:
        site.close()


if __name__ == "__main__":
    sys.exit(main())
