"""The Windows installer's tables against the Windows Installer rules that Wine's msi does not apply
and no validator checks here: what a real Windows does with the package follows from them.

    msi_tables_test.py MSI MAKE_MSI_COMMAND...
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "windows"))
from harness import main  # noqa: E402
from msi_rows import table  # noqa: E402

MSI = sys.argv[1]
MAKE_MSI = sys.argv[2:]
VERSION = re.search(r"-(\d+\.\d+\.\d+)-x64\.msi$", MSI).group(1)
# The folders of the user's profile that Windows Installer knows by name; what it makes below them
# for a per-user package must be removed again (ICE64), and what it installs there needs a key path
# in the user's hive (ICE38).
PROFILE_FOLDERS = {"AppDataFolder", "LocalAppDataFolder", "ProgramMenuFolder", "StartMenuFolder", "StartupFolder",
                   "DesktopFolder", "PersonalFolder", "FavoritesFolder", "SendToFolder", "TemplateFolder"}
HKCU = "1"
REGISTRY_KEY_PATH = 0x4
UNINSTALL = 0x2
IN_SCRIPT, NO_IMPERSONATE = 0x400, 0x800  # custom action type bits
HKLM = "2"


def sequence(msi, name="InstallExecuteSequence"):
    return {row["Action"]: int(row["Sequence"]) for row in table(msi, name)}


def profile_folders(msi):
    """The package's folders that lie in the user's profile, by id: True for the named ones."""
    parents = {row["Directory"]: row["Directory_Parent"] for row in table(msi, "Directory")}

    def in_profile(directory):
        while directory:
            if directory in PROFILE_FOLDERS:
                return True
            directory = parents.get(directory)
        return False

    return {directory: directory in PROFILE_FOLDERS for directory in parents if in_profile(directory)}


def rule_breaks(msi):
    """Every break of the rules below, as one line each."""
    breaks = []
    files = {row["FileName"].split("|")[-1]: row for row in table(msi, "File")}
    program = files.get("taviq.exe")
    if program is None:
        return ["no taviq.exe in the File table"]
    # A versioned file on disk is replaced only by an entry with a version (and keeps no hash).
    if (program["Version"], program["Language"]) != (VERSION + ".0", "0"):
        breaks.append(f"taviq.exe's File entry has version {program['Version']!r}, language {program['Language']!r}")
    if any(row["File_"] == program["File"] for row in table(msi, "MsiFileHash")):
        breaks.append("taviq.exe, a versioned file, has an MsiFileHash row")

    actions = sequence(msi)
    # The older version goes before anything of the new one is installed.
    if not actions["InstallValidate"] < actions.get("RemoveExistingProducts", -1) < actions["InstallInitialize"]:
        breaks.append(f"RemoveExistingProducts at {actions.get('RemoveExistingProducts')}, not between "
                      "InstallValidate and InstallInitialize")
    # The running copy is closed only by an installation that gets as far as its files.
    close = actions["CloseRunningProgram"]
    before = [action for action, number in actions.items() if close < number < actions["InstallValidate"]]
    if close < max(actions["FindRelatedProducts"], actions["LaunchConditions"], actions["CostFinalize"]) or before:
        breaks.append(f"CloseRunningProgram at {close}, not just before InstallValidate ({before})")
    if not actions["CostFinalize"] < actions["CheckWebViewRuntime"] < actions["InstallValidate"]:
        breaks.append(f"CheckWebViewRuntime at {actions['CheckWebViewRuntime']}")
    if not actions["RemoveExistingProducts"] < actions["RemoveStartAtLogin"] < actions["InstallInitialize"]:
        breaks.append(f"RemoveStartAtLogin at {actions['RemoveStartAtLogin']}")
    # The newer version's note that the older one's removal is part of an upgrade brackets it.
    if not actions["FindRelatedProducts"] < actions["NoteUpgrade"] < actions["RemoveExistingProducts"] \
            < actions["ForgetUpgrade"] < actions["InstallInitialize"]:
        breaks.append(f"NoteUpgrade at {actions['NoteUpgrade']}, ForgetUpgrade at {actions['ForgetUpgrade']}")

    # ICE68: only a deferred action runs as another user than the one who installs.
    for action in table(msi, "CustomAction"):
        if int(action["Type"]) & NO_IMPERSONATE and not int(action["Type"]) & IN_SCRIPT:
            breaks.append(f"custom action {action['Action']} has type {action['Type']}: NoImpersonate without InScript")

    # The Start menu entry carries the program's AppUserModel ID, a table of Windows Installer 5.0.
    schema = int(re.search(r"^Version: (\d+)", subprocess.run(["msiinfo", "suminfo", msi], capture_output=True,
                                                               text=True).stdout, re.M).group(1))
    ids = [row for row in table(msi, "MsiShortcutProperty") if row["PropertyKey"] == "System.AppUserModel.ID"]
    if schema < 500 or [row["Shortcut_"] for row in ids] != [row["Shortcut"] for row in table(msi, "Shortcut")]:
        breaks.append(f"schema {schema}, AppUserModel IDs {ids}: not one for each shortcut")

    # Windows older than 10, version 1607 is refused: a launch condition on the build number, which
    # AppSearch reads from the system before the conditions are evaluated.
    builds = {row["Signature_"] for row in table(msi, "RegLocator") if row["Root"] == HKLM and
              row["Key"] == r"SOFTWARE\Microsoft\Windows NT\CurrentVersion" and row["Name"] == "CurrentBuildNumber"}
    found = {row["Property"] for row in table(msi, "AppSearch") if row["Signature_"] in builds}
    conditions = [row for row in table(msi, "LaunchCondition")
                  if any(re.search(rf"\b{name} >= 14393\b", row["Condition"]) for name in found)]
    order = [sequence(msi, name) for name in ("InstallExecuteSequence", "InstallUISequence")]
    if not conditions or "1607" not in conditions[0]["Description"] or \
            not all(actions.get("AppSearch", 10**6) < actions["LaunchConditions"] for actions in order):
        breaks.append(f"no launch condition on the build number: {table(msi, 'LaunchCondition')}")

    # ICE38, ICE43: a per-user component, or one with a shortcut, has a value of the user's hive as
    # its key path.
    folders = profile_folders(msi)
    registry = {row["Registry"]: row for row in table(msi, "Registry")}
    shortcuts = {row["Component_"] for row in table(msi, "Shortcut")}
    for component in table(msi, "Component"):
        if component["Directory_"] not in folders and component["Component"] not in shortcuts:
            continue
        key = registry.get(component["KeyPath"])
        if not int(component["Attributes"]) & REGISTRY_KEY_PATH or key is None or key["Root"] != HKCU:
            breaks.append(f"component {component['Component']} has key path {component['KeyPath']!r}, "
                          "not a value of HKEY_CURRENT_USER")
    # ICE64: a folder made in the user's profile is removed with the package.
    removed = {row["DirProperty"] for row in table(msi, "RemoveFile")
               if not row["FileName"] and int(row["InstallMode"]) & UNINSTALL}
    for directory, named in folders.items():
        if not named and directory not in removed:
            breaks.append(f"folder {directory} in the user's profile has no RemoveFile entry")
    return breaks


def test_the_package_keeps_the_rules_of_a_per_user_upgrade():
    breaks = rule_breaks(MSI)
    assert not breaks, "\n".join(breaks)


def test_eight_builds_give_the_same_package():
    with tempfile.TemporaryDirectory(prefix="taviq-msi-builds-") as folder:
        built = []
        for index in range(8):
            path = os.path.join(folder, f"{index}", os.path.basename(MSI))
            subprocess.run([*MAKE_MSI, "--version", VERSION, "--output", path], check=True)
            built.append(path)
        orders = {tuple(tuple(sorted(sequence(path, name).items())) for name in ("InstallExecuteSequence",
                                                                                   "InstallUISequence"))
                  for path in built}
        assert len(orders) == 1, orders
        contents = set()
        for path in built:
            with open(path, "rb") as f:
                contents.add(f.read())
        assert len(contents) == 1, "eight builds of the same files differ"


if __name__ == "__main__":
    main([test_the_package_keeps_the_rules_of_a_per_user_upgrade, test_eight_builds_give_the_same_package])
