"""End-to-end cases of the note menu and of the turn-off countdown. A turn-off case gives the
program a private system bus on which a fake logind only writes the power requests down."""
import os
import re
import subprocess
import time

from e2e import Failure, Skip, WIDTH, HEIGHT, close_by_command, expect, need, note_windows, wait_for

NOTE = (300, 200, 240, 180)
COUNTDOWN_TITLE = "Turn the computer off"


def fake_logind(s):
    """A private bus as the system bus, with the fake logind on it; the path of its log."""
    need("dbus-daemon")
    tool = os.path.join(os.path.dirname(s.grab_tool), "tv-e2e-logind")
    if not os.access(tool, os.X_OK):
        raise Skip("no tv-e2e-logind beside " + s.grab_tool)
    bus = s.start("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                                  "--address=unix:path=" + os.path.join(s.root, "system-bus")],
                  stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    expect(address.startswith("unix:"), "the private bus did not start")
    s.env["DBUS_SYSTEM_BUS_ADDRESS"] = address
    log = os.path.join(s.root, "logind.log")
    fake = s.start("logind", [tool, log], stdout=subprocess.PIPE, text=True)
    expect(fake.stdout.readline().strip() == "ready", "the fake logind did not start")
    return log


def requests(log):
    if not os.path.exists(log):
        return []
    with open(log) as f:
        return f.read().splitlines()


def window_named(s, title):
    """A mapped window of the program with that title (Qt adds the program's name after it)."""
    out = s.run(["xwininfo", "-root", "-tree"]).stdout
    for m in re.finditer(r'^\s*(0x[0-9a-f]+) "' + re.escape(title) + r'( \S+ [^"]*)?":', out, re.M):
        if s.window_info(m.group(1))["mapped"]:
            return m.group(1)
    return None


def frame_origin(s, wid):
    """The top-left corner of the window's frame: its client's less the frame's extents."""
    info = s.window_info(wid)
    m = re.search(r"=\s*(\d+), (\d+), (\d+), (\d+)", s.run(["xprop", "-id", wid, "_NET_FRAME_EXTENTS"]).stdout)
    left, top = (int(m.group(1)), int(m.group(3))) if m else (0, 0)
    return info["x"] - left, info["y"] - top


def start_with_turn_off_note(s, seconds):
    log = fake_logind(s)
    tool = s.run([s.settings_tool, "FirstStartDone=1", f"TurnOffSeconds={seconds}",
                  "TurnOffNote=" + ",".join(map(str, NOTE))], timeout=30)
    expect(tool.returncode == 0, "note not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    countdown = wait_for("the countdown", lambda: window_named(s, COUNTDOWN_TITLE), timeout=20)
    return program, log, countdown, time.monotonic()


def case_turn_off_countdown(s):
    program, log, countdown, shown = start_with_turn_off_note(s, 3)
    if s.with_wm:
        props = s.run(["xprop", "-id", countdown, "_NET_WM_STATE"]).stdout
        expect("_NET_WM_STATE_ABOVE" in props, "the countdown is not on top: " + props)
        expect("_NET_WM_STATE_SKIP_TASKBAR" not in props, "the countdown has no taskbar entry: " + props)
    info = s.window_info(countdown)
    expect(abs(info["x"] + info["w"] // 2 - WIDTH // 2) <= 40 and abs(info["y"] + info["h"] // 2 - HEIGHT // 2) <= 40,
           f"the countdown is not centred: {info}")
    wait_for("the power request", lambda: requests(log), timeout=10)
    took = time.monotonic() - shown
    expect(1.5 <= took <= 6, f"the request came after {took:.1f} s")
    time.sleep(1)
    expect(requests(log) == ["PowerOff false"], f"requests: {requests(log)}")
    wait_for("the countdown gone", lambda: not window_named(s, COUNTDOWN_TITLE), timeout=5)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")


def case_turn_off_escape(s):
    need("xdotool")
    program, log, countdown, shown = start_with_turn_off_note(s, 3)
    s.run(["xdotool", "windowactivate", "--sync", countdown])
    s.run(["xdotool", "key", "--window", countdown, "Escape"])
    wait_for("the countdown gone", lambda: not window_named(s, COUNTDOWN_TITLE), timeout=5)
    time.sleep(6)
    expect(requests(log) == [], f"requests: {requests(log)}")
    expect(program.poll() is None, "the program ended")
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")


def start_with_note(s):
    # Power requests, were there any, would only be written down.
    fake_logind(s)
    tool = s.run([s.settings_tool, "FirstStartDone=1", "DueNote=" + ",".join(map(str, NOTE))], timeout=30)
    expect(tool.returncode == 0, "note not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    at_rect = lambda: [w for w, i in note_windows(s) if (i["x"], i["y"], i["w"], i["h"]) == NOTE]
    wid = wait_for("the note window", lambda: (at_rect() or [None])[0], timeout=20)
    return program, wid, at_rect


def note_menu(s, *keys):
    """Right click in the note, then the keys, one by one."""
    s.run(["xdotool", "mousemove", str(NOTE[0] + NOTE[2] // 2), str(NOTE[1] + NOTE[3] // 2)])
    time.sleep(0.3)
    s.run(["xdotool", "click", "3"])
    time.sleep(0.8)
    for key in keys:
        s.run(["xdotool", "key", key])
        time.sleep(0.25)


def case_note_menu_close(s):
    need("xdotool")
    program, wid, at_rect = start_with_note(s)
    note_menu(s, "Up", "Return")
    wait_for("the note window closed", lambda: not at_rect(), timeout=5)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")


def case_note_menu_colour(s):
    need("xdotool")
    program, wid, at_rect = start_with_note(s)
    note_menu(s, "Up", "Up", "Up", "Up", "Up", "Right", "Down", "Return")
    time.sleep(0.5)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectBackColor=0xFFDCB9"], timeout=30)
    expect(kept.returncode == 0, "the note is not blue: " + kept.stderr)


def case_note_menu_reminder(s):
    need("xdotool")
    program, wid, at_rect = start_with_note(s)
    open_dialog = ("Down", "Right", "Down", "Down", "Down", "Down", "Return")
    note_menu(s, *open_dialog)
    dialog = wait_for("the reminder dialog", lambda: window_named(s, "Reminder"), timeout=5)
    if s.with_wm:
        x, y = frame_origin(s, dialog)
        expect((x, y) == NOTE[:2], f"the dialog's frame is at {x}, {y}")
    s.run(["xdotool", "key", "Escape"])
    wait_for("the dialog gone", lambda: not window_named(s, "Reminder"), timeout=5)
    expect(at_rect(), "the note went with Escape")

    note_menu(s, *open_dialog)
    wait_for("the reminder dialog", lambda: window_named(s, "Reminder"), timeout=5)
    s.run(["xdotool", "key", "space"])
    time.sleep(0.2)
    s.run(["xdotool", "key", "Return"])
    wait_for("the dialog gone", lambda: not window_named(s, "Reminder"), timeout=5)
    # The reminder is at the time the dialog showed: the note's window comes anew.
    new = wait_for("the note's window anew", lambda: [w for w in at_rect() if w != wid] or None, timeout=3.5)
    expect(new, "no new window")
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
