"""Start-up and memory of TAVIQ beside Chromium in app mode and GNOME Web, in one run.

Each program starts on the same page of the demo site in a fresh profile, on its own virtual
display with a window manager, a session bus and the accessibility bus that a desktop session
starts at login. Measured: the time from starting the program to the page's load event (the page
reports it to the local server), and the summed proportional set size (PSS) of the program's
process tree once the page has loaded. Every program is measured twice
over: with everything fresh, as on the first start after installing, and with the GL driver's
shader cache (Mesa's, kept by the system for every program, not in the profile) warmed by one
untimed start of that program, as on every later start. TAVIQ runs three ways: as it chooses its
rendering path itself, forced onto GL and forced onto software drawing; with --baseline, another
build of TAVIQ runs beside it in the same run, as it chooses and forced onto GL. The runs are
interleaved and the medians reported.

Then one more fresh start of each program, laid out as a timeline: processes started, bus name
claimed, window mapped, the page's request, response, DOMContentLoaded and load event. Last, the
CPU time and the wake-ups of TAVIQ's own process, thread by thread, over 60 seconds while its
window is hidden."""
import argparse
import collections
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e", "linux"))
from harness import APP_ID, Session, cpu_ticks, descendants, wait_until  # noqa: E402
from gi.repository import GLib  # noqa: E402

SETTLE = 2.0  # seconds between the load event and the memory reading
TAVIQ = "TAVIQ"
FORCED_GL = "TAVIQ, forced GL"
FORCED_SOFTWARE = "TAVIQ, forced software"
BASELINE = "TAVIQ, baseline"
BASELINE_GL = "TAVIQ, baseline, forced GL"
CHROMIUM = "Chromium --app"
GNOME_WEB = "GNOME Web"
CLOCK_TICK = os.sysconf("SC_CLK_TCK")
# What TAVIQ sets for itself where GL is a software driver; set by hand, the same path on any machine.
SOFTWARE_PATH = {"GSK_RENDERER": "cairo", "GDK_DEBUG": "gl-disable", "WEBKIT_DISABLE_COMPOSITING_MODE": "1",
                 "WEBKIT_DISABLE_DMABUF_RENDERER": "1", "WEBKIT_WEB_RENDER_DEVICE_FILE": "/dev/dri/none"}


class Program:
    def __init__(self, name, args, env, bus_name=None, warm=True):
        self.name, self.args, self.env, self.bus_name, self.warm = name, args, env, bus_name, warm


def programs(taviq, baseline, page, profile):
    home = {"TAVIQ_URL": page}
    gl = dict(home, GSK_RENDERER="gl", WEBKIT_FORCE_COMPOSITING_MODE="1")
    runs = [Program(TAVIQ, [taviq], home, APP_ID),
            Program(FORCED_GL, [taviq], gl, APP_ID),
            Program(FORCED_SOFTWARE, [taviq], dict(home, **SOFTWARE_PATH), APP_ID, warm=False)]
    if baseline:
        runs += [Program(BASELINE, [baseline], home, APP_ID), Program(BASELINE_GL, [baseline], gl, APP_ID)]
    chromium = shutil.which("chromium")
    if chromium:
        args = [chromium, "--app=" + page, "--user-data-dir=" + profile, "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        runs.append(Program(CHROMIUM, args, {}))
    epiphany = shutil.which("epiphany") or shutil.which("epiphany-browser")
    if epiphany:
        runs.append(Program(GNOME_WEB, [epiphany, "--profile=" + profile, page], {}))
    return runs


def pss_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/smaps_rollup" % pid) as f:
                for line in f:
                    if line.startswith("Pss:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


class Watch:
    """What can be seen of one start from outside the program, without slowing it: the bus name it
    claims (asked every few milliseconds), the window manager's client list (told at once), the
    processes of its tree (their start times, read once the page has loaded) and the page's own
    timeline of its load (reported with its load event)."""

    def __init__(self, session, bus_name):
        self.session, self.bus_name = session, bus_name
        self.marks = []
        self._stop = threading.Event()
        self._spy = subprocess.Popen(["xprop", "-root", "-spy", "_NET_CLIENT_LIST"], env=session.env,
                                     stdout=subprocess.PIPE, text=True)
        self._spy.stdout.readline()  # the list before the program: it is listening now
        self._threads = [threading.Thread(target=self._window, daemon=True)]
        if bus_name:
            self._threads.append(threading.Thread(target=self._bus, daemon=True))

    def started(self):
        self.start, self.start_wall, self.start_boot = (time.monotonic(), time.time(),
                                                        time.clock_gettime(time.CLOCK_BOOTTIME))
        for thread in self._threads:
            thread.start()

    def _mark(self, at, what):
        self.marks.append((at - self.start, what))

    def _window(self):
        for line in self._spy.stdout:
            if "0x" in line:
                self._mark(time.monotonic(), "window mapped")
                return

    def _bus(self):
        while not self._stop.is_set():
            reply = self.session.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                               "org.freedesktop.DBus", "NameHasOwner",
                                               GLib.Variant("(s)", (self.bus_name,)), None, 0, -1, None)
            if reply.unpack()[0]:
                self._mark(time.monotonic(), "bus name claimed")
                return
            time.sleep(0.002)

    def finish(self, root):
        self._stop.set()
        first = {}
        for pid in descendants(root):
            try:
                with open("/proc/%d/stat" % pid) as f:
                    stat = f.read()
            except OSError:
                continue
            comm, fields = stat[stat.index("(") + 1:stat.rindex(")")], stat.rsplit(")", 1)[1].split()
            started = int(fields[19]) / CLOCK_TICK - self.start_boot
            if pid != root and (comm not in first or started < first[comm]):
                first[comm] = started
        for comm, started in first.items():
            self.marks.append((started, "process started: %s (to %d ms)" % (comm, 1000 // CLOCK_TICK)))
        log = self.session.site.log()
        page = next((r for r in log if r["origin"] == "home" and urllib.parse.urlsplit(r["path"]).path == "/"), None)
        if page:
            self._mark(page["time"], "page request received by the site")
        for r in log:
            query = urllib.parse.parse_qs(urllib.parse.urlsplit(r["path"]).query)
            if "load" in query:
                self._mark(r["time"], "load event reported to the site")
                timeline = json.loads(query.get("timeline", ["{}"])[0])
                for key, what in (("requestStart", "request sent"), ("responseStart", "response started"),
                                  ("responseEnd", "response ended"), ("domContentLoaded", "DOMContentLoaded"),
                                  ("load", "load event")):
                    if key in timeline:
                        at = (timeline["origin"] + timeline[key]) / 1000 - self.start_wall
                        self.marks.append((at, what + " (page's clock)"))
                break
        self._spy.terminate()
        self._spy.wait()
        return sorted(self.marks)


def desktop_session():
    """A fresh session with its accessibility bus up, as every desktop session has it from login on
    (at-spi2-core's autostart entry); without it, the first program that asks for the bus would pay
    for starting it."""
    session = Session()
    session.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, "(s)")
    return session


def measure(program_for, gl_cache=None, timeline=False):
    """Measures one program on a fresh session: (seconds to the load event, PSS in KiB, timeline).
    gl_cache: a shader cache folder kept from an earlier start, or None for a fresh one."""
    session = desktop_session()
    profile = tempfile.mkdtemp(prefix="taviq-bench-profile-")
    try:
        program = program_for(session.site.home + "/", profile)
        env = dict(program.env)
        if gl_cache is not None:
            env["MESA_SHADER_CACHE_DIR"] = gl_cache
        watch = Watch(session, program.bus_name) if timeline else None
        start = time.monotonic()
        if watch:
            watch.started()
            start = watch.start
        process = session.start(*program.args, env=env)
        if not session.site.wait_for(lambda: session.site.reports("load"), timeout=60):
            return None
        loaded = next(r["time"] for r in session.site.log() if r["path"].startswith("/__report?load="))
        marks = watch.finish(process.pid) if watch else None
        time.sleep(SETTLE)
        return loaded - start, pss_kib(descendants(process.pid)), marks
    finally:
        session.close()
        shutil.rmtree(profile, ignore_errors=True)


def threads(pid):
    """{thread id: (name, CPU nanoseconds, context switches)} of a process's live threads."""
    found = {}
    for tid in os.listdir("/proc/%d/task" % pid):
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            with open(base + "comm") as f:
                name = f.read().strip()
            with open(base + "schedstat") as f:
                nanoseconds = int(f.read().split()[0])
            with open(base + "status") as f:
                switches = sum(int(line.split()[1]) for line in f if "ctxt_switches:" in line)
        except (OSError, ValueError):
            continue
        found[tid] = (name, nanoseconds, switches)
    return found


def hidden_cpu(taviq, seconds, closed):
    """CPU clock ticks of TAVIQ's process (exited threads included), and CPU time and wake-ups by
    thread name (threads alive at both ends), over some seconds while the window is hidden: started
    with "--hidden", or shown and then closed."""
    session = desktop_session()
    try:
        arguments = [] if closed else ["--hidden"]
        process = session.start(taviq, *arguments, env={"TAVIQ_URL": session.site.home + "/"})
        session.site.wait_for(lambda: session.site.reports("load"), timeout=60)
        if closed:
            session.close_window(session.mapped_window("Oren Valtis"))
            wait_until(lambda: session.mapped_window("Oren Valtis", timeout=0) is None)
        time.sleep(SETTLE)
        ticks, before = cpu_ticks(process.pid), threads(process.pid)
        time.sleep(seconds)
        ticks, after = cpu_ticks(process.pid) - ticks, threads(process.pid)
        by_name = collections.defaultdict(lambda: [0, 0])
        for tid, (name, nanoseconds, switches) in after.items():
            if tid in before:
                by_name[name][0] += nanoseconds - before[tid][1]
                by_name[name][1] += switches - before[tid][2]
        return ticks, dict(by_name)
    finally:
        session.close()


def print_ratios(medians):
    taviqs = [n for n in (TAVIQ, FORCED_GL, FORCED_SOFTWARE, BASELINE, BASELINE_GL)
              if any(k[0] == n for k in medians)]
    for condition in ("fresh", "warm GL cache"):
        for name in taviqs:
            mine = medians.get((name, condition)) or medians.get((name, "fresh"))
            for other in (CHROMIUM, GNOME_WEB):
                theirs = medians.get((other, condition))
                if mine and theirs:
                    print("%s / %s, %s: load event %.2f, PSS %.2f" % (
                        name, other, condition, mine[0] / theirs[0], mine[1] / theirs[1]))
    for condition in ("fresh", "warm GL cache"):
        for name, before in ((FORCED_GL, BASELINE_GL), (TAVIQ, BASELINE)):
            mine, theirs = medians.get((name, condition)), medians.get((before, condition))
            if mine and theirs:
                print("%s / %s, %s: load event %.2f, PSS %.2f" % (
                    name, before, condition, mine[0] / theirs[0], mine[1] / theirs[1]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("taviq")
    parser.add_argument("--baseline", help="another build of TAVIQ to measure beside it")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle-runs", type=int, default=2)
    parser.add_argument("--idle-seconds", type=int, default=60)
    args = parser.parse_args()

    listed = programs(args.taviq, args.baseline, "", "")

    def program_for(name):
        return lambda page, profile: next(p for p in programs(args.taviq, args.baseline, page, profile)
                                          if p.name == name)

    caches = tempfile.mkdtemp(prefix="taviq-bench-gl-")
    results = {}
    try:
        if args.runs:
            for program in listed:  # the untimed starts that fill each program's own shader cache
                if program.warm:
                    measure(program_for(program.name), os.path.join(caches, program.name))
        for _ in range(args.runs):
            for program in listed:
                results.setdefault((program.name, "fresh"), []).append(measure(program_for(program.name)))
                if program.warm:
                    results.setdefault((program.name, "warm GL cache"), []).append(
                        measure(program_for(program.name), os.path.join(caches, program.name)))
    finally:
        shutil.rmtree(caches, ignore_errors=True)

    if results:
        print("%-24s %-14s %16s %10s" % ("program", "start", "load event (ms)", "PSS (MiB)"))
    medians = {}
    for (name, condition), samples in results.items():
        good = [s for s in samples if s is not None]
        if not good:
            print("%-24s %-14s %16s %10s" % (name, condition, "no load", "-"))
            continue
        load = statistics.median(s[0] for s in good) * 1000
        pss = statistics.median(s[1] for s in good) / 1024
        medians[name, condition] = (load, pss)
        print("%-24s %-14s %16.0f %10.1f" % (name, condition, load, pss))
    print_ratios(medians)

    for program in listed:
        sample = measure(program_for(program.name), timeline=True)
        print("Timeline of one fresh start of %s, in ms after the program was started:" % program.name)
        for at, what in sample[2] if sample else []:
            print("  %6.0f  %s" % (at * 1000, what))

    if args.idle_runs:
        print("TAVIQ hidden for %d s, its own process:" % args.idle_seconds)
    for run in range(args.idle_runs):
        for closed in (False, True):
            ticks, by_name = hidden_cpu(args.taviq, args.idle_seconds, closed)
            busy = sorted(((v[1], v[0], n) for n, v in by_name.items() if v[1]), reverse=True)
            print("  %s, run %d: %d clock ticks, %.1f ms CPU, %d wake-ups; by thread: %s" % (
                "closed" if closed else "started hidden", run + 1, ticks,
                sum(v[0] for v in by_name.values()) / 1e6, sum(v[1] for v in by_name.values()),
                ", ".join("%s %d (%.1f ms)" % (n, w, ns / 1e6) for w, ns, n in busy) or "none"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
