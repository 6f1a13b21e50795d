"""taviq.exe stays up under Wine: the stand-in runtime reports each kind of failed process, and, with
its network mode on, navigations that fail because the site is not up yet or for reasons waiting
does not mend. The sites are real servers on 127.0.0.1.

    staying_up_test.py TAVIQ RUNTIME_FOLDER WINDOW_TOOL [TEST...]
"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "demo"))
from harness import Wine, main  # noqa: E402
from server import DemoSite  # noqa: E402
from servers import Answering, Refusing, free_port, self_signed_tls  # noqa: E402
from stand_in import StandIn  # noqa: E402

TAVIQ, RUNTIME, WINDOW_TOOL = sys.argv[1:4]
HOME = "https://room.test/"
START = "https://room.test/?taviqapp"
OTHER_KINDS = [2, 3, 4, 5, 6, 7, 8, 9]  # unresponsive, frame, utility, sandbox, GPU, plug-in, broker, unknown


def start(wine, home, *arguments, network=False):
    stand_in = StandIn(wine, RUNTIME)
    wine.env["TAVIQ_URL"] = home
    if network:
        wine.env["TAVIQ_STAND_IN_NETWORK"] = "1"
    program = wine.start(TAVIQ, *arguments)
    return stand_in, program


def kinds(stand_in, start, *names):
    return [entry for entry in stand_in.journal.lines()[start:] if entry[0] in names]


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
        for event in ("NavigationStarting", "NewWindowRequested", "WebResourceRequested", "NavigationCompleted",
                      "ProcessFailed"):
            assert ["add", event] in after, (event, after)
        assert ["filter", "http://taviq.localhost/*", "0"] in after, after
        # The new view has the navigation policy.
        begin = stand_in.command("navigation-starting https://other.test/away")
        _, entry = stand_in.journal.wait("navigation-starting", "https://other.test/away", start=begin)
        assert entry[2] == "cancelled", entry
        assert program.alive()


def waiting_page(stand_in, start, address):
    _, entry = stand_in.journal.wait("navigate-to-string", start=start, timeout=40)
    assert "Waiting for the network" in entry[1], entry
    assert f'href="{address}"' in entry[1], entry


def test_the_room_loads_by_itself_once_its_server_is_up():
    with Wine() as wine:
        port = free_port()
        address = f"http://127.0.0.1:{port}/?taviqapp"
        stand_in, program = start(wine, f"http://127.0.0.1:{port}/", network=True)
        stand_in.journal.wait("navigation-completed", re.escape(address), "12", timeout=40)
        waiting_page(stand_in, 0, address)
        time.sleep(5)
        site = DemoSite(port=port)
        try:
            # The retries come 3, 6, 12 s apart.
            stand_in.journal.wait("navigation-completed", re.escape(address), "success", timeout=30)
            assert site.requests("/?taviqapp") == 1
        finally:
            site.close()
        assert program.alive()


def test_a_connectivity_notice_or_a_tray_click_retries_at_once():
    with Wine() as wine:
        refusing = Refusing()
        try:
            stand_in, _ = start(wine, f"http://127.0.0.1:{refusing.port}/", "--hidden", network=True)
            wine.until(lambda: refusing.attempts >= 2, timeout=40, what="a retry")
            # The next retry of the timer is 6 s away: each of these makes one within a second or so.
            for tool_command in ("connectivity", "tray-click"):
                attempts, asked = refusing.attempts, time.monotonic()
                wine.run(WINDOW_TOOL, tool_command)
                wine.until(lambda: refusing.attempts > attempts, timeout=10, what=f"a retry on {tool_command}")
                assert time.monotonic() - asked < 4, tool_command
        finally:
            refusing.close()


def test_a_server_error_or_a_bad_certificate_is_not_retried():
    folder = tempfile.mkdtemp(prefix="taviq-tls-")
    try:
        for server in (Answering(500), Answering(200, self_signed_tls(folder))):
            with Wine() as wine:
                scheme = "https" if server.tls else "http"
                stand_in, _ = start(wine, f"{scheme}://127.0.0.1:{server.server_address[1]}/", network=True)
                stand_in.journal.wait("navigation-completed", timeout=40)
                time.sleep(8)
                assert server.connections == 1, (scheme, server.connections)
                assert kinds(stand_in, 0, "navigate-to-string") == [], stand_in.journal.lines()
            server.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


TESTS = [test_a_failed_process_is_recovered_by_its_kind, test_the_room_loads_by_itself_once_its_server_is_up,
         test_a_connectivity_notice_or_a_tray_click_retries_at_once,
         test_a_server_error_or_a_bad_certificate_is_not_retried]

if __name__ == "__main__":
    main(TESTS)
