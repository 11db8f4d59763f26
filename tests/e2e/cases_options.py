"""End-to-end cases of the options dialog: opened once from the panel and its key, the hot keys
free while it is open, OK storing a setting and a close without OK storing nothing."""
import glob
import os
import sqlite3
import time

from cases_hotkeys import DEFAULT_KEYS, try_grab
from e2e import REST_X, REST_Y, Failure, close_by_command, expect, need, socket_path, wait_for

# SpeedButton10, the Options button, at (179, 19), 23 pixels wide.
OPTIONS_BUTTON = (REST_X + 179 + 11, REST_Y + 19 + 11)


def options_windows(s):
    return s.run(["xdotool", "search", "--onlyvisible", "--name", "^Options$"]).stdout.split()


def wait_options(s):
    return wait_for("the Options window", lambda: (options_windows(s) or [None])[0], timeout=10)


def wm_close(s, wid):
    tool = os.path.join(os.path.dirname(s.grab_tool), "tv-e2e-closewindow")
    if not os.access(tool, os.X_OK):
        raise Failure("no tv-e2e-closewindow beside " + s.grab_tool)
    expect(s.run([tool, str(wid)]).returncode == 0, "the close request was not sent")
    try:
        wait_for("the Options window gone", lambda: not options_windows(s), timeout=10)
    except Failure as e:
        raise Failure(f"{e}: closed {wid}, still {options_windows(s)}")


def settings_row(s):
    paths = glob.glob(os.path.join(s.root, "**", "notes.db"), recursive=True)
    expect(len(paths) == 1, f"notes.db not found once: {paths}")
    with sqlite3.connect(paths[0]) as db:
        db.text_factory = bytes
        row = db.execute("SELECT DATA FROM pSettings WHERE ID = 1").fetchone()
    return row[0] if row else None


def tick_start_in_tray(s, wid):
    """The General page's second box, "Minimize Toolbar on startup": the tab bar has the focus
    when the dialog opens."""
    s.run(["xdotool", "windowactivate", "--sync", wid])
    time.sleep(0.3)
    s.run(["xdotool", "key", "--delay", "80", "Tab", "Tab", "space"])


def case_options_opens_once(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    s.click(*OPTIONS_BUTTON)
    wid = wait_options(s)
    info = s.window_info(wid)
    expect((info["w"], info["h"]) == (600, 424), f"the dialog is {info['w']} x {info['h']}")
    s.click(*OPTIONS_BUTTON)
    s.run(["xdotool", "key", "ctrl+F11"])
    time.sleep(1)
    expect(len(options_windows(s)) == 1, f"windows named Options: {options_windows(s)}")
    for name, (keysym, mods) in DEFAULT_KEYS.items():
        expect(try_grab(s, keysym, mods), name + " is still held while the dialog is open")
    wm_close(s, wid)
    for name, (keysym, mods) in DEFAULT_KEYS.items():
        expect(wait_for(name + " held again", lambda: not try_grab(s, keysym, mods), timeout=5), name)
    s.run(["xdotool", "key", "ctrl+F11"])
    wid = wait_options(s)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode} with the dialog open")
    for name, (keysym, mods) in DEFAULT_KEYS.items():
        expect(try_grab(s, keysym, mods), name + " is held after the end")


def case_options_ok_stores_start_in_tray(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    s.run(["xdotool", "key", "ctrl+F11"])
    wid = wait_options(s)
    tick_start_in_tray(s, wid)
    s.run(["xdotool", "key", "Return"])
    wait_for("the Options window gone", lambda: not options_windows(s), timeout=10)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectTray=1"], timeout=30)
    expect(kept.returncode == 0, "Tray is not stored: " + kept.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    wait_for("the running program", lambda: os.path.exists(socket_path(s)), timeout=20)
    time.sleep(2)
    again = s.panel_window()
    expect(again is None or not s.window_info(again)["mapped"], "the panel is on screen")
    close_by_command(s, program)


def case_options_close_stores_nothing(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    close_by_command(s, program)
    before = settings_row(s)
    program, panel = s.start_panel()
    s.run(["xdotool", "key", "ctrl+F11"])
    wid = wait_options(s)
    tick_start_in_tray(s, wid)
    wm_close(s, wid)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    expect(settings_row(s) == before, "the settings row changed")


def grab(s, x, y, w, h, name):
    from cases_hotkeys import read_ppm
    shot = os.path.join(s.root, name)
    out = s.run([s.grab_tool, str(x), str(y), str(w), str(h), shot])
    expect(out.returncode == 0, "no screenshot: " + out.stderr)
    return read_ppm(shot)


def case_options_skin_browser(s):
    need("xdotool")
    tool = s.run([s.settings_tool, "FirstStartDone=1", "TwoSkins=1", "OptionsPage=3"], timeout=30)
    expect(tool.returncode == 0, "skins not written: " + tool.stderr)
    program, panel = s.start_panel()
    s.run(["xdotool", "key", "ctrl+F11"])
    wid = wait_options(s)
    s.run(["xdotool", "windowactivate", "--sync", wid])
    time.sleep(0.3)
    # The Skin Browser is the page on show: its list takes the first Tab, and Down chooses the
    # row after the built-in skin, "blue 1.0".
    s.run(["xdotool", "key", "--delay", "120", "Tab", "Down"])
    blue = lambda: grab(s, REST_X + 100, REST_Y + 8, 1, 1, "panel.ppm")[2][0][0] == b"\x00\x00\xff"
    expect(wait_for("the panel in the blue skin", blue, timeout=10), "the panel is not blue")
    # The next page is About, with its tips.
    s.run(["xdotool", "key", "ctrl+Tab"])
    info = s.window_info(wid)
    def navy():
        w, h, rows = grab(s, info["x"], info["y"], info["w"], info["h"], "about.ppm")
        return sum(1 for row in rows for px in row if px == b"\x00\x00\x80") > 1000
    expect(wait_for("the tips on the About page", navy, timeout=10), "no tips image")
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectSkinFile=blue.tvs"], timeout=30)
    expect(kept.returncode == 0, "the skin is not stored: " + kept.stderr)
