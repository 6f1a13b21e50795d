"""The stand-in runtime and the stand-in opener, for end-to-end tests under Wine.

The stand-in runtime is found through WEBVIEW2_BROWSER_EXECUTABLE_FOLDER and writes what the
program asked of it to a journal; the test gives it commands through a file it watches. The opener
is a recorder registered in the prefix as the handler of http, https, mailto and tel addresses, so
that whatever the program hands to the system lands in a log.
"""

import os
import re
import subprocess
import time

from harness import windows_path


class Journal:
    def __init__(self, path):
        self.path = path

    def lines(self):
        try:
            with open(self.path, encoding="utf-8") as journal:
                return [line.rstrip("\n").split("\t") for line in journal]
        except FileNotFoundError:
            return []

    def find(self, *fields, start=0):
        """Index of the first entry from `start` whose leading fields match the given patterns."""
        for index, entry in enumerate(self.lines()[start:], start):
            if len(entry) >= len(fields) and all(re.fullmatch(f, e) for f, e in zip(fields, entry)):
                return index
        return None

    def wait(self, *fields, start=0, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            index = self.find(*fields, start=start)
            if index is not None:
                return index, self.lines()[index]
            time.sleep(0.05)
        raise AssertionError(f"no journal entry {fields} within {timeout}s; journal: {self.lines()[start:]}")


class StandIn:
    """The runtime and the opener, set up in the prefix of a harness.Wine. Without a runtime folder
    the prefix has no runtime at all, as a plain Wine has none; without a recorder the prefix keeps
    its own handlers."""

    def __init__(self, wine, runtime_folder, recorder=None):
        self.wine = wine
        self.journal = Journal(os.path.join(wine.root, "journal.txt"))
        self.commands = os.path.join(wine.root, "commands.txt")
        self.opened_log = os.path.join(wine.root, "opened.txt")
        open(self.commands, "w").close()
        wine.env.update(TAVIQ_STAND_IN_JOURNAL=windows_path(self.journal.path),
                        TAVIQ_STAND_IN_COMMANDS=windows_path(self.commands))
        if runtime_folder:
            wine.env["WEBVIEW2_BROWSER_EXECUTABLE_FOLDER"] = windows_path(runtime_folder)
        if recorder:
            self._register_opener(recorder)

    def _register_opener(self, recorder):
        wine = self.wine
        # HKEY_CLASSES_ROOT is the machine's Software\Classes: Wine merges no per-user classes into it.
        command = f'"{windows_path(recorder)}" "{windows_path(self.opened_log)}" "%1"'
        escaped = command.replace("\\", "\\\\").replace('"', '\\"')
        registration = os.path.join(wine.root, "opener.reg")
        with open(registration, "w", encoding="ascii") as reg:
            reg.write("REGEDIT4\n")
            for scheme in ("http", "https", "mailto", "tel"):
                reg.write(f'\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\{scheme}\\shell\\open\\command]\n@="{escaped}"\n')
        subprocess.run(["wine", "reg", "import", windows_path(registration)], env=wine.env, check=True,
                       capture_output=True)

    def command(self, line):
        """Hands the runtime one command and returns the journal position from which to look for its answer."""
        start = len(self.journal.lines())
        with open(self.commands, "a", encoding="utf-8") as commands:
            commands.write(line + "\n")
        return start

    def opened(self):
        try:
            with open(self.opened_log, encoding="utf-8") as log:
                return [line.rstrip("\n") for line in log]
        except FileNotFoundError:
            return []
