#!/usr/bin/env python3
"""End-to-end cases: the real program under Xvfb (1920 x 1080) with openbox and trayer,
driven with xdotool and checked with xprop and xwininfo. Every case runs in a temporary
HOME with every XDG folder inside it, is bounded in time, and ends what it started by
process id.

usage: e2e.py <case> --program PATH [--machine-folder PATH] [--default-machine-folder PATH]
Exit 0 passed, 1 failed, 77 skipped (a tool is missing).
"""
import argparse
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
WIDTH, HEIGHT = 1920, 1080
PANEL_W, PANEL_H = 228, 46
REST_X, REST_Y = WIDTH - PANEL_W - 4, HEIGHT - PANEL_H - 4
PARKED_Y = HEIGHT + 10
TITLE = "Tolvane Notes"
MUTEX = "TolvaneNotes3"


class Skip(Exception):
    pass


class Failure(Exception):
    pass


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        raise Skip("missing: " + " ".join(missing))


def wait_for(what, probe, timeout=15.0, step=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(step)


class Session:
    """A private X server with a window manager and a tray, and a private home."""

    def __init__(self, program, settings_tool):
        self.program = program
        self.settings_tool = settings_tool
        self.processes = []  # (name, Popen), ended in reverse order
        self.root = tempfile.mkdtemp(prefix="tv-e2e-")
        self.env = self._private_env()
        self.display = None
        # Without openbox and trayer the cases that need no window manager still run.
        self.with_wm = all(shutil.which(t) for t in ("openbox", "trayer"))

    def _private_env(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "DBUS_", "QT_", "WAYLAND"))}
        folders = {
            "HOME": "home",
            "XDG_CONFIG_HOME": "home/.config",
            "XDG_DATA_HOME": "home/.local/share",
            "XDG_CACHE_HOME": "home/.cache",
            "XDG_STATE_HOME": "home/.local/state",
            "XDG_RUNTIME_DIR": "runtime",
            "TMPDIR": "tmp",
        }
        for key, sub in folders.items():
            path = os.path.join(self.root, sub)
            os.makedirs(path, exist_ok=True)
            env[key] = path
        os.chmod(env["XDG_RUNTIME_DIR"], 0o700)
        env["XDG_CONFIG_DIRS"] = os.path.join(self.root, "etc-xdg")
        env["XDG_DATA_DIRS"] = os.path.join(self.root, "share") + ":/usr/share"
        # No session bus: nothing reaches the real desktop session.
        env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.root, "no-bus")
        # Nor the machine's: without an address of its own the program would reach logind there.
        env["DBUS_SYSTEM_BUS_ADDRESS"] = "unix:path=" + os.path.join(self.root, "no-system-bus")
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def start(self, name, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, **kw)
        self.processes.append((name, p))
        return p

    def __enter__(self):
        need("Xvfb", "xprop", "xwininfo")
        read_fd, write_fd = os.pipe()
        self.start("Xvfb", ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
                            "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,))
        os.close(write_fd)
        number = b""
        deadline = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_fd, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_fd)
        if not number.strip():
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display
        if self.with_wm:
            self.start("openbox", ["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for("the window manager", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.xprop_root())
            # The tray reserves no room, so the work area stays the whole screen.
            self.start("trayer", ["trayer", "--edge", "top", "--align", "left", "--SetDockType", "false",
                                  "--SetPartialStrut", "false", "--widthtype", "pixel", "--width", "64",
                                  "--height", "24"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        for name, p in reversed(self.processes):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(timeout=5)
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    def run(self, argv, timeout=10):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)

    def xprop_root(self, *props):
        return self.run(["xprop", "-root", *props]).stdout

    def start_program(self):
        return self.start("program", [self.program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # ---- windows ----
    def panel_window(self):
        out = self.run(["xwininfo", "-root", "-tree"]).stdout
        for line in out.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "' + re.escape(TITLE) + r'":', line)
            if m:
                info = self.window_info(m.group(1))
                if (info["w"], info["h"]) == (PANEL_W, PANEL_H):
                    return m.group(1)
        return None

    def window_info(self, wid):
        out = self.run(["xwininfo", "-id", wid]).stdout
        def num(label):
            m = re.search(label + r":\s+(-?\d+)", out)
            return int(m.group(1)) if m else None
        return {"x": num("Absolute upper-left X"), "y": num("Absolute upper-left Y"), "w": num("Width"),
                "h": num("Height"), "mapped": "IsViewable" in out}

    def other_windows(self, panel):
        """Visible top-level windows of the program other than the panel: its dialogs."""
        need("xdotool")
        out = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.program_pid), ""]).stdout
        # The search also yields windows without a pid of their own (the root); keep the program's.
        # Menus, tips and the tray icon bypass the window manager; dialogs do not.
        return [w for w in out.split() if int(w) != int(panel or "0", 16) and self.window_pid(w) == self.program_pid
                and "Override Redirect State: yes" not in self.run(["xwininfo", "-id", w]).stdout]

    def window_pid(self, wid):
        m = re.search(r"=\s*(\d+)", self.run(["xprop", "-id", wid, "_NET_WM_PID"]).stdout)
        return int(m.group(1)) if m else None

    def settle_first_start(self):
        """The questions of a first start are answered before the program runs."""
        tool = self.run([self.settings_tool, "FirstStartDone=1"], timeout=30)
        if tool.returncode != 0:
            raise Failure("the first start could not be settled: " + tool.stderr)

    def start_panel(self):
        program = self.start_program()
        self.program_pid = program.pid
        panel = wait_for("the panel", lambda: program.poll() is None and self.mapped_panel(), timeout=30)
        if program.poll() is not None:
            raise Failure(f"the program ended during start-up ({program.returncode})")
        self.at_rest(panel)
        return program, panel

    def mapped_panel(self):
        panel = self.panel_window()
        return panel if panel and self.window_info(panel)["mapped"] else None

    def at_rest(self, panel):
        wait_for("the panel at rest", lambda: (lambda i: i["mapped"] and (i["x"], i["y"]) == (REST_X, REST_Y))(
            self.window_info(panel)), timeout=10)

    def click(self, x, y):
        need("xdotool")
        # "mousemove --sync" waits for a motion, and none comes when the pointer is there already.
        self.run(["xdotool", "mousemove", str(x), str(y)])
        wait_for("the pointer", lambda: re.match(rf"x:{x} y:{y} ", self.run(["xdotool", "getmouselocation"]).stdout),
                 timeout=5)
        self.run(["xdotool", "click", "1"])


def expect(condition, message):
    if not condition:
        raise Failure(message)


# ---- cases ----

def active_window(s):
    m = re.search(r"window id # (0x[0-9a-f]+)", s.xprop_root("_NET_ACTIVE_WINDOW"))
    return int(m.group(1), 16) if m else 0


def socket_path(s):
    return os.path.join(s.env["XDG_RUNTIME_DIR"], MUTEX + ".socket")


def close_by_command(s, program):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as c:
        c.settimeout(5)
        c.connect(socket_path(s))
        c.sendall(b"close\n")
        c.recv(16)
    program.wait(timeout=10)


def case_second_start(s):
    s.settle_first_start()
    first, panel = s.start_panel()
    second = s.run([s.program], timeout=15)
    expect(second.returncode == 0, f"second start ended with {second.returncode}")
    expect(first.poll() is None, "the first instance ended")
    expect(len([w for w in [s.panel_window()] if w]) == 1, "a second panel")
    if s.with_wm:
        wait_for("the panel to be active", lambda: int(panel, 16) == active_window(s), timeout=5)


def case_kill_restart(s):
    s.settle_first_start()
    first, panel = s.start_panel()
    first.send_signal(signal.SIGKILL)
    first.wait(timeout=5)
    wait_for("the panel to go", lambda: s.panel_window() is None, timeout=5)
    expect(os.path.exists(os.path.join(s.env["XDG_RUNTIME_DIR"], MUTEX + ".lock")), "no lock left behind")
    again, panel = s.start_panel()
    expect(again.poll() is None, "the new start did not stay")


def case_geometry(s):
    if s.with_wm:
        workarea = s.xprop_root("_NET_WORKAREA")
        expect(re.search(rf"=\s*0, 0, {WIDTH}, {HEIGHT}\b", workarea), "work area is not the whole screen: " + workarea)
    s.settle_first_start()
    program, panel = s.start_panel()
    info = s.window_info(panel)
    expect((info["w"], info["h"]) == (PANEL_W, PANEL_H), f"panel size {info['w']} x {info['h']}")
    if s.with_wm:
        props = s.run(["xprop", "-id", panel, "_NET_WM_STATE"]).stdout
        expect("_NET_WM_STATE_ABOVE" in props, "panel not on top: " + props)
        expect("_NET_WM_STATE_SKIP_TASKBAR" in props, "panel has a taskbar entry: " + props)
    kind = s.run(["xprop", "-id", panel, "_NET_WM_WINDOW_TYPE"]).stdout
    expect("_NET_WM_WINDOW_TYPE_UTILITY" in kind, "panel is no tool window: " + kind)
    # The skin is painted: the screenshot of the panel is no single colour.
    shot = os.path.join(s.root, "panel.png")
    grab = s.run([s.grab_tool, str(REST_X), str(REST_Y), str(PANEL_W), str(PANEL_H), shot])
    expect(grab.returncode == 0, "no screenshot: " + grab.stderr)
    expect(int(grab.stdout.strip() or 0) > 8, f"the panel shows {grab.stdout.strip()} colours")
    expect(program.poll() is None, "the program ended")


def case_minimize(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    # SpeedButton1 (pMinimize) at 194,3, 14 x 14.
    s.click(REST_X + 194 + 7, REST_Y + 3 + 7)
    wait_for("the panel to be unmapped", lambda: not s.window_info(panel)["mapped"], timeout=5)
    # The window manager lets the window go a moment after the unmap; then it moves to its place.
    try:
        wait_for("the parked place", lambda: s.window_info(panel)["y"] == PARKED_Y, timeout=5)
    except Failure:
        raise Failure(f"parked at y {s.window_info(panel)['y']}")
    expect(not s.window_info(panel)["mapped"], "the parked panel is mapped")
    expect(program.poll() is None, "the program ended")


def case_exit_box(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    # SpeedButton2 (pClose) at 210,3: the question comes; its box is ticked, then Yes.
    s.click(REST_X + 210 + 7, REST_Y + 3 + 7)
    box = wait_for("the exit question", lambda: (s.other_windows(panel) or [None])[0], timeout=5)
    # The box's title is the program's own caption, with nothing of Qt's appended.
    title = s.run(["xprop", "-id", box, "_NET_WM_NAME"]).stdout
    expect(re.search(r'= "Tolvane Notes [0-9.]+"$', title.strip()), "exit box title: " + title)
    s.run(["xdotool", "windowactivate", "--sync", box, "key", "--clearmodifiers", "shift+Tab", "space", "Return"])
    program.wait(timeout=10)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    again, panel = s.start_panel()
    s.click(REST_X + 210 + 7, REST_Y + 3 + 7)
    again.wait(timeout=10)
    expect(again.returncode == 0, "the second run did not end unasked")


def case_close_command(s):
    s.settle_first_start()
    program, panel = s.start_panel()
    mode = os.stat(socket_path(s)).st_mode & 0o777
    expect(mode == 0o600, f"socket mode {oct(mode)}")
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    expect(not os.path.exists(socket_path(s)), "socket left behind")


def case_terminate(s):
    s.settle_first_start()
    program, panel = s.start_panel()
    program.send_signal(signal.SIGTERM)
    program.wait(timeout=10)
    expect(program.returncode == 0, f"exit code {program.returncode} after SIGTERM")


def case_start_in_tray(s):
    tool = s.run([s.settings_tool, "FirstStartDone=1", "StartInTray=1"], timeout=30)
    expect(tool.returncode == 0, "settings not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    wait_for("the running program", lambda: os.path.exists(socket_path(s)))
    time.sleep(2)
    panel = s.panel_window()
    expect(panel is None or not s.window_info(panel)["mapped"], "the panel is on screen")
    expect(program.poll() is None, "the program ended")


def note_windows(s):
    """Mapped top-level windows of the program that are not the panel or the tray icon."""
    out = s.run(["xwininfo", "-root", "-tree"]).stdout
    found = []
    for m in re.finditer(r'^\s*(0x[0-9a-f]+) "[^"]*": \("tolvane-notes"', out, re.M):
        info = s.window_info(m.group(1))
        if info["mapped"] and (info["w"], info["h"]) != (PANEL_W, PANEL_H) and not in_tray(s, m.group(1)):
            found.append((m.group(1), info))
    return found


def in_tray(s, wid):
    """The window is embedded in trayer (the program's tray icon)."""
    for _ in range(8):
        m = re.search(r"Parent window id: (0x[0-9a-f]+)", s.run(["xwininfo", "-id", wid, "-children"]).stdout)
        if not m:
            return False
        # A window gone between two queries gives no second line: it is in no tray.
        parent = s.run(["xwininfo", "-id", m.group(1)]).stdout.splitlines()
        if len(parent) < 2 or "(the root window)" in parent[1]:
            return False
        wid = m.group(1)
        if '"trayer"' in s.run(["xprop", "-id", wid, "WM_CLASS"]).stdout:
            return True
    return False


def case_due_note(s):
    rect = (300, 200, 240, 180)
    tool = s.run([s.settings_tool, "FirstStartDone=1", "DueNote=" + ",".join(map(str, rect))], timeout=30)
    expect(tool.returncode == 0, "note not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    at_rect = lambda: [w for w, i in note_windows(s) if (i["x"], i["y"], i["w"], i["h"]) == rect]
    try:
        wid = wait_for("the note window at its stored rectangle", lambda: (at_rect() or [None])[0], timeout=20)
    except Failure as e:
        raise Failure(f"{e}; windows: {note_windows(s)}")
    # A tool window has no taskbar entry; the window manager may mark it so as well.
    props = s.run(["xprop", "-id", wid, "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE"]).stdout
    expect(re.search(r"_NET_WM_WINDOW_TYPE\(ATOM\) = _NET_WM_WINDOW_TYPE_UTILITY", props)
           or "_NET_WM_STATE_SKIP_TASKBAR" in props, "the note window has a taskbar entry: " + props)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=1"], timeout=30)
    expect(kept.returncode == 0, "the note is gone after close: " + kept.stderr)


def collect_cases():
    """Every function named case_* here and in the cases_*.py modules beside this file; those
    modules import what they share from this one."""
    import glob
    import importlib
    found = {name[5:]: f for name, f in globals().items() if name.startswith("case_")}
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    sys.modules.setdefault("e2e", sys.modules[__name__])
    for path in sorted(glob.glob(os.path.join(here, "cases_*.py"))):
        module = importlib.import_module(os.path.basename(path)[:-3])
        found.update({name[5:]: f for name, f in vars(module).items() if name.startswith("case_")})
    return found


CASES = collect_cases()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--program", required=True)
    parser.add_argument("--settings-tool", default="")
    parser.add_argument("--grab-tool", default="")
    parser.add_argument("--machine-folder", default="")
    parser.add_argument("--default-machine-folder", default="/var/lib/tolvane-notes")
    args = parser.parse_args()
    try:
        if os.path.realpath(args.machine_folder or args.default_machine_folder) == os.path.realpath(
                args.default_machine_folder):
            raise Skip("this build uses the machine's real shared folder; build with -DTV_COMMON_DATA_DIR=...")
        with Session(os.path.abspath(args.program), os.path.abspath(args.settings_tool)) as s:
            s.grab_tool = os.path.abspath(args.grab_tool)
            CASES[args.case](s)
    except Skip as e:
        print("skipped:", e)
        return SKIP
    except (Failure, subprocess.TimeoutExpired) as e:
        print("failed:", e)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
