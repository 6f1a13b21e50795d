"""taviq.exe itself under Wine, on the stand-in WebView2 runtime: its window, its tray, a second
start, Quit and Restart, a profile still held by the copy before, a web view that fails late, and
the window at two display scales."""

import os
import re
import shutil
import subprocess
import sys
import time

from harness import Wine, main
from stand_in import StandIn

EXE, PROBE, RUNTIME, DWMAPI = sys.argv[1:5]
RECEIVER = ("com.orenvaltis.taviq-sic", "com.orenvaltis.taviq-siw")
CALLBACK = "0x8001"  # the tray icon's callback message
WM_CLOSE, WM_SYSCOMMAND, SC_CLOSE, SC_MINIMIZE = "0x10", "0x112", "0xF060", "0xF020"
WM_LBUTTONUP = "0x202"
PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
NIN_SELECT, NIN_KEYSELECT = 0x400, 0x401
INVALID_STATE = "0x8007139F"  # HRESULT_FROM_WIN32(ERROR_INVALID_STATE): the profile runs otherwise configured
# Wine keeps no registration with Restart Manager, but its trace of the call says what was registered.
TRACE_RESTART = "-all,fixme+process"
RESTART_REGISTERED = r'^[0-9a-f]+:fixme:process:RegisterApplicationRestart \(L"(.*)",(\d+)\)$'
RESTART_FLAGS = "3"  # RESTART_NO_CRASH | RESTART_NO_HANG: an update or an installer still brings it back


class Taviq(Wine):
    def __enter__(self):
        super().__enter__()
        self.stand_in = StandIn(self, RUNTIME)
        return self

    def window(self, *window):
        found = re.match(r"visible=(\d) iconic=(\d) title=(.*) client=(\d+)x(\d+) pid=(\d+) .* hwnd=(\d+)$",
                         self.run(PROBE, "window", *window))
        return found and {"visible": found.group(1) == "1", "iconic": found.group(2) == "1", "title": found.group(3),
                          "client": (int(found.group(4)), int(found.group(5))), "pid": found.group(6),
                          "hwnd": found.group(7)}

    def main_window(self, visible=None):
        """The main window once it exists (and has the visibility asked for)."""
        return self.until(lambda: (lambda state: state if state and visible in (None, state["visible"]) else None)(
            self.window("taviq-window")), what=f"main window (visible={visible})")



def test_window_is_the_room_and_a_close_request_hides_it():
    with Taviq() as wine:
        taviq = wine.start(EXE)
        window = wine.main_window(visible=True)
        assert window["title"] == "Oren Valtis" and window["client"] == (1400, 860), window
        assert wine.run(PROBE, "tray-icon", "exists") == "present"
        # The user cannot make the client area smaller than 480 x 360.
        client = wine.run(PROBE, "resize", "taviq-window", "100", "100")
        width, height = map(int, re.match(r"client=(\d+)x(\d+)", client).groups())
        assert width >= 480 and height >= 360, client

        for close in ([WM_CLOSE, "0", "0"], [WM_SYSCOMMAND, SC_CLOSE, "0"]):
            wine.run(PROBE, "post", "taviq-window", *close)
            wine.main_window(visible=False)
            assert taviq.alive() and wine.run(PROBE, "tray-icon", "exists") == "present"
            # A left-button release on the icon brings the window back.
            wine.run(PROBE, "post", "taviq-tray", CALLBACK, "1", WM_LBUTTONUP)
            wine.main_window(visible=True)
        # Minimising is not a close; the tray brings a minimised window back restored.
        wine.run(PROBE, "post", "taviq-window", WM_SYSCOMMAND, SC_MINIMIZE, "0")
        wine.until(lambda: wine.window("taviq-window")["iconic"], what="minimised window")
        wine.run(PROBE, "post", "taviq-tray", CALLBACK, "1", WM_LBUTTONUP)
        wine.until(lambda: not wine.window("taviq-window")["iconic"], what="restored window")
        assert wine.window("taviq-window")["visible"]
        journal = open(wine.stand_in.journal.path, encoding="utf-8").read()
        assert re.search(r"^user-data-folder\t.*\\AppData\\Local\\com\.orenvaltis\.taviq\texists$", journal, re.M)


def test_the_keyboard_on_the_icon_or_a_selection_brings_back_the_hidden_window():
    with Taviq() as wine:
        taviq = wine.start(EXE, "--hidden")
        wine.main_window(visible=False)
        wine.until(lambda: wine.run(PROBE, "tray-icon", "exists") == "present", what="tray icon")
        # At version 4: the anchor point in wParam, the notice and the icon's id in lParam.
        for notice in (NIN_KEYSELECT, NIN_SELECT):
            wine.run(PROBE, "post", "taviq-tray", CALLBACK, str(1100 << 16 | 1500), str(1 << 16 | notice))
            wine.main_window(visible=True)
            wine.run(PROBE, "post", "taviq-window", WM_CLOSE, "0", "0")
            wine.main_window(visible=False)
        assert taviq.alive()


def test_moving_the_window_tells_the_web_view():
    with Taviq() as wine:
        wine.start(EXE)
        wine.main_window(visible=True)
        wine.stand_in.journal.wait("navigation-starting", ".*taviqapp.*", timeout=40)
        begin = len(wine.stand_in.journal.lines())
        assert wine.run(PROBE, "move", "taviq-window", "150", "120") == "frame=150,120"
        wine.stand_in.journal.wait("parent-moved", start=begin)


def test_second_start_brings_back_a_hidden_window_and_gives_way():
    with Taviq() as wine:
        taviq = wine.start(EXE, "--hidden")
        wine.main_window()
        time.sleep(1)
        assert not wine.main_window()["visible"], "shown at a hidden start"
        running = wine.until(lambda: wine.window(*RECEIVER), what="receiving window")["pid"]
        second = wine.start(EXE, "--hidden")
        status = second.wait(30)
        assert status == 0, "the second copy ended with status %r" % status
        wine.main_window(visible=True)
        assert taviq.alive(), "the running copy ended with status %r" % taviq.popen.returncode
        assert wine.window(*RECEIVER)["pid"] == running, "another process holds the receiving window"
        assert len(wine.running("taviq.exe")) == 1, wine.running("taviq.exe")


def test_a_second_start_while_the_first_copy_is_starting_up_brings_its_window_forward():
    with Taviq() as wine:
        # The first copy holds the claim and has its hidden window, its web view still being made.
        wine.env["TAVIQ_STAND_IN_HOLD"] = "controller"
        taviq = wine.start(EXE, "--hidden")
        running = wine.until(lambda: wine.window(*RECEIVER), what="receiving window")["pid"]
        wine.stand_in.journal.wait("create-controller")
        second = wine.start(EXE)
        status = second.wait(30)
        assert status == 0, "the second copy ended with status %r" % status
        wine.main_window(visible=True)
        wine.stand_in.command("complete-controller")
        wine.stand_in.journal.wait("navigate")
        assert taviq.alive(), "the running copy ended with status %r" % taviq.popen.returncode
        assert wine.window(*RECEIVER)["pid"] == running, "another process holds the receiving window"
        assert len(wine.running("taviq.exe")) == 1, wine.running("taviq.exe")
        assert [e[0] for e in wine.stand_in.journal.lines()].count("create-controller") == 1


def test_quit_ends_with_status_0_while_hidden():
    with Taviq() as wine:
        taviq = wine.start(EXE, "--hidden")
        wine.main_window(visible=False)
        wine.choose_from_tray(PROBE, "quit")
        assert taviq.wait(30) == 0


def remaining_lines(process):
    time.sleep(0.5)  # the reader thread's last lines
    while not process.lines.empty():
        process.seen.append(process.lines.get())
    return process.seen


def test_a_restart_manager_close_ends_with_status_0_and_registers_how_it_comes_back():
    with Taviq() as wine:
        wine.env["WINEDEBUG"] = TRACE_RESTART
        taviq = wine.start(EXE, "--hidden", "--later")
        assert taviq.expect(RESTART_REGISTERED, timeout=40).groups() == ("--later --hidden", RESTART_FLAGS)
        pid = wine.main_window(visible=False)["pid"]
        wine.run(PROBE, "post", "taviq-tray", CALLBACK, "1", WM_LBUTTONUP)
        assert taviq.expect(RESTART_REGISTERED).groups() == ("--later", RESTART_FLAGS)
        wine.run(PROBE, "post", "taviq-window", WM_CLOSE, "0", "0")
        assert taviq.expect(RESTART_REGISTERED).groups() == ("--later --hidden", RESTART_FLAGS)
        agreed, windows = map(int, re.match(r"agreed=(\d+) of (\d+)$", wine.run(PROBE, "end-session", pid)).groups())
        assert agreed == windows >= 3, (agreed, windows)
        assert taviq.wait(30) == 0
        # Nothing registered later: Restart Manager starts it again hidden.
        registered = [re.match(RESTART_REGISTERED, line) for line in remaining_lines(taviq)]
        assert [found.group(1) for found in registered if found][-1] == "--later --hidden", taviq.seen


def test_restart_leaves_one_new_process_with_the_same_arguments():
    with Taviq() as wine:
        taviq = wine.start(EXE, "--hidden", "two words")
        wine.main_window(visible=False)
        old = wine.until(lambda: wine.window(*RECEIVER), what="receiving window")["pid"]
        wine.choose_from_tray(PROBE, "restart")
        assert taviq.wait(30) == 0
        wine.until(lambda: (wine.window(*RECEIVER) or {}).get("pid") not in (None, old), what="new running copy")
        assert not wine.main_window()["visible"]
        running = wine.until(lambda: wine.running("taviq.exe"), what="new process")
        assert len(running) == 1 and running[0][1:] == ["--hidden", "two words"], running


def test_restart_shares_the_browser_process_that_the_old_copy_left_and_comes_back_when_it_ends():
    with Taviq() as wine:
        # The old copy's browser process keeps the profile folder a second and a half after it ended.
        wine.env["TAVIQ_STAND_IN_LINGER"] = "1500"
        taviq = wine.start(EXE)
        wine.main_window(visible=True)
        journal = wine.stand_in.journal
        journal.wait("navigation-starting", ".*taviqapp.*", timeout=40)
        old = wine.until(lambda: wine.window(*RECEIVER), what="receiving window")["pid"]
        begin = len(journal.lines())
        wine.choose_from_tray(PROBE, "restart")
        assert taviq.wait(30) == 0
        wine.until(lambda: (wine.window(*RECEIVER) or {}).get("pid") not in (None, old), what="new running copy")
        # Started with the same options, the new copy's environment joins it; when it ends, the view
        # that went with it is made anew on a browser process of its own.
        ended, _ = journal.wait("browser-process", "ended", start=begin, timeout=30)
        journal.wait("navigation-starting", ".*taviqapp.*", "proceeded", start=ended, timeout=30)
        steps = [entry[:2] for entry in journal.lines()[begin:]
                 if entry[0] in ("browser-process", "environment-completed", "process-failed")]
        assert steps == [["browser-process", "joined"], ["environment-completed", "S_OK"], ["browser-process", "ended"],
                         ["process-failed", "0"], ["browser-process", "own"], ["environment-completed", "S_OK"]], steps
        assert wine.main_window()["visible"]
        assert len(wine.running("taviq.exe")) == 1, wine.running("taviq.exe")


def test_restart_with_an_old_copy_slow_to_let_go_leaves_one_copy():
    with Taviq() as wine:
        # Closing the old copy's web view takes longer than a new copy would ever have waited.
        wine.env["TAVIQ_STAND_IN_SLOW_CLOSE"] = "12000"
        taviq = wine.start(EXE, "--hidden")
        wine.main_window(visible=False)
        old = wine.until(lambda: wine.window(*RECEIVER), what="receiving window")["pid"]
        wine.choose_from_tray(PROBE, "restart")
        assert taviq.wait(60) == 0
        wine.until(lambda: (wine.window(*RECEIVER) or {}).get("pid") not in (None, old), what="new running copy",
                   timeout=60)
        time.sleep(2)
        assert len(wine.running("taviq.exe")) == 1, wine.running("taviq.exe")
        assert wine.run(PROBE, "tray-icon", "exists") == "present"
        assert not wine.main_window()["visible"]


def test_a_copy_with_other_browser_arguments_waits_for_the_browser_process_the_last_one_left():
    with Taviq() as wine:
        wine.env["TAVIQ_STAND_IN_LINGER"] = "1500"
        taviq = wine.start(EXE)
        journal = wine.stand_in.journal
        journal.wait("navigation-starting", ".*taviqapp.*", timeout=40)
        wine.choose_from_tray(PROBE, "quit")
        assert taviq.wait(30) == 0
        begin = len(journal.lines())
        # The runtime adds these to the program's arguments: another configuration of the profile.
        wine.env["WEBVIEW2_ADDITIONAL_BROWSER_ARGUMENTS"] = "--lang=fr"
        again = wine.start(EXE)
        journal.wait("navigation-starting", ".*taviqapp.*", "proceeded", start=begin, timeout=30)
        outcomes = [entry[1] for entry in journal.lines()[begin:] if entry[0] == "environment-completed"]
        assert outcomes[0] == INVALID_STATE and set(outcomes[:-1]) == {INVALID_STATE} and outcomes[-1] == "S_OK", \
            outcomes
        assert again.alive() and wine.main_window()["visible"]


def test_restart_while_another_process_holds_the_mutex_open_leaves_one_copy():
    with Taviq() as wine:
        taviq = wine.start(EXE, "--hidden", "two words")
        wine.main_window(visible=False)
        old = wine.until(lambda: wine.window(*RECEIVER), what="receiving window")["pid"]
        # A handle to the claim's mutex, held open across the restart as a copy starting then would.
        holder = wine.start(PROBE, "hold-mutex", "com.orenvaltis.taviq-sim", "3000")
        holder.expect(r"^holding$")
        wine.choose_from_tray(PROBE, "restart")
        assert taviq.wait(30) == 0
        wine.until(lambda: (wine.window(*RECEIVER) or {}).get("pid") not in (None, old), what="new running copy")
        assert holder.wait(30) == 0
        time.sleep(1)
        running = wine.running("taviq.exe")
        assert len(running) == 1 and running[0][1:] == ["--hidden", "two words"], running
        assert wine.run(PROBE, "tray-icon", "exists") == "present"


def test_restart_that_cannot_start_a_copy_keeps_this_one():
    with Taviq() as wine:
        # A copy of the program whose file is gone once it runs: the new copy cannot be started.
        folder = os.path.join(wine.root, "gone")
        os.mkdir(folder)
        copy = shutil.copy(EXE, folder)
        taviq = wine.start(copy)
        wine.main_window(visible=True)
        running = wine.until(lambda: wine.window(*RECEIVER), what="receiving window")["pid"]
        os.remove(copy)
        wine.choose_from_tray(PROBE, "restart")
        time.sleep(3)
        assert taviq.alive() and wine.window(*RECEIVER)["pid"] == running
        assert wine.run(PROBE, "tray-icon", "exists") == "present"
        # It keeps its claim: a further start gives way to it.
        assert wine.start(EXE).wait(30) == 0
        assert taviq.alive() and wine.run(PROBE, "tray-icon", "exists") == "present"
        assert len(wine.running("taviq.exe")) == 1
        time.sleep(0.5)
        while not taviq.lines.empty():
            taviq.seen.append(taviq.lines.get())
        assert taviq.seen == [], taviq.seen


def test_a_web_view_that_fails_after_start_up_ends_it_after_the_teardown():
    with Taviq() as wine:
        wine.env.update(TAVIQ_STAND_IN_FAIL="controller", TAVIQ_STAND_IN_HOLD="controller")
        taviq = wine.start(EXE)
        wine.until(lambda: wine.run(PROBE, "tray-icon", "exists") == "present", what="tray icon")
        tray = wine.window("taviq-tray")["hwnd"]
        wine.stand_in.command("complete-controller")
        assert taviq.wait(30) == 1
        time.sleep(0.5)
        while not taviq.lines.empty():
            taviq.seen.append(taviq.lines.get())
        assert taviq.seen == ["Failed to setup app: the WebView2 web view could not be created (0x80004005)"], \
            taviq.seen
        assert wine.run(PROBE, "tray-icon", "exists", tray) == "absent"
        # The claim went with it: a new start at once is the running copy.
        del wine.env["TAVIQ_STAND_IN_FAIL"], wine.env["TAVIQ_STAND_IN_HOLD"]
        again = wine.start(EXE)
        wine.main_window(visible=True)
        assert again.alive() and wine.run(PROBE, "tray-icon", "exists") == "present"


def test_the_window_follows_the_display_scale():
    for log_pixels, client, minimum in ((144, (2100, 1290), (720, 540)), (96, (1400, 860), (480, 360))):
        # Wine clamps a window to the screen.
        with Taviq(screen="2560x1600x24", log_pixels=log_pixels) as wine:
            wine.start(EXE)
            assert wine.main_window(visible=True)["client"] == client, log_pixels
            bounds = lambda: [entry for entry in wine.stand_in.journal.lines() if entry[0] == "bounds"][-1:]  # noqa: E731
            wine.until(lambda: bounds() == [["bounds", f"0,0,{client[0]},{client[1]}"]], what=f"bounds {client}")
            got = wine.run(PROBE, "resize", "taviq-window", "100", "100")
            assert got == f"client={minimum[0]}x{minimum[1]}", (log_pixels, got)
            wine.until(lambda: bounds() == [["bounds", f"0,0,{minimum[0]},{minimum[1]}"]], what=f"bounds {minimum}")


def test_a_profile_folder_that_cannot_be_made_fails_the_start():
    with Taviq() as wine:
        users = os.path.join(wine.prefix, "drive_c", "users")
        local = next(os.path.join(users, user, "AppData", "Local") for user in os.listdir(users)
                     if os.path.isdir(os.path.join(users, user, "AppData", "Local")) and user != "Public")
        with open(os.path.join(local, "com.orenvaltis.taviq"), "w") as blocker:
            blocker.write("a file where the profile folder belongs")
        taviq = wine.start(EXE)
        taviq.expect(r"^Failed to setup app: input/output error: ")
        assert taviq.wait(30) != 0
        assert wine.window("taviq-window") is None


def test_a_rejected_home_address_ends_the_start_before_window_and_tray():
    with Taviq() as wine:
        wine.env["TAVIQ_URL"] = "orenvaltis.com"
        taviq = wine.start(EXE)
        status = taviq.wait(30)
        assert status != 0, status
        time.sleep(0.5)  # the reader thread's last lines
        while not taviq.lines.empty():
            taviq.seen.append(taviq.lines.get())
        assert taviq.seen == ["TAVIQ_URL is not an address: missing-scheme-non-relative-URL"], taviq.seen
        # The window comes before the web view, the tray after it: the runtime was never started.
        assert wine.stand_in.journal.lines() == [], wine.stand_in.journal.lines()
        assert wine.window("taviq-window") is None


def test_a_notification_area_that_is_not_ready_leaves_the_program_running():
    with Taviq() as wine:
        tray = wine.start(PROBE, "refusing-tray", "12000")
        tray.expect(r"^refusing$", timeout=30)
        taviq = wine.start(EXE, "--hidden")
        wine.main_window(visible=False)
        for _ in range(3):  # an attempt asks to add the icon, then whether it is there: so a retry came
            tray.expect(r"^refused$")
        assert taviq.alive()
        assert wine.run(PROBE, "tray-icon", "exists") == "absent"
        # Without an icon, a second start is the way back to the window.
        second = wine.start(EXE)
        assert second.wait(30) == 0
        wine.main_window(visible=True)
        # The area comes up and says so: the icon is there at once, long before the next retry.
        tray.expect(r"^gone$", timeout=30)
        wine.until(lambda: wine.run(PROBE, "tray-icon", "exists") == "present", timeout=5, what="icon added")
        assert taviq.alive() and len(wine.running("taviq.exe")) == 1


def test_the_window_follows_the_users_dark_mode():
    with Taviq() as wine:
        # The program beside the stand-in window manager, which it loads instead of Wine's own.
        folder = os.path.join(wine.root, "program")
        os.makedirs(folder)
        shutil.copy(EXE, folder)
        shutil.copy(DWMAPI, folder)
        wine.env["WINEDLLOVERRIDES"] += ";dwmapi=n"

        def apps(light):
            subprocess.run(["wine", "reg", "add", PERSONALIZE, "/v", "AppsUseLightTheme", "/t", "REG_DWORD", "/d",
                            str(light), "/f"], env=wine.env, check=True, capture_output=True)

        def dark_mode():
            return wine.run(PROBE, "dark-mode", "taviq-window")

        apps(0)
        wine.start(os.path.join(folder, os.path.basename(EXE)))
        wine.main_window(visible=True)
        assert dark_mode() == "dark-mode=on", dark_mode()
        # Until the page has drawn, the window shows a dark background.
        assert wine.run(PROBE, "pixel", "taviq-window", "700", "430") == "202020"
        apps(1)
        assert dark_mode() == "dark-mode=on", "followed the registry without being told"
        wine.run(PROBE, "setting-change", "ImmersiveColorSet")
        wine.until(lambda: dark_mode() == "dark-mode=off", what="a light title bar")
        # Another area's change leaves the title bar as it is.
        apps(0)
        wine.run(PROBE, "setting-change", "Environment")
        time.sleep(1)
        assert dark_mode() == "dark-mode=off", dark_mode()
        wine.run(PROBE, "setting-change", "ImmersiveColorSet")
        wine.until(lambda: dark_mode() == "dark-mode=on", what="a dark title bar again")


TESTS = [test_window_is_the_room_and_a_close_request_hides_it,
         test_the_keyboard_on_the_icon_or_a_selection_brings_back_the_hidden_window,
         test_moving_the_window_tells_the_web_view,
         test_second_start_brings_back_a_hidden_window_and_gives_way,
         test_a_second_start_while_the_first_copy_is_starting_up_brings_its_window_forward,
         test_quit_ends_with_status_0_while_hidden,
         test_a_restart_manager_close_ends_with_status_0_and_registers_how_it_comes_back,
         test_restart_leaves_one_new_process_with_the_same_arguments,
         test_restart_with_an_old_copy_slow_to_let_go_leaves_one_copy,
         test_restart_shares_the_browser_process_that_the_old_copy_left_and_comes_back_when_it_ends,
         test_a_copy_with_other_browser_arguments_waits_for_the_browser_process_the_last_one_left,
         test_restart_while_another_process_holds_the_mutex_open_leaves_one_copy,
         test_restart_that_cannot_start_a_copy_keeps_this_one,
         test_a_web_view_that_fails_after_start_up_ends_it_after_the_teardown, test_the_window_follows_the_display_scale,
         test_a_profile_folder_that_cannot_be_made_fails_the_start,
         test_a_rejected_home_address_ends_the_start_before_window_and_tray,
         test_a_notification_area_that_is_not_ready_leaves_the_program_running,
         test_the_window_follows_the_users_dark_mode]


if __name__ == "__main__":
    main(TESTS)
