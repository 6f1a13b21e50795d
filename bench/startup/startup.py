"""Start-up and memory of TAVIQ beside Chromium in app mode and GNOME Web, in one run.

Each program starts on the same page of the demo site in a fresh profile, on its own virtual
display with a window manager and session bus. Measured: the time from starting the program to
the page's load event (the page reports it to the local server), and the summed proportional set
size (PSS) of the program's process tree once the page has loaded. Then the CPU time that TAVIQ's
own process spends in 60 seconds while its window is hidden."""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "linux"))
from harness import Session, wait_until  # noqa: E402

SETTLE = 2.0  # seconds between the load event and the memory reading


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
            ("TAVIQ, no GL", [taviq], {"TAVIQ_URL": page, "GSK_RENDERER": "cairo",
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


def measure(command_for_page):
    """Measures one program on a fresh session, with its command made for that session's page."""
    session = Session()
    profile = tempfile.mkdtemp(prefix="taviq-bench-profile-")
    try:
        args, env = command_for_page(session.site.home + "/", profile)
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


def hidden_cpu(taviq, seconds):
    session = Session()
    try:
        process = session.start(taviq, "--hidden", env={"TAVIQ_URL": session.site.home + "/"})
        session.site.wait_for(lambda: session.site.reports("load"), timeout=60)
        time.sleep(SETTLE)
        before = cpu_ticks(process.pid)
        time.sleep(seconds)
        return cpu_ticks(process.pid) - before
    finally:
        session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("taviq")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle-seconds", type=int, default=60)
    args = parser.parse_args()

    results = {}
    names = [name for name, _, _ in commands(args.taviq, "", "")]
    for _ in range(args.runs):
        for name in names:
            def command_for_page(page, profile, name=name):
                return next((a, e) for n, a, e in commands(args.taviq, page, profile) if n == name)
            results.setdefault(name, []).append(measure(command_for_page))

    print("%-16s %18s %16s" % ("program", "load event (ms)", "PSS (MiB)"))
    medians = {}
    for name, samples in results.items():
        good = [s for s in samples if s is not None]
        if not good:
            print("%-16s %18s %16s" % (name, "no load", "-"))
            continue
        load = statistics.median(s[0] for s in good) * 1000
        pss = statistics.median(s[1] for s in good) / 1024
        medians[name] = (load, pss)
        print("%-16s %18.0f %16.1f" % (name, load, pss))
    if "TAVIQ" in medians:
        for name, (load, pss) in medians.items():
            if name != "TAVIQ":
                print("%s / TAVIQ: load time %.2f, memory %.2f" % (
                    name, load / medians["TAVIQ"][0], pss / medians["TAVIQ"][1]))
    ticks = hidden_cpu(args.taviq, args.idle_seconds)
    print("TAVIQ hidden for %d s: %d clock ticks of CPU time in its own process" % (args.idle_seconds, ticks))
    return 0


if __name__ == "__main__":
    sys.exit(main())
