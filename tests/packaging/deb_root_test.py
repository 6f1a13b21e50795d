"""The Debian package as a user meets it: installed with apt into a fresh Debian system (a
debootstrap root of the machine's own release, from the mirror its apt already uses), the installed
program started on the demo site under Xvfb, "Start at login" chosen from the tray, then purged.

    deb_root_test.py DEB CACHE_FOLDER

The bootstrapped base and the downloaded packages are kept in CACHE_FOLDER, so that a second run
needs the network only for apt's lists.
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "linux"))
from harness import Session, wait_until  # noqa: E402

DEB, CACHE = sys.argv[1], os.path.abspath(sys.argv[2])
PACKAGE = os.path.basename(DEB).split("_")[0]

# A private mount namespace: the root is bind-mounted onto itself (the web engine's sandbox needs
# "/" to be a mount point), with the kernel's file systems, the shared package cache, and the
# machine's /tmp, where the test's X display and session bus have their sockets. The mounts end
# with the command.
ENTER = r"""
set -e
root=$1 archives=$2
shift 2
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount --bind "$archives" "$root/var/cache/apt/archives"
mount --bind /tmp "$root/tmp"
exec chroot "$root" "$@"
"""


def apt_sources():
    """The machine's binary package sources, as (types, uris, suites, components, signed-by) dicts."""
    entries = []
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(path) as f:
            for stanza in re.split(r"\n\s*\n", f.read()):
                fields = dict(re.findall(r"^([\w-]+):\s*(.*)$", stanza, re.M))
                if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes") != "no":
                    entries.append({"uris": fields["URIs"].split(), "suites": fields["Suites"].split(),
                                    "components": fields.get("Components", "main").split(),
                                    "signed_by": fields.get("Signed-By")})
    for path in ["/etc/apt/sources.list", *sorted(glob.glob("/etc/apt/sources.list.d/*.list"))]:
        if os.path.exists(path):
            with open(path) as f:
                for line in f:
                    match = re.match(r"^deb\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)$", line)
                    if match:
                        signed = re.search(r"signed-by=(\S+)", match.group(1) or "")
                        entries.append({"uris": [match.group(2)], "suites": [match.group(3)],
                                        "components": match.group(4).split() or ["main"],
                                        "signed_by": signed and signed.group(1)})
    return entries


def release():
    with open("/etc/os-release") as f:
        return re.search(r"^VERSION_CODENAME=(\S+)", f.read(), re.M).group(1)


def base_system(codename, sources):
    """The cached bootstrap of a bare system, made once."""
    tarball = os.path.join(CACHE, f"debootstrap-{codename}.tar")
    if os.path.exists(tarball):
        return tarball
    mirror = next(entry["uris"][0] for entry in sources if codename in entry["suites"])
    folder = tempfile.mkdtemp(prefix="debootstrap-", dir=CACHE)
    try:
        # debootstrap mounts the kernel's file systems into the new root while it works: in a mount
        # namespace of its own, an interrupted run leaves none of them behind.
        subprocess.run(["unshare", "--mount", "--propagation", "private", "debootstrap", "--variant=minbase", codename,
                        folder, mirror], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["tar", "-C", folder, "-cf", tarball + ".part", "."], check=True)
        os.rename(tarball + ".part", tarball)
    finally:
        shutil.rmtree(folder)
    return tarball


class Root:
    """A throw-away copy of the base system with the machine's package sources."""

    def __init__(self, tarball, sources):
        self.path = tempfile.mkdtemp(prefix="root-", dir=CACHE)
        os.chmod(self.path, 0o755)
        self.archives = os.path.join(CACHE, "archives")
        os.makedirs(os.path.join(self.archives, "partial"), exist_ok=True)
        subprocess.run(["tar", "-C", self.path, "-xf", tarball], check=True)
        shutil.copy("/etc/resolv.conf", os.path.join(self.path, "etc", "resolv.conf"))
        with open(os.path.join(self.path, "etc", "apt", "sources.list"), "w") as f:
            for entry in sources:
                options = f"[signed-by={entry['signed_by']}] " if entry["signed_by"] else ""
                for uri in entry["uris"]:
                    for suite in entry["suites"]:
                        f.write(f"deb {options}{uri} {suite} {' '.join(entry['components'])}\n")

    def command(self, *arguments):
        return ["unshare", "--mount", "--propagation", "private", "sh", "-c", ENTER, "enter", self.path,
                self.archives, *arguments]

    def run(self, *arguments):
        done = subprocess.run(self.command("env", "DEBIAN_FRONTEND=noninteractive", *arguments),
                              capture_output=True, text=True)
        assert done.returncode == 0, (arguments, done.stdout[-3000:], done.stderr[-3000:])
        return done.stdout

    def file(self, path):
        return os.path.join(self.path, path.lstrip("/"))

    def remove(self):
        shutil.rmtree(self.path)


def test_install_run_and_purge(root):
    shutil.copy(DEB, root.file("/root"))
    root.run("apt-get", "update", "-qq")
    # Only what the package depends on, so that a missing dependency shows.
    root.run("apt-get", "install", "-y", "-qq", "--no-install-recommends", "/root/" + os.path.basename(DEB))
    files = [path for path in root.run("dpkg", "-L", PACKAGE).splitlines()
             if os.path.isfile(root.file(path)) or os.path.islink(root.file(path))]
    for path in ("/usr/bin/taviq", "/usr/share/applications/com.orenvaltis.taviq.desktop",
                 "/usr/share/metainfo/com.orenvaltis.taviq.metainfo.xml",
                 "/usr/share/icons/hicolor/scalable/apps/com.orenvaltis.taviq.svg",
                 *(f"/usr/share/icons/hicolor/{size}x{size}/apps/com.orenvaltis.taviq.png" for size in (48, 64, 256))):
        assert path in files, (path, files)

    session = Session()
    try:
        env = ["HOME=/root", "XDG_RUNTIME_DIR=/run/user/0", "DISPLAY=" + session.env["DISPLAY"],
               "DBUS_SESSION_BUS_ADDRESS=" + session.env["DBUS_SESSION_BUS_ADDRESS"], "GDK_BACKEND=x11",
               "NO_AT_BRIDGE=1", "GTK_A11Y=none", "LIBGL_ALWAYS_SOFTWARE=1", "TAVIQ_URL=" + session.site.home + "/"]
        os.makedirs(root.file("/run/user/0"), mode=0o700, exist_ok=True)
        taviq = session.start(*root.command("env", "-i", *env, "taviq"))
        item = session.registered_item(timeout=120)
        assert item, ("the installed program registered no tray icon",
                      taviq.poll() is not None and taviq.communicate()[1][-3000:])
        assert wait_until(lambda: session.site.reports("load"), timeout=120), "the demo page did not load"
        window = session.mapped_window("Oren Valtis")
        assert window
        # The desktop entry names the class of the program's window, which the desktop matches it by.
        with open(root.file("/usr/share/applications/com.orenvaltis.taviq.desktop")) as f:
            entry_class = re.search(r"^StartupWMClass=(.*)$", f.read(), re.M)
        window_class = re.search(r'^WM_CLASS\(STRING\) = "[^"]*", "([^"]*)"$',
                                 session.x("xprop", "-id", str(window), "WM_CLASS"), re.M)
        assert entry_class and window_class and entry_class.group(1) == window_class.group(1), (entry_class,
                                                                                             window_class)

        session.click_menu(item, "boot")
        entries = [root.file(folder + "/TAVIQ.desktop") for folder in ("/etc/xdg/autostart", "/root/.config/autostart")]
        written = wait_until(lambda: next((path for path in entries if os.path.exists(path)), None))
        assert written, "no autostart entry"
        with open(written) as f:
            autostart = f.read()
        assert re.search(r'^Exec="/usr/bin/taviq" --hidden$', autostart, re.M), autostart
        # Once the package is purged, a login skips the entry that the user's choice left.
        assert re.search(r"^TryExec=/usr/bin/taviq$", autostart, re.M), autostart

        session.click_menu(item, "quit")
        assert taviq.wait(60) == 0, taviq.communicate()[1][-3000:]
    finally:
        session.close()

    root.run("apt-get", "purge", "-y", "-qq", PACKAGE)
    left = [path for path in files if os.path.lexists(root.file(path))]
    assert not left, left


def main():
    # A termination (CTest's time-out) still removes the root.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    if os.geteuid() != 0:
        print("SKIP: a root of its own needs root's rights (mount, chroot)")
        return 77
    os.makedirs(CACHE, exist_ok=True)
    sources = apt_sources()
    root = Root(base_system(release(), sources), sources)
    try:
        test_install_run_and_purge(root)
    finally:
        root.remove()
    print("PASS test_install_run_and_purge")
    return 0


if __name__ == "__main__":
    sys.exit(main())
