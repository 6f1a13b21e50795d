"""The Windows installer as a user meets it, under Wine: a quiet per-user installation into a fresh
prefix, the installed program started on the stand-in runtime, an upgrade from an older version
built from an older program, and the removal.

    msi_test.py MSI TAVIQ ICON PROBE RUNTIME_FOLDER MAKE_MSI_COMMAND...
"""

import filecmp
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "windows"))
from harness import Wine, main, windows_path  # noqa: E402
from msi_rows import table  # noqa: E402

MSI, TAVIQ, ICON, PROBE, RUNTIME = sys.argv[1:6]
MAKE_MSI = sys.argv[6:]
VERSION = re.search(r"-(\d+\.\d+\.\d+)-x64\.msi$", MSI).group(1)
RECEIVER = ("com.orenvaltis.taviq-sic", "com.orenvaltis.taviq-siw")
DOWNLOAD_PAGE = "https://developer.microsoft.com/microsoft-edge/webview2/consumer/"
STABLE_CLIENT = "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
RUN = r"Software\Microsoft\Windows\CurrentVersion\Run"
KEY_PATH = r"HKCU\Software\Oren Valtis\TAVIQ"
APPROVAL = r"Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run"


def shortcut(path):
    """Target, working folder and icon of a shell link (the [MS-SHLLINK] layout)."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    position, fields = 0x4C, {}
    if flags & 0x1:  # an item id list
        position += 2 + struct.unpack_from("<H", data, position)[0]
    if flags & 0x2:  # link info, with the local base path
        size, _, _, _, base = struct.unpack_from("<5I", data, position)
        fields["target"] = data[position + base:].split(b"\0")[0].decode("mbcs" if os.name == "nt" else "latin-1")
        position += size
    for bit, name in ((0x4, "name"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, position)[0]
            position += 2
            width = 2 if flags & 0x80 else 1
            text = data[position:position + width * count]
            fields[name] = (text.decode("utf-16-le") if width == 2 else text.decode("latin-1")).rstrip("\0")
            position += width * count
    return fields


class Installer(Wine):
    def __init__(self, windows="win10"):
        """`windows`: the version of Windows the prefix reports (winecfg's names); TAVIQ needs 10."""
        super().__init__()
        self.windows = windows

    def __enter__(self):
        super().__enter__()
        subprocess.run(["wine", "winecfg", "/v", self.windows], env=self.env, check=True, capture_output=True,
                       timeout=60)
        users = os.path.join(self.prefix, "drive_c", "users")
        self.user = next(u for u in os.listdir(users) if u != "Public" and os.path.isdir(os.path.join(users, u)))
        self.home = os.path.join(users, self.user)
        self.env.pop("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", None)
        # Where Wine's menu builder would put the menu entries and icons of what is installed.
        self.menus = os.path.join(self.root, "data")
        self.env["XDG_DATA_HOME"] = self.menus
        return self

    def path(self, *parts):
        return os.path.join(self.home, *parts)

    def program(self):
        return self.path("AppData", "Local", "Programs", "TAVIQ", "taviq.exe")

    def installed_program(self):
        return rf"C:\users\{self.user}\AppData\Local\Programs\TAVIQ\taviq.exe"

    def msiexec(self, *arguments, status=0):
        log = os.path.join(self.root, f"msiexec-{time.monotonic_ns()}.log")
        done = subprocess.run(["wine", "msiexec", *arguments, "/qn", "/l*v", windows_path(log)], env=self.env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=120)
        with open(log, "rb") as f:
            text = f.read().decode("utf-8", "replace")
        # Wine's exit status is the low byte of msiexec's.
        assert done.returncode == status & 0xFF, (arguments, done.returncode, text[-3000:])
        return text

    def reg(self, *arguments, check=True):
        done = subprocess.run(["wine", "reg", *arguments], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
        assert not check or done.returncode == 0, (arguments, done.stdout, done.stderr)
        return done.returncode == 0

    def values(self, key):
        """The values of a key, by name ("" for none), or None when the key does not exist."""
        done = subprocess.run(["wine", "reg", "query", key], env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)
        if done.returncode != 0:
            return None
        found = {}
        for line in done.stdout.decode("utf-8", "replace").splitlines():
            match = re.match(r"^    (.*?)    (REG_\w+)    ?(.*)$", line)
            if match:
                found[match.group(1)] = match.group(3)
        return found

    def entries(self):
        """The Installed apps entries named TAVIQ, machine-wide or the user's: {product code: values}."""
        found = {}
        for hive in ("HKLM", "HKCU"):
            done = subprocess.run(["wine", "reg", "query", hive + "\\" + UNINSTALL], env=self.env,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
            for key in re.findall(r"^HKEY_\S+\\(\{[0-9A-F-]{36}\})\s*$", done.stdout.decode("utf-8", "replace"), re.M):
                values = self.values(f"{hive}\\{UNINSTALL}\\{key}")
                if values and values.get("DisplayName") == "TAVIQ":
                    found[key] = values
        return found

    def install_runtime(self):
        """The stand-in runtime as the updater records an installed one, its versioned folder under HKCU."""
        folder = os.path.join(self.root, "EdgeWebView", "131.0.2903.146")
        os.makedirs(os.path.dirname(folder))
        os.symlink(os.path.abspath(RUNTIME), folder)
        self.reg("add", rf"HKCU\Software\Microsoft\EdgeUpdate\ClientState\{STABLE_CLIENT}", "/v", "EBWebView", "/t",
                 "REG_SZ", "/d", windows_path(folder), "/f")
        self.env["TAVIQ_STAND_IN_JOURNAL"] = windows_path(os.path.join(self.root, "journal.txt"))

    def window(self, *window):
        return re.search(r"pid=(\d+)", self.run(PROBE, "window", *window))

    def start_installed(self, *arguments):
        taviq = self.start(self.program(), *arguments)
        self.until(lambda: self.window("taviq-window"), timeout=40, what="the installed program's window")
        self.until(lambda: self.run(PROBE, "tray-icon", "exists") == "present", timeout=20, what="the tray icon")
        return taviq

    def run_value(self):
        """The start-at-login command line, in whichever hive the program could write."""
        for hive in ("HKLM", "HKCU"):
            value = (self.values(f"{hive}\\{RUN}") or {}).get("TAVIQ")
            if value:
                return value
        return None

    def profile(self):
        return self.path("AppData", "Local", "com.orenvaltis.taviq")

    def running_copies(self):
        """The command lines of the running copies of the installed program, after a moment in which
        one that an installation started would have come up."""
        time.sleep(3)
        return [arguments for arguments in self.running("taviq.exe")
                if arguments[0].lower() == self.installed_program().lower()]


def older_program(path, version, output):
    """A copy of the program that says it is an older version: the numbers of its version resource's
    fixed part, and its version strings, which are as long as the new ones."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    start = data.index("VS_VERSION_INFO".encode("utf-16-le"))
    fixed = data.index(struct.pack("<I", 0xFEEF04BD), start)
    major, minor, patch = map(int, version.split("."))
    struct.pack_into("<IIII", data, fixed + 8, major << 16 | minor, patch << 16, major << 16 | minor, patch << 16)
    old, new = VERSION.encode("utf-16-le") + b"\0\0", version.encode("utf-16-le") + b"\0\0"
    assert len(old) == len(new)
    block = data[start:start + 2048]
    assert block.count(old) == 2, "FileVersion and ProductVersion"
    data[start:start + 2048] = block.replace(old, new)
    with open(output, "wb") as f:
        f.write(data)


def test_the_msi_installs_per_user_and_its_removal_leaves_only_the_profile():
    summary = subprocess.run(["msiinfo", "suminfo", MSI], capture_output=True, text=True, check=True).stdout
    # Word count bit 3: no elevation needed; and no ALLUSERS that would make it machine-wide.
    assert int(re.search(r"^Source: (\d+)", summary, re.M).group(1)) & 8, summary
    properties = subprocess.run(["msiinfo", "export", MSI, "Property"], capture_output=True, text=True,
                                check=True).stdout
    assert not re.search(r"^ALLUSERS\t", properties, re.M), properties

    with Installer() as wine:
        log = wine.msiexec("/i", windows_path(MSI))
        # No runtime in a plain prefix: it installs all the same and says where the runtime is.
        assert "needs the WebView2 Runtime" in log and DOWNLOAD_PAGE in log, log[-3000:]
        # A first installation starts nothing.
        assert wine.running_copies() == []
        assert filecmp.cmp(wine.program(), TAVIQ, shallow=False)
        assert os.path.isfile(os.path.join(os.path.dirname(wine.program()), "NOTICES.txt"))
        # The component's key path, in the user's hive.
        assert wine.values(KEY_PATH) == {"Version": VERSION}, wine.values(KEY_PATH)
        made = [os.path.join(folder, name) for folder, _, names in os.walk(wine.menus) for name in names]
        assert not made, made

        link = shortcut(wine.path("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                  "TAVIQ.lnk"))
        assert link["target"] == wine.installed_program(), link
        icon = link["icon"].replace("C:\\", os.path.join(wine.prefix, "drive_c") + "/").replace("\\", "/")
        assert filecmp.cmp(icon, ICON, shallow=False), link

        entries = wine.entries()
        assert len(entries) == 1, entries
        (code, entry), = entries.items()
        assert (entry["DisplayName"], entry["Publisher"], entry["DisplayVersion"]) == ("TAVIQ", "Oren Valtis",
                                                                                      VERSION), entry
        installed_kib = (os.path.getsize(TAVIQ) + 1023) // 1024
        assert int(entry["Size"]) == installed_kib, entry
        # The entry's icon is the product's, which the installer keeps in its own folder.
        product_icon = subprocess.run(["wine", "reg", "query", r"HKCU\Software\Microsoft\Installer\Products", "/s",
                                       "/v", "ProductIcon"], env=wine.env, capture_output=True, text=True).stdout
        assert f"{code}\\program.ico" in product_icon, product_icon

        # The machine's approval key, as Explorer makes it, so that the program writes both values.
        wine.reg("add", f"HKLM\\{APPROVAL}", "/f")
        wine.install_runtime()
        # Wine keeps no AppUserModel ID, but its trace of the call says which the program set.
        wine.env["WINEDEBUG"] = "-all,fixme+shcore"
        taviq = wine.start_installed()
        (model_id,) = [row["PropVariantValue"] for row in table(MSI, "MsiShortcutProperty")
                       if row["Shortcut_"] == "StartMenu" and row["PropertyKey"] == "System.AppUserModel.ID"]
        taviq.expect(r':fixme:shcore:SetCurrentProcessExplicitAppUserModelID L"%s"' % re.escape(model_id))
        wine.env["WINEDEBUG"] = "-all"
        wine.choose_from_tray(PROBE, "boot")
        # Under Wine the machine's key is writable, so that is where the program registers itself.
        command = f'"{wine.installed_program()}" --hidden'
        wine.until(lambda: (wine.values(f"HKLM\\{RUN}") or {}).get("TAVIQ") == command, timeout=20,
                   what=f"the run value {command}")
        assert (wine.values(f"HKLM\\{APPROVAL}") or {}).get("TAVIQ") == "020000000000000000000000"
        assert os.path.isdir(wine.profile())

        # Both start-at-login places of both hives, with a neighbour that is not TAVIQ's.
        for hive in ("HKLM", "HKCU"):
            for key in (RUN, APPROVAL):
                wine.reg("add", f"{hive}\\{key}", "/v", "Neighbour", "/t", "REG_SZ", "/d", "kept", "/f")
        # A registration left in the user's hive, as an ordinary user's TAVIQ writes it on Windows.
        wine.reg("add", f"HKCU\\{RUN}", "/v", "TAVIQ", "/t", "REG_SZ", "/d", "old", "/f")
        wine.reg("add", f"HKCU\\{APPROVAL}", "/v", "TAVIQ", "/t", "REG_BINARY", "/d", "020000000000000000000000",
                 "/f")

        # Removed while it runs: the program is asked to close first and ends as after Quit.
        wine.msiexec("/x", code)
        assert taviq.wait(30) == 0
        assert wine.running_copies() == []
        # Wine's msi removes the folders of the RemoveFile table before the files in them, so it
        # leaves the emptied Programs folder that Windows removes; msi_tables_test.py checks the rows.
        assert not os.path.exists(os.path.dirname(wine.program())), os.listdir(os.path.dirname(wine.program()))
        assert wine.values(KEY_PATH) is None, wine.values(KEY_PATH)
        assert not os.path.exists(wine.path("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                            "TAVIQ.lnk"))
        assert wine.entries() == {}
        for hive in ("HKLM", "HKCU"):
            for key in (RUN, APPROVAL):
                left = {name: value for name, value in wine.values(f"{hive}\\{key}").items() if name != "(Default)"}
                assert left == {"Neighbour": "kept"}, (hive, key, left)
        # The site profile is the user's data.
        assert os.path.isdir(wine.profile())


def test_a_newer_msi_replaces_an_older_one_and_keeps_the_users_choices():
    major, minor, patch = map(int, VERSION.split("."))
    older_version = f"{major}.{minor}.{patch - 1}" if patch else f"{major}.{minor - 1}.99" if minor else \
        f"{major - 1}.99.99"
    with tempfile.TemporaryDirectory(prefix="taviq-older-msi-") as folder:
        older_exe = os.path.join(folder, "taviq.exe")
        older_program(TAVIQ, older_version, older_exe)
        older = os.path.join(folder, f"TAVIQ-{older_version}-x64.msi")
        subprocess.run([*MAKE_MSI, "--version", older_version, "--program", older_exe, "--output", older], check=True)
        # Windows replaces a file on disk by a newer version only when the File table says so.
        (program,) = [row for row in table(older, "File") if row["FileName"] == "taviq.exe"]
        assert program["Version"] == older_version + ".0", program
        with Installer() as wine:
            wine.install_runtime()
            log = wine.msiexec("/i", windows_path(older))
            assert filecmp.cmp(wine.program(), older_exe, shallow=False)
            # An installed runtime: no word about it.
            assert "needs the WebView2 Runtime" not in log
            (older_code, entry), = wine.entries().items()
            assert entry["DisplayVersion"] == older_version
            taviq = wine.start_installed()
            wine.choose_from_tray(PROBE, "boot")
            wine.until(wine.run_value, what="the run value")
            command = wine.run_value()

            wine.msiexec("/i", windows_path(MSI))
            assert taviq.wait(30) == 0, "the running copy was not asked to close"
            # The closed copy comes back in the new version, hidden.
            assert wine.until(wine.running_copies, timeout=30, what="the new version running") == \
                [[wine.installed_program(), "--hidden"]]
            assert re.search(r"^visible=0 ", wine.run(PROBE, "window", "taviq-window")), "the window is shown"
            entries = wine.entries()
            assert len(entries) == 1 and older_code not in entries, entries
            (_, entry), = entries.items()
            assert entry["DisplayVersion"] == VERSION, entry
            assert filecmp.cmp(wine.program(), TAVIQ, shallow=False), "the older program stayed"
            assert wine.run_value() == command, (wine.run_value(), command)
            assert os.path.isdir(wine.profile())


def test_windows_older_than_10_version_1607_is_refused():
    with Installer(windows="win7") as wine:
        # ERROR_INSTALL_FAILURE: a launch condition failed. A quiet Wine logs no message of it;
        # msi_tables_test.py checks the message's row.
        log = wine.msiexec("/i", windows_path(MSI), status=1603)
        assert "Property(S): WINDOWSBUILD = 7601" in log
        assert not os.path.exists(wine.program())
        assert wine.entries() == {}


if __name__ == "__main__":
    main([test_the_msi_installs_per_user_and_its_removal_leaves_only_the_profile,
          test_a_newer_msi_replaces_an_older_one_and_keeps_the_users_choices,
          test_windows_older_than_10_version_1607_is_refused])
