"""One copy per session, with real processes: a second copy hands over and gives way."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e", "windows"))
from harness import Wine, main  # noqa: E402

HOST, PROBE = sys.argv[1], sys.argv[2]
RECEIVER = ("com.orenvaltis.taviq-sic", "com.orenvaltis.taviq-siw")
RESTART_COMMAND = 4  # menu commands are numbered in the order the entries are made; separators take none


def test_second_copy_hands_over_and_ends_with_status_0():
    with Wine() as wine:
        first = wine.start(HOST, "first")
        first.expect(r"^ready arguments=[^|]*\|first$")
        for arguments in (["again", "two words"], ["--hidden"]):
            second = wine.start(HOST, *arguments, cwd=wine.root)
            assert second.wait(20) == 0
            found = first.expect(r"^second-start directory=(.*) arguments=(.*)$")
            directory, handed = found.group(1), found.group(2).split("|")
            assert directory.lower().endswith(wine.root.replace("/", "\\").lower()), directory
            assert handed[0].lower().endswith("shell-host.exe") and handed[1:] == arguments, handed
            assert not any(line.startswith("ready") for line in second.seen)
        assert first.alive()


def test_receiving_window_accepts_both_layouts():
    with Wine() as wine:
        first = wine.start(HOST)
        first.expect(r"^ready")
        assert wine.run(PROBE, "copydata", "0x606", "C:\\legacy", "a", "", "b") == "result=1"
        first.expect(r"^second-start directory=C:\\legacy arguments=a\|\|b$")
        # Any other layout is answered and ignored: the next delivery is the marker's.
        assert wine.run(PROBE, "copydata", "0x605", "C:\\ignored", "x") == "result=1"
        assert wine.run(PROBE, "copydata", "0x607", "C:\\only-directory") == "result=1"
        first.expect(r"^second-start directory=C:\\only-directory arguments=$")


def test_second_copy_without_receiving_window_gives_way_after_looking():
    with Wine() as wine:
        # Holds the claim's mutex the way a copy that is still starting does.
        holder = wine.start(PROBE, "hold-mutex", "com.orenvaltis.taviq-sim", "60000")
        holder.expect(r"^holding$")
        second = wine.start(HOST, "late")
        assert second.wait(30) == 0
        assert not any(line.startswith("ready") for line in second.seen)
        assert holder.alive()


def test_restart_gives_the_claim_to_the_new_copy():
    with Wine() as wine:
        first = wine.start(HOST, "--hidden", "x y")
        first.expect(r"^ready")
        old_pid = wine.run(PROBE, "window", *RECEIVER)
        assert wine.run(PROBE, "post", "taviq-tray", "0x111", str(RESTART_COMMAND), "0") == "posted"
        first.expect(r"^menu restart$")
        assert first.wait(20) == 0
        # The new copy is running with the same arguments and holds the claim: it made the
        # receiving window, and a further copy gives way to it.
        new_pid = wine.until(lambda: (lambda line: line if line.startswith("visible") and line != old_pid else "")(
            wine.run(PROBE, "window", *RECEIVER)), timeout=20, what="a new receiving window")
        first.expect(r"^ready arguments=[^|]*\|--hidden\|x y$")
        third = wine.start(HOST, "third")
        assert third.wait(20) == 0
        first.expect(r"^second-start directory=.* arguments=[^|]*\|third$")
        assert new_pid


if __name__ == "__main__":
    main([test_second_copy_hands_over_and_ends_with_status_0, test_receiving_window_accepts_both_layouts,
          test_second_copy_without_receiving_window_gives_way_after_looking,
          test_restart_gives_the_claim_to_the_new_copy])
