"""What a hidden TAVIQ costs on Linux, beside Chromium in app mode minimised, in one run.

Each program starts on a page of a local site in a fresh profile, on its own virtual display with a
window manager and a session bus. TAVIQ runs with a short stale threshold (TAVIQ_STALE_SECS); its
hidden page goes on running past it, as it always does. Measured, as the summed proportional set
size (PSS) of the program's process tree: TAVIQ shown, hidden before the threshold and hidden past
it; Chromium shown and minimised for as long. Then the time from a second start of TAVIQ, which
brings the window back and reloads the stale page, to the page's load event. Two pages: the demo
site's room, and a heavy one with a few MiB of images and about 40 MiB of script heap. Medians of a
few runs, and the ratios."""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e", "linux"))
from harness import Session, descendants, wait_until  # noqa: E402
import server  # noqa: E402  (the demo site, put on the path by the harness)

SETTLE = 2.0  # seconds between a change and the memory reading
TITLE = "Oren Valtis"
IMAGES = 4
IMAGE_SIDE = 512


def noise_png(seed, side=IMAGE_SIDE):
    """A PNG of random pixels, which no compression makes smaller: about side² × 3 bytes."""
    raw = b"".join(b"\0" + os.urandom(side * 3) for _ in range(side))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


with open(os.path.join(HERE, "heavy.html"), "rb") as page:
    HEAVY_PAGE = page.read().replace(b"{{IMAGES}}", str(IMAGES).encode())
HEAVY_IMAGES = {"/heavy/image-%d.png" % i: noise_png(i) for i in range(IMAGES)}


class _Handler(server._Handler):
    """The demo site, with the heavy page under /heavy/."""

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if self.server.kind == "home" and path in ("/heavy/", *HEAVY_IMAGES):
            self.server.site.record(self.server.kind, self.path, self.headers)
            body, kind = (HEAVY_PAGE, "text/html; charset=utf-8") if path == "/heavy/" else (
                HEAVY_IMAGES[path], "image/png")
            self._send(200, body, kind)
            return
        super().do_GET()


class Site(server.DemoSite):
    def __init__(self):
        super().__init__(handler=_Handler)


PAGES = (("demo page", "/"), ("heavy page", "/heavy/"))


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                total += sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except OSError:
            pass
    return total


def tree_pss(process):
    return pss_kib(descendants(process.pid)) / 1024


def loads(site):
    return len(site.reports("load"))


def taviq_run(taviq, path, stale):
    """TAVIQ on one page: (PSS shown, hidden before the threshold, hidden past it, seconds from a
    second start to the load event)."""
    session = Session(site=Site)
    try:
        site = session.site
        env = {"TAVIQ_URL": site.home + path, "TAVIQ_STALE_SECS": str(stale)}
        process = session.start(taviq, env=env)
        if not site.wait_for(lambda: loads(site) == 1, timeout=60):
            return None
        time.sleep(SETTLE)
        shown = tree_pss(process)
        hidden_at = time.monotonic()
        session.close_window(session.mapped_window(TITLE))
        wait_until(lambda: session.mapped_window(TITLE, timeout=0) is None)
        time.sleep(max(0.0, hidden_at + stale / 2 - time.monotonic()))
        before = tree_pss(process)
        time.sleep(max(0.0, hidden_at + stale + 2 * SETTLE - time.monotonic()))
        after = tree_pss(process)
        visits = len(site.reports("visits"))
        second = time.monotonic()
        session.start(taviq, env=env).wait(timeout=30)
        if not site.wait_for(lambda: loads(site) == 2, timeout=60):
            return None
        returned = next(r["time"] for r in site.log() if r["path"].startswith("/__report?load=")
                        and r["time"] > second) - second
        # The server saw the reload, and the cookie counted the visit.
        assert len(site.reports("visits")) == visits + 1, site.reports("visits")
        return shown, before, after, returned
    finally:
        session.close()


def chromium_run(path, stale):
    """Chromium --app on the same page: (PSS shown, minimised for as long as TAVIQ was hidden)."""
    chromium = shutil.which("chromium")
    if not chromium:
        return None
    session = Session(site=Site, tray_host=False)
    profile = tempfile.mkdtemp(prefix="taviq-bench-profile-")
    try:
        site = session.site
        args = [chromium, "--app=" + site.home + path, "--user-data-dir=" + profile, "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        process = session.start(*args)
        if not site.wait_for(lambda: loads(site) == 1, timeout=60):
            return None
        time.sleep(SETTLE)
        shown = tree_pss(process)
        window = wait_until(lambda: session.x("xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                              str(process.pid), "--class", "chromium").split())
        subprocess.run(["xdotool", "windowminimize", window[0]], env=session.env, check=True)
        time.sleep(stale + 2 * SETTLE)
        return shown, tree_pss(process)
    finally:
        session.close()
        shutil.rmtree(profile, ignore_errors=True)


def median(samples, index):
    good = [s[index] for s in samples if s is not None]
    return statistics.median(good) if good else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("taviq")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--stale-secs", type=int, default=10)
    args = parser.parse_args()

    print("Hidden footprint, TAVIQ_STALE_SECS=%d, medians of %d runs:" % (args.stale_secs, args.runs))
    print("%-12s %-44s %10s" % ("page", "program and state", "PSS (MiB)"))
    for name, path in PAGES:
        taviq, chromium = [], []
        for _ in range(args.runs):
            taviq.append(taviq_run(args.taviq, path, args.stale_secs))
            chromium.append(chromium_run(path, args.stale_secs))
        rows = [("TAVIQ shown", median(taviq, 0)),
                ("TAVIQ hidden, before the threshold", median(taviq, 1)),
                ("TAVIQ hidden, past the threshold", median(taviq, 2)),
                ("Chromium --app shown", median(chromium, 0)),
                ("Chromium --app minimised as long", median(chromium, 1))]
        for label, value in rows:
            print("%-12s %-44s %10s" % (name, label, "%.1f" % value if value else "-"))
        hidden, shown, minimised = median(taviq, 2), median(taviq, 0), median(chromium, 1)
        if hidden and shown:
            print("%s: TAVIQ hidden past the threshold / TAVIQ shown, PSS %.2f" % (name, hidden / shown))
        if hidden and minimised:
            print("%s: TAVIQ hidden past the threshold / Chromium --app minimised, PSS %.2f"
                  % (name, hidden / minimised))
        returned = median(taviq, 3)
        if returned:
            print("%s: second start to the load event of the stale reload: %.0f ms" % (name, returned * 1000))
    return 0


if __name__ == "__main__":
    sys.exit(main())
