"""Start-up and memory of TAVIQ beside Chromium in app mode and GNOME Web, in one run.

Each program starts on the same page of the demo site in a fresh profile, on its own virtual
display with a window manager and session bus. Measured: the time from starting the program to
the page's load event (the page reports it to the local server), and the summed proportional set
size (PSS) of the program's process tree once the page has loaded. Every program is measured twice
over: with everything fresh, as on the first start after installing, and with the GL driver's
shader cache (Mesa's, kept by the system for every program, not in the profile) warmed by one
untimed start of that program, as on every later start. Then the CPU time and the wake-ups of
TAVIQ's own process, thread by thread, over 60 seconds while its window is hidden."""
import argparse
import collections
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "linux"))
from harness import Session, wait_until  # noqa: E402

SETTLE = 2.0  # seconds between the load event and the memory reading
NO_GL = "TAVIQ, no GL"


def descendants(root):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open("/proc/%s/stat" % entry) as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, ValueError, IndexError):
                pass
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo += children.get(pid, [])
    return tree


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


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def commands(taviq, page, profile):
    runs = [("TAVIQ", [taviq], {"TAVIQ_URL": page}),
            # The same program with GTK and WebKit drawing without OpenGL: on a machine whose GL is
            # software (llvmpipe, as under Xvfb) that is what most of the memory goes to.
            (NO_GL, [taviq], {"TAVIQ_URL": page, "GSK_RENDERER": "cairo",
                                       "WEBKIT_DISABLE_COMPOSITING_MODE": "1"})]
    chromium = shutil.which("chromium")
    if chromium:
        args = [chromium, "--app=" + page, "--user-data-dir=" + profile, "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium refuses to run as root with its sandbox
        runs.append(("Chromium --app", args, {}))
    epiphany = shutil.which("epiphany") or shutil.which("epiphany-browser")
    if epiphany:
        runs.append(("GNOME Web", [epiphany, "--profile=" + profile, page], {}))
    return runs


def measure(command_for_page, gl_cache=None):
    """Measures one program on a fresh session, with its command made for that session's page.
    gl_cache: a shader cache folder kept from an earlier start, or None for a fresh one."""
    session = Session()
    profile = tempfile.mkdtemp(prefix="taviq-bench-profile-")
    try:
        args, env = command_for_page(session.site.home + "/", profile)
        if gl_cache is not None:
            env = dict(env, MESA_SHADER_CACHE_DIR=gl_cache)
        start = time.monotonic()
        process = session.start(*args, env=env)
        if not session.site.wait_for(lambda: session.site.reports("load"), timeout=60):
            return None
        loaded = next(r["time"] for r in session.site.log() if r["path"].startswith("/__report?load="))
        time.sleep(SETTLE)
        return loaded - start, pss_kib(descendants(process.pid))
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
    session = Session()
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


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("taviq")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle-runs", type=int, default=2)
    parser.add_argument("--idle-seconds", type=int, default=60)
    args = parser.parse_args()

    names = [name for name, _, _ in commands(args.taviq, "", "")]
    caches = tempfile.mkdtemp(prefix="taviq-bench-gl-")
    results = {}
    try:
        def command_for(name):
            return lambda page, profile: next((a, e) for n, a, e in commands(args.taviq, page, profile) if n == name)

        with_gl = [name for name in names if name != NO_GL]
        for name in with_gl:  # the untimed starts that fill each program's own shader cache
            measure(command_for(name), os.path.join(caches, name))
        for _ in range(args.runs):
            for name in names:
                results.setdefault((name, "fresh"), []).append(measure(command_for(name)))
                if name in with_gl:
                    results.setdefault((name, "warm GL cache"), []).append(
                        measure(command_for(name), os.path.join(caches, name)))
    finally:
        shutil.rmtree(caches, ignore_errors=True)

    print("%-16s %-14s %16s %10s" % ("program", "start", "load event (ms)", "PSS (MiB)"))
    medians = {}
    for (name, condition), samples in results.items():
        good = [s for s in samples if s is not None]
        if not good:
            print("%-16s %-14s %16s %10s" % (name, condition, "no load", "-"))
            continue
        load = statistics.median(s[0] for s in good) * 1000
        pss = statistics.median(s[1] for s in good) / 1024
        medians[name, condition] = (load, pss)
        print("%-16s %-14s %16.0f %10.1f" % (name, condition, load, pss))
    for (name, condition), (load, pss) in medians.items():
        taviq = medians.get(("TAVIQ", condition))
        if name != "TAVIQ" and taviq:
            print("%s / TAVIQ, %s: load time %.2f, memory %.2f" % (name, condition, load / taviq[0], pss / taviq[1]))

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
