"""taviq.exe under Wine when the page cannot be had: the stand-in runtime reports each kind of failed
process, brings its page's process down on every load, and, with its network mode on, fails the
navigations to a site that is not up yet, or ends each load as the test asks. The site is a real
server on 127.0.0.1.

    staying_up_test.py TAVIQ RUNTIME_FOLDER WINDOW_TOOL PROBE [TEST...]
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "demo"))
from harness import Wine, main, windows_path  # noqa: E402
from server import DemoSite  # noqa: E402
from servers import unlistened_socket  # noqa: E402
from stand_in import StandIn  # noqa: E402

TAVIQ, RUNTIME, WINDOW_TOOL, PROBE = sys.argv[1:5]
TITLE = "Oren Valtis"
HOME = "https://room.test/"
START = "https://room.test/?taviqapp"
OTHER_KINDS = [2, 3, 4, 5, 6, 7, 8, 9]  # unresponsive, frame, utility, sandbox, GPU, plug-in, broker, unknown
STALE_SECONDS = 10
BUSY = "0x800700AA"  # HRESULT_FROM_WIN32(ERROR_BUSY): the requested resource is in use
STABLE_CLIENT = "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
RESTART_REGISTERED = r'^[0-9a-f]+:fixme:process:RegisterApplicationRestart \(L"(.*)",(\d+)\)$'


def start(wine, home, *arguments, **env):
    stand_in = StandIn(wine, RUNTIME)
    wine.env["TAVIQ_URL"] = home
    wine.env.update(env)
    program = wine.start(TAVIQ, *arguments)
    return stand_in, program


def kinds(stand_in, start, *names):
    return [entry for entry in stand_in.journal.lines()[start:] if entry[0] in names]


def close_window(wine):
    wine.run(WINDOW_TOOL, "close", TITLE)
    wine.until(lambda: wine.run(WINDOW_TOOL, "visible", TITLE) == "hidden", what="window hidden by the close")


def test_a_failed_process_is_recovered_by_its_kind():
    with Wine() as wine:
        stand_in, program = start(wine, HOME)
        stand_in.journal.wait("navigation-starting", re.escape(START), timeout=40)
        created = stand_in.journal.lines()
        first_environment = [e for e in created if e[0] in ("user-data-folder", "browser-arguments")]

        begin = len(stand_in.journal.lines())
        for kind in OTHER_KINDS:
            stand_in.command(f"process-failed {kind}")
        stand_in.journal.wait("process-failed", str(OTHER_KINDS[-1]), start=begin)
        time.sleep(2)
        assert kinds(stand_in, begin, "reload", "close", "navigate", "runtime-kind") == [], stand_in.journal.lines()

        begin = stand_in.command("process-failed 1")
        stand_in.journal.wait("reload", start=begin)

        # The user goes on to another page of the site; then the whole browser goes.
        stand_in.command("navigation-starting https://room.test/read/")
        begin = stand_in.command("process-failed 0")
        index, _ = stand_in.journal.wait("navigate", start=begin)
        after = stand_in.journal.lines()[begin:index + 1]
        assert [e[0] for e in after if e[0] in ("close", "runtime-kind", "create-controller", "navigate")] == \
            ["close", "runtime-kind", "create-controller", "navigate"], after
        assert after[-1][1] == "https://room.test/read/", after
        assert [e for e in after if e[0] in ("user-data-folder", "browser-arguments")] == first_environment, after
        for event in ("NavigationStarting", "NewWindowRequested", "WebResourceRequested", "ProcessFailed"):
            assert ["add", event] in after, (event, after)
        assert ["filter", "http://taviq.localhost/*", "0"] in after, after
        for setting in ("AreDevToolsEnabled", "IsWebMessageEnabled", "AreHostObjectsAllowed"):
            assert ["setting", setting, "0"] in after, (setting, after)
        # The new view has the navigation policy.
        begin = stand_in.command("navigation-starting https://other.test/away")
        _, entry = stand_in.journal.wait("navigation-starting", "https://other.test/away", start=begin)
        assert entry[2] == "cancelled", entry
        assert program.alive()


def test_a_page_whose_process_dies_on_every_load_is_recovered_five_times():
    with Wine() as wine:
        stand_in, program = start(wine, HOME, TAVIQ_STAND_IN_CRASH="every-load")
        # The first load and five recoveries, each of which dies again; then the page is left alone.
        wine.until(lambda: len(kinds(stand_in, 0, "process-failed")) >= 6, timeout=60, what="six crashes")
        time.sleep(10)
        assert len(kinds(stand_in, 0, "reload")) == 5, stand_in.journal.lines()
        assert len(kinds(stand_in, 0, "process-failed")) == 6, stand_in.journal.lines()

        # A page command gives the budget back: its page loads, and is recovered five times again.
        begin = len(stand_in.journal.lines())
        wine.choose_from_tray_menu(WINDOW_TOOL, "room")
        _, entry = stand_in.journal.wait("navigate", start=begin)
        assert entry[1] == "https://room.test/", entry
        wine.until(lambda: len(kinds(stand_in, begin, "process-failed")) >= 6, timeout=60, what="six more crashes")
        time.sleep(10)
        assert len(kinds(stand_in, begin, "reload")) == 5, stand_in.journal.lines()[begin:]
        assert program.alive()


def test_a_site_that_is_not_up_shows_the_runtimes_page_until_the_user_brings_the_room_back():
    with Wine() as wine:
        down = unlistened_socket()
        home = "http://127.0.0.1:%d" % down.getsockname()[1]
        stand_in, program = start(wine, home + "/", TAVIQ_STAND_IN_NETWORK="1", TAVIQ_STALE_SECS=str(STALE_SECONDS))
        stand_in.journal.wait("error-page", re.escape(home + "/?taviqapp"), timeout=40)
        time.sleep(5)
        site = DemoSite(home_socket=down)
        try:
            time.sleep(15)
            assert site.log() == [], site.log()
            assert kinds(stand_in, 0, "navigate") == [["navigate", home + "/?taviqapp", "visible"]], \
                stand_in.journal.lines()
            assert kinds(stand_in, 0, "reload", "script", "navigate-to-string") == [], stand_in.journal.lines()

            # A tray click before the threshold shows the window and loads nothing.
            close_window(wine)
            wine.run(WINDOW_TOOL, "tray-click")
            wine.until(lambda: wine.run(WINDOW_TOOL, "visible", TITLE) == "visible", what="window shown")
            time.sleep(3)
            assert site.log() == [], site.log()

            # After the threshold it reloads the page that failed.
            close_window(wine)
            # Wine hides a window in about two seconds and the hidden instant is noted after that.
            time.sleep(STALE_SECONDS + 4)
            begin = len(stand_in.journal.lines())
            wine.run(WINDOW_TOOL, "tray-click")
            stand_in.journal.wait("navigation-completed", re.escape(home + "/?taviqapp"), "success", start=begin)
            assert site.requests("/?taviqapp") == 1, site.log()

            # A page command loads its page.
            begin = len(stand_in.journal.lines())
            wine.choose_from_tray_menu(WINDOW_TOOL, "room")
            stand_in.journal.wait("navigation-completed", re.escape(home + "/"), "success", start=begin)
            assert site.requests("/") == 1, site.log()
        finally:
            site.close()
        assert program.alive()


def test_a_failed_load_is_left_to_the_runtime_whatever_its_status():
    outcomes = [  # address, how the stand-in ends its load: as the test asks, not by the program's sorts
        (START, "CERTIFICATE_IS_INVALID"),
        ("https://room.test/a", "TIMEOUT"),
        ("https://room.test/b", "DISCONNECTED"),
        ("https://room.test/c", "HOST_NAME_NOT_RESOLVED"),
        ("https://room.test/d", "VALID_PROXY_AUTHENTICATION_REQUIRED"),
        ("https://room.test/e", "http 503"),
        ("https://room.test/f", "http 404"),
    ]
    with Wine() as wine:
        table = "\n".join(f"{address}\t{outcome}" for address, outcome in outcomes)
        stand_in, program = start(wine, HOME, TAVIQ_STAND_IN_NETWORK="1", TAVIQ_STAND_IN_OUTCOMES=table)
        for address, outcome in outcomes:
            if address != START:
                stand_in.command("navigation-starting " + address)
            stand_in.journal.wait("navigation-completed", re.escape(address), re.escape(outcome), timeout=40)
        time.sleep(5)  # what the program would do of its own, a retry or a page of its own, has come by now
        # The runtime's error page for a failure of the network; the server's own page for an HTTP error.
        assert kinds(stand_in, 0, "error-page") == [["error-page", address] for address, outcome in outcomes
                                                    if not outcome.startswith("http")], stand_in.journal.lines()
        assert kinds(stand_in, 0, "navigate") == [["navigate", START, "visible"]], stand_in.journal.lines()
        assert kinds(stand_in, 0, "reload", "script", "navigate-to-string") == [], stand_in.journal.lines()
        assert program.alive()


def test_a_site_over_https_loads_without_a_word_about_its_certificate():
    site = DemoSite()
    try:
        home = site.home.replace("http://", "https://")
        with Wine() as wine:
            stand_in, program = start(wine, home + "/", TAVIQ_STAND_IN_NETWORK="1")
            stand_in.journal.wait("navigation-completed", re.escape(home + "/?taviqapp"), "success", timeout=40)
            assert site.requests("/?taviqapp") == 1, site.log()
            assert kinds(stand_in, 0, "error-page") == [], stand_in.journal.lines()
    finally:
        site.close()


def test_a_busy_profile_is_waited_for_afresh_at_every_loss_of_the_browser_process():
    with Wine() as wine:
        stand_in, program = start(wine, HOME)
        stand_in.journal.wait("navigate", re.escape(START), timeout=40)
        for loss in range(3):
            # A quarter of a second, doubling, over four refusals: the program's own quick retries.
            stand_in.command(f"refuse-creations 4 {BUSY}")
            begin = stand_in.command("process-failed 0")
            lost = time.monotonic()
            stand_in.journal.wait("navigate", start=begin, timeout=40)
            waited = time.monotonic() - lost
            outcomes = [entry[1] for entry in kinds(stand_in, begin, "environment-completed")]
            assert outcomes == [BUSY] * 4 + ["S_OK"], (loss, outcomes)
            assert waited < 10, (loss, waited)  # a retry later than the quick ones waits 15 s at least
        assert program.alive()


def install_runtime(wine, version):
    """A copy of the stand-in runtime as the updater installs a version of it: a versioned folder of
    its own, named in the user's hive. Answers the folder."""
    folder = os.path.join(wine.root, "EdgeWebView", version)
    shutil.copytree(RUNTIME, folder, symlinks=False)
    subprocess.run(["wine", "reg", "add", rf"HKCU\Software\Microsoft\EdgeUpdate\ClientState\{STABLE_CLIENT}",
                    "/v", "EBWebView", "/t", "REG_SZ", "/d", windows_path(folder), "/f"], env=wine.env, check=True,
                   capture_output=True)
    return folder


def test_a_newer_runtime_is_taken_only_where_the_page_is_replaced_anyway():
    with Wine() as wine:
        stand_in = StandIn(wine, None)
        journal = stand_in.journal
        install_runtime(wine, "131.0.2903.146")
        wine.env.update(TAVIQ_URL=HOME)
        program = wine.start(TAVIQ)
        journal.wait("navigate", re.escape(START), timeout=40)
        new_runtime = install_runtime(wine, "131.0.2903.160")
        begin = stand_in.command("new-browser-version")
        journal.wait("new-browser-version", "raised", start=begin)
        # Brought back before it went stale: nothing is loaded, so nothing moves.
        close_window(wine)
        wine.run(WINDOW_TOOL, "tray-click")
        wine.until(lambda: wine.run(WINDOW_TOOL, "visible", TITLE) == "visible", what="window shown")
        time.sleep(2)
        assert kinds(stand_in, begin, "runtime-folder", "navigate", "reload", "script") == [], journal.lines()[begin:]
        # A page command loads its page, on the newer runtime.
        wine.choose_from_tray_menu(WINDOW_TOOL, "room")
        journal.wait("navigation-starting", re.escape(HOME), "proceeded", start=begin)
        time.sleep(2)
        assert kinds(stand_in, begin, "runtime-folder", "navigate", "reload", "script") == [
            ["runtime-folder", windows_path(new_runtime)], ["navigate", HOME, "visible"]], journal.lines()[begin:]
        assert program.alive()


def test_a_week_in_the_tray_compressed():
    with Wine() as wine:
        stand_in = StandIn(wine, None)
        journal = stand_in.journal
        old_runtime = install_runtime(wine, "131.0.2903.146")
        wine.env.update(TAVIQ_URL=HOME, TAVIQ_STALE_SECS="20", WINEDEBUG="-all,fixme+process")
        program = wine.start(TAVIQ, "--hidden")
        journal.wait("navigate", re.escape(START), timeout=40)
        pid = re.search(r"pid=(\d+)", wine.run(PROBE, "window", "taviq-window")).group(1)

        def handles():
            return int(re.match(r"handles=(\d+)$", wine.run(PROBE, "handles", pid)).group(1))

        def still_there():
            assert program.alive(), program.seen
            assert wine.run(PROBE, "tray-icon", "exists") == "present"

        def lose_the_browser_process():
            begin = stand_in.command("process-failed 0")
            journal.wait("navigation-starting", ".*", "proceeded", start=journal.wait("navigate", start=begin)[0])

        # The first hour: the browser process goes twice and comes back.
        for _ in range(2):
            lose_the_browser_process()
        first_hour = handles()
        still_there()

        # The runtime is being repaired: two recreations in a row cannot start it. Nothing ends, and
        # the user's next click brings a working page at once.
        stand_in.command("refuse-creations 2")
        begin = stand_in.command("process-failed 0")
        second, _ = journal.wait("environment-completed", "0x80004005", start=journal.wait(
            "environment-completed", "0x80004005", start=begin)[0] + 1, timeout=40)
        still_there()
        assert kinds(stand_in, begin, "navigate") == []
        wine.run(WINDOW_TOOL, "tray-click")
        journal.wait("environment-completed", "S_OK", start=second, timeout=10)
        journal.wait("navigation-starting", ".*", "proceeded", start=journal.wait("navigate", start=second)[0])
        assert len(kinds(stand_in, second, "navigate")) == 1, journal.lines()[second:]
        close_window(wine)

        # An update installs a newer runtime beside the old one and removes the old one: the first
        # stale return lands the page on it, with the one load the user sees anyway.
        new_runtime = install_runtime(wine, "131.0.2903.160")
        begin = stand_in.command("new-browser-version")
        journal.wait("new-browser-version", "raised", start=begin)
        shutil.rmtree(old_runtime)
        time.sleep(22)
        begin = len(journal.lines())
        wine.run(WINDOW_TOOL, "tray-click")
        journal.wait("navigation-starting", ".*", "proceeded", start=journal.wait("navigate", start=begin)[0])
        time.sleep(2)
        after = journal.lines()[begin:]
        assert [e for e in after if e[0] == "runtime-folder"] == [["runtime-folder", windows_path(new_runtime)]], after
        assert [e[1] for e in after if e[0] == "navigate"] == [START], after
        assert not [e for e in after if e[0] in ("reload", "script")], after
        still_there()

        # A script hangs the page for forty seconds: the page is recovered once.
        begin = stand_in.command("hang 40")
        journal.wait("responsive-again", start=begin, timeout=60)
        time.sleep(6)
        after = journal.lines()[begin:]
        assert [e for e in after if e[0] in ("reload", "responsive-again")] == [["reload"], ["responsive-again", "reload"]], \
            after
        assert len([e for e in after if e[:2] == ["process-failed", "2"]]) >= 6, after

        # More losses of the browser process than the crash budget holds, the user's return between.
        for _ in range(3):
            lose_the_browser_process()
        still_there()
        assert handles() <= first_hour + 5, (first_hour, handles())

        # Windows Update closes it through Restart Manager, hidden: it is registered to come back so.
        close_window(wine)
        assert re.match(r"agreed=(\d+) of \1$", wine.run(PROBE, "end-session", pid))
        assert program.wait(30) == 0
        time.sleep(0.5)
        while not program.lines.empty():
            program.seen.append(program.lines.get())
        registered = [re.match(RESTART_REGISTERED, line) for line in program.seen]
        assert [found.group(1) for found in registered if found][-1] == "--hidden", program.seen


TESTS = [test_a_failed_process_is_recovered_by_its_kind,
         test_a_page_whose_process_dies_on_every_load_is_recovered_five_times,
         test_a_site_that_is_not_up_shows_the_runtimes_page_until_the_user_brings_the_room_back,
         test_a_failed_load_is_left_to_the_runtime_whatever_its_status,
         test_a_site_over_https_loads_without_a_word_about_its_certificate,
         test_a_busy_profile_is_waited_for_afresh_at_every_loss_of_the_browser_process,
         test_a_newer_runtime_is_taken_only_where_the_page_is_replaced_anyway,
         test_a_week_in_the_tray_compressed]

if __name__ == "__main__":
    main(TESTS)
