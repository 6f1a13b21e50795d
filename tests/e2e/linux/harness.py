"""What the end-to-end tests run the real program in: a virtual X display with a window manager, a
private session bus, a home of its own with a stand-in default browser, the demo site, and a
stand-in tray host that calls the tray icon like a panel."""
import grp
import json
import os
import pwd
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from gi.repository import Gio, GLib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "demo"))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from server import DemoSite  # noqa: E402
from xvfb import start_xvfb  # noqa: E402

APP_ID = "com.orenvaltis.taviq"

# With this file at the root GTK takes the machine for a sandbox: it leaves _NET_WM_PID off its
# windows and sends notifications and printing to portals, so tests that find windows by pid or
# watch notifications cannot pass here.
if os.path.exists("/.flatpak-info"):
    print("NOTE: /.flatpak-info exists, so GTK believes it runs sandboxed: windows carry no _NET_WM_PID and "
          "notifications go to portals; the tests that need them fail on this machine", file=sys.stderr, flush=True)


# Waits are long: on a busy machine (parallel builds and tests) a first page load with software GL
# can take many seconds. A condition that holds ends the wait at once.
WAIT = 45.0
# The tray menu's entries by the program's ids, with the text each shows: tests choose an entry by
# its id, wherever the menu puts it.
MENU_TEXTS = {"room": "Open the room", "lees": "Open Read", "boot": "Start at login",
              "restart": "Restart TAVIQ", "quit": "Quit TAVIQ"}


def wait_until(condition, timeout=WAIT, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


class Session:
    """One virtual desktop session; every process it starts ends with it."""

    def __init__(self, tray_host=True, site=DemoSite, accessibility=False, wayland=False):
        self.dir = tempfile.mkdtemp(prefix="taviq-e2e-")
        self.processes = []
        self._closed = threading.Event()
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "TAVIQ_URL", "TAVIQ_STALE_SECS"):
            self.env.pop(name, None)
        home = self._mkdir("home")
        self.env.update({
            "HOME": home,
            "XDG_DATA_HOME": self._mkdir("home/.local/share"),
            "XDG_CONFIG_HOME": self._mkdir("home/.config"),
            "XDG_CACHE_HOME": self._mkdir("home/.cache"),
            "XDG_CONFIG_DIRS": self._mkdir("etc-xdg"),
            "XDG_RUNTIME_DIR": self._mkdir("runtime", 0o700),
            "GDK_BACKEND": "x11",
            "GDK_SCALE": "1",
            "LIBGL_ALWAYS_SOFTWARE": "1",
            "STANDIN_BROWSER_LOG": os.path.join(self.dir, "browser.log"),
        })
        # Without an assistive technology to serve, GTK need not export its widgets.
        if not accessibility:
            self.env.update({"NO_AT_BRIDGE": "1", "GTK_A11Y": "none"})
        try:
            if wayland:
                self._start_wayland()
            else:
                self._start_display()
            self._start_bus()
            self._install_browser()
            self.site = site()
            self.tray = None
            self.notifier = None
            if tray_host:
                self.start_tray_host()
        except BaseException:
            self.close()
            raise

    def _mkdir(self, path, mode=0o755):
        full = os.path.join(self.dir, path)
        os.makedirs(full, mode=mode, exist_ok=True)
        return full

    def _spawn(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def _start_display(self):
        self.env["DISPLAY"] = start_xvfb(self._spawn, "1920x1080x24")
        # A busy machine (parallel builds) can take a while to bring the window manager up; one that
        # ended before it was ready is started again.
        log = os.path.join(self.dir, "openbox.log")
        for _ in range(3):
            with open(log, "a") as errors:
                openbox = self._spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=errors)
            ready = wait_until(lambda: openbox.poll() is not None or subprocess.run(
                ["wmctrl", "-m"], env=self.env, capture_output=True).returncode == 0, timeout=60, step=0.2)
            if openbox.poll() is None:
                if ready:
                    return
                break
        with open(log) as errors:
            raise RuntimeError("openbox did not start: " + errors.read())

    def _start_wayland(self):
        """A headless Wayland session: sway, drawing in memory, in a runtime folder of its own. It
        floats every window (so that a window keeps the size it asks for) and, as a desktop does,
        focuses a window asked for with a valid activation token."""
        runtime = self._mkdir("sway", 0o700)
        config = os.path.join(self.dir, "sway.config")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1920x1080\nfocus_on_window_activation focus\n"
                    "for_window [app_id=\".*\"] floating enable\n")
        env = {"PATH": os.environ["PATH"], "HOME": runtime, "XDG_RUNTIME_DIR": runtime, "WLR_BACKENDS": "headless",
               "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        command = ["sway", "-c", config]
        if os.geteuid() == 0:
            # sway will not run as root: it runs as nobody, who may pass through the session's folder.
            os.chown(runtime, pwd.getpwnam("nobody").pw_uid, grp.getgrnam("nogroup").gr_gid)
            os.chmod(self.dir, 0o711)
            os.chmod(config, 0o644)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        with open(os.path.join(self.dir, "sway.log"), "w") as log:
            sway = subprocess.Popen(command, env=env, start_new_session=True, stdout=log, stderr=subprocess.STDOUT)
        self.processes.append(sway)

        def sockets():
            names = os.listdir(runtime)
            display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            return (display[0], ipc[0]) if display and ipc else None
        found = wait_until(lambda: sway.poll() is not None or sockets(), timeout=60)
        if sway.poll() is not None or not found:
            with open(os.path.join(self.dir, "sway.log")) as log:
                raise RuntimeError("sway did not start: " + log.read())
        display, ipc = sockets()
        self.sway_socket = os.path.join(runtime, ipc)
        # The program, its web processes and the tools reach the display through the session's own
        # runtime folder, as in a desktop session (WebKit's sandbox lets the web process see no other).
        os.chmod(os.path.join(runtime, display), 0o666)
        os.link(os.path.join(runtime, display), os.path.join(self.env["XDG_RUNTIME_DIR"], "wayland-0"))
        self.env.update({"GDK_BACKEND": "wayland", "WAYLAND_DISPLAY": "wayland-0"})

    def sway(self, *args):
        """What swaymsg answers, as JSON."""
        out = subprocess.run(["swaymsg", "-s", self.sway_socket, "-r", *args], capture_output=True, text=True).stdout
        return json.loads(out) if out.strip() else None

    def views(self):
        """The compositor's windows: app_id, name (the title), border ("normal" is the compositor's
        frame, "csd" a frame the client must draw), focused, window_rect (the client area)."""
        found = []

        def walk(node):
            if node.get("pid"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.sway("-t", "get_tree"))
        return found

    def _start_bus(self):
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.bus = Gio.DBusConnection.new_for_address_sync(self.env["DBUS_SESSION_BUS_ADDRESS"], flags, None, None)

    def _install_browser(self):
        applications = self._mkdir("home/.local/share/applications")
        with open(os.path.join(applications, "standin-browser.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Stand-in browser\n"
                    "Exec=%s %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;\n"
                    % os.path.join(HERE, "standin_browser.sh"))
        # It takes mailto: too, so that an address the program must not open would be seen.
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/http=standin-browser.desktop\n"
                    "x-scheme-handler/https=standin-browser.desktop\nx-scheme-handler/mailto=standin-browser.desktop\n")

    # The stand-in tray host.
    def start_tray_host(self):
        self.tray = self._spawn([sys.executable, os.path.join(HERE, "tray_host.py")], stdout=subprocess.PIPE,
                                text=True)
        self._tray_lines = queue.Queue()
        stream = self.tray.stdout
        threading.Thread(target=lambda: [self._tray_lines.put(line) for line in stream], daemon=True).start()
        if not self._tray_lines.get(timeout=WAIT).startswith("watcher"):
            raise RuntimeError("the tray host did not start")

    def stop_tray_host(self):
        self.tray.terminate()
        self.tray.wait(10)
        self.tray = None

    def registered_item(self, timeout=WAIT):
        """The bus name of the next item that registers with the tray host."""
        try:
            line = self._tray_lines.get(timeout=timeout)
        except queue.Empty:
            return None
        if line.startswith("refused"):
            raise AssertionError("the tray host refused the item: " + line.strip())
        return line.split()[1] if line.startswith("registered") else None

    def tray_items(self):
        """The items the tray host holds registered now."""
        watcher = "org.kde.StatusNotifierWatcher"
        return self.call(watcher, "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", (watcher, "RegisteredStatusNotifierItems")), "(v)")[0]

    def call(self, name, path, interface, method, parameters=None, reply=None):
        result = self.bus.call_sync(name, path, interface, method, parameters,
                                    GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 10000, None)
        return result.unpack() if result is not None else None

    def on_bus(self, pid):
        """Whether the process has a connection to the session bus."""
        bus = ("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus")
        for name in self.call(*bus, "ListNames", None, "(as)")[0]:
            if name.startswith(":"):
                try:
                    if self.call(*bus, "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), "(u)")[0] == pid:
                        return True
                except GLib.Error:
                    pass  # gone meanwhile
        return False

    def activate(self, item, token=None):
        """A left click on the item; with a token, as a Wayland panel hands it over just before."""
        if token is not None:
            self.call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "ProvideXdgActivationToken",
                      GLib.Variant("(s)", (token,)))
        self.call(item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", GLib.Variant("(ii)", (0, 0)))

    def item_property(self, item, name):
        return self.call(item, "/StatusNotifierItem", "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)), "(v)")[0]

    def menu(self, item):
        """The menu as the panel reads it: [(id, properties)] of the root's children."""
        menu_path = self.item_property(item, "Menu")
        revision, (root, props, children) = self.call(item, menu_path, "com.canonical.dbusmenu", "GetLayout",
                                                      GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        return [(child[0], child[1]) for child in children]

    def menu_entry(self, item, entry_id):
        """The entry of the program's id as the panel reads it: (number, properties)."""
        for number, props in self.menu(item):
            if props.get("label") == MENU_TEXTS[entry_id]:
                return number, props
        raise KeyError(entry_id)

    def click_menu(self, item, entry_id):
        number, _ = self.menu_entry(item, entry_id)
        self.call(item, self.item_property(item, "Menu"), "com.canonical.dbusmenu", "Event",
                  GLib.Variant("(isvu)", (number, "clicked", GLib.Variant("s", ""), 0)))

    # The stand-in notification server.
    def start_notification_server(self):
        self.notifier = self._spawn([sys.executable, os.path.join(HERE, "notification_server.py")],
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self._notifications = queue.Queue()
        stream = self.notifier.stdout
        threading.Thread(target=lambda: [self._notifications.put(line) for line in stream], daemon=True).start()
        if self._notifications.get(timeout=WAIT).strip() != "ready":
            raise RuntimeError("the notification server did not start")
        self.notified = []

    def start_settings_portal(self, color_scheme):
        """A stand-in for the desktop's settings portal, answering that colour scheme."""
        self.portal = self._spawn([sys.executable, os.path.join(HERE, "settings_portal.py"), str(color_scheme)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        if self.portal.stdout.readline().strip() != "ready":
            raise RuntimeError("the settings portal did not start")

    def change_color_scheme(self, color_scheme):
        """The user switches the desktop's colour scheme: the portal says so to everyone listening."""
        self.portal.stdin.write("color-scheme %d\n" % color_scheme)
        self.portal.stdin.flush()
        if self.portal.stdout.readline().strip() != "changed":
            raise RuntimeError("the settings portal did not change the setting")

    def notifications(self):
        """Every notification the server was sent so far, oldest first."""
        while not self._notifications.empty():
            self.notified.append(json.loads(self._notifications.get()))
        return list(self.notified)

    def click_notification(self, number, action="default"):
        self.notifier.stdin.write("invoke %d %s\n" % (number, action))
        self.notifier.stdin.flush()

    # What the program's widgets tell assistive technologies, over the accessibility bus.
    def accessible_widgets(self):
        """(role, name) of every widget of the program's windows, the web page's own content left out."""
        address = self.call("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, "(s)")[0]
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

        accessible = "org.a11y.atspi.Accessible"

        def call(name, path, interface, method, parameters, reply):
            return bus.call_sync(name, path, interface, method, parameters, GLib.VariantType(reply),
                                 Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]

        found = []

        def walk(name, path):
            role = call(name, path, accessible, "GetRoleName", None, "(s)")
            label = call(name, path, "org.freedesktop.DBus.Properties", "Get", GLib.Variant("(ss)", (accessible, "Name")),
                         "(v)")
            found.append((role, label))
            if role != "widget":  # the web view: its page is not the program's own
                for child in call(name, path, accessible, "GetChildren", None, "(a(so))"):
                    walk(*child)

        try:
            for child in call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", accessible, "GetChildren",
                              None, "(a(so))"):
                walk(*child)
        finally:
            bus.close_sync(None)
        return found

    # The stand-in browser.
    def opened(self):
        try:
            with open(self.env["STANDIN_BROWSER_LOG"]) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def opened_environment(self):
        """The environment the stand-in browser was last started with."""
        with open(self.env["STANDIN_BROWSER_LOG"] + ".env") as f:
            return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line)

    # The program.
    def start(self, program, *arguments, env=None, **kwargs):
        full = dict(self.env, **(env or {}))
        process = subprocess.Popen([program, *arguments], env=full, start_new_session=True,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kwargs)
        self.processes.append(process)
        return process

    def x(self, *args):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True)
        return result.stdout if result.returncode == 0 else ""

    def windows(self, title, pid=None):
        args = ["xdotool", "search", "--name", "^%s$" % title]
        if pid is not None:
            args[2:2] = ["--all", "--pid", str(pid)]
        return [int(w) for w in self.x(*args).split()]

    def program_windows(self, pid):
        """Every top-level window of the process, whatever its title and state."""
        return [int(w) for w in self.x("xdotool", "search", "--all", "--pid", str(pid), "--name", "").split()]

    def watch_windows(self, title):
        """The ids of the windows with this title that appear from now on, until the session ends."""
        seen = set()

        def watch():
            while not self._closed.is_set():
                seen.update(self.windows(title))
                self._closed.wait(0.1)

        threading.Thread(target=watch, daemon=True).start()
        return seen

    def window_info(self, window):
        info = {}
        for line in self.x("xwininfo", "-id", str(window)).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return info

    def mapped_window(self, title, timeout=WAIT):
        def find():
            for window in self.windows(title):
                if self.window_info(window).get("Map State") == "IsViewable":
                    return window
            return None
        return wait_until(find, timeout)

    def window_icon(self, window):
        """The first image of the window's _NET_WM_ICON: (width, height, ARGB values)."""
        out = self.x("xprop", "-id", str(window), "-notype", "32c", "_NET_WM_ICON")
        values = [int(v) for v in out.partition("=")[2].replace("\n", "").split(",") if v.strip()]
        if len(values) < 2:
            return 0, 0, []
        return values[0], values[1], values[2:2 + values[0] * values[1]]

    def close_window(self, window):
        subprocess.run(["wmctrl", "-i", "-c", hex(window)], env=self.env, check=True)

    def close(self):
        self._closed.set()
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for process in reversed(self.processes):
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
            for stream in (process.stdin, process.stdout, process.stderr):
                if stream is not None:
                    stream.close()
        if hasattr(self, "site"):
            self.site.close()
        shutil.rmtree(self.dir, ignore_errors=True)


def program_processes(program, session):
    """Pids of the processes running this executable in this session (on its bus): other tests may
    run the same executable at the same time."""
    target = os.path.realpath(program)
    marker = ("DBUS_SESSION_BUS_ADDRESS=" + session.env["DBUS_SESSION_BUS_ADDRESS"]).encode()
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink("/proc/%s/exe" % entry) != target:
                    continue
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if marker in f.read().split(b"\0"):
                        pids.append(int(entry))
            except OSError:
                pass
    return sorted(pids)


def descendants(root):
    """The process and every process under it."""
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


def web_processes(root):
    """The WebKit web processes under a program's process."""
    pids = []
    for pid in descendants(root)[1:]:
        try:
            with open("/proc/%d/comm" % pid) as f:
                if f.read().startswith("WebKitWebProces"):
                    pids.append(pid)
        except OSError:
            pass
    return pids


def environment_of(pid):
    """The environment a process was started with."""
    with open("/proc/%d/environ" % pid, "rb") as f:
        return [entry.partition(b"=")[0].decode(errors="replace") for entry in f.read().split(b"\0") if entry]


def kill(pid):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass


def cpu_ticks(pid):
    """The CPU time a process has used so far (user and system), in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])
