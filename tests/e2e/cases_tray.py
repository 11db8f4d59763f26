"""End-to-end cases of the tray icon, the panel menu from the tray, the slides, the window
manager's minimize and the panel drag."""
import os
import re
import signal
import subprocess
import time

from e2e import (PANEL_H, PANEL_W, PARKED_Y, REST_X, REST_Y, Failure, close_by_command, expect, need,
                 note_windows, wait_for)

TRAYER_ARGS = ["trayer", "--edge", "top", "--align", "left", "--SetDockType", "false", "--SetPartialStrut",
               "false", "--widthtype", "pixel", "--width", "64", "--height", "24"]


def need_tray(s):
    need("xdotool")
    if not s.with_wm:
        from e2e import Skip
        raise Skip("missing: openbox or trayer")


def tray_icon(s):
    """The program's window embedded in trayer's panel, or None."""
    lines = s.run(["xwininfo", "-root", "-tree"]).stdout.splitlines()
    for i, line in enumerate(lines):
        if '("panel" "trayer")' not in line:
            continue
        depth = len(line) - len(line.lstrip())
        for inner in lines[i + 1:]:
            if inner.strip() and len(inner) - len(inner.lstrip()) <= depth:
                break
            m = re.match(r'\s*(0x[0-9a-f]+) "[^"]*": \("tolvane-notes"', inner)
            if m:
                return m.group(1)
    return None


def mapped_icon(s):
    icon = tray_icon(s)
    return icon if icon and s.window_info(icon)["mapped"] else None


def icon_centre(s, icon):
    info = s.window_info(icon)
    return info["x"] + info["w"] // 2, info["y"] + info["h"] // 2


def move_pointer(s, x, y):
    s.run(["xdotool", "mousemove", str(x), str(y)])
    wait_for("the pointer", lambda: re.match(rf"x:{x} y:{y} ", s.run(["xdotool", "getmouselocation"]).stdout),
             timeout=5)


def program_windows(s, kind):
    """Mapped windows of the program whose window type is `kind` (MENU, TOOLTIP, ...)."""
    out = s.run(["xdotool", "search", "--onlyvisible", "--pid", str(s.program_pid), ""]).stdout
    found = []
    for w in out.split():
        if s.window_pid(w) != s.program_pid:
            continue
        props = s.run(["xprop", "-id", w, "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR"]).stdout
        if re.search(r"_NET_WM_WINDOW_TYPE\(ATOM\) = _NET_WM_WINDOW_TYPE_" + kind + r"\b", props):
            found.append((hex(int(w)), props))
    return found


def right_click(s, x, y):
    # Two presses within the double-click time make a double click, which the tray reports for
    # the left button only.
    time.sleep(0.6)
    move_pointer(s, x, y)
    s.run(["xdotool", "click", "3"])


def menu_windows(s, panel):
    """Mapped pop-up windows of the program that belong to the panel: its menus."""
    out = s.run(["xdotool", "search", "--onlyvisible", "--pid", str(s.program_pid), ""]).stdout
    found = []
    for w in out.split():
        if s.window_pid(w) != s.program_pid:
            continue
        owner = s.run(["xprop", "-id", w, "WM_TRANSIENT_FOR"]).stdout
        info = s.run(["xwininfo", "-id", w]).stdout
        if re.search(r"window id # " + panel + r"\b", owner) and "Override Redirect State: yes" in info:
            found.append(hex(int(w)))
    return found


def stop(s, *names):
    for name, p in s.processes:
        if name in names and p.poll() is None:
            p.send_signal(signal.SIGTERM)
            p.wait(timeout=5)


def expect_icon_with_tip(s):
    icon = wait_for("the icon in the tray", lambda: mapped_icon(s), timeout=10)
    info = s.window_info(icon)
    expect((info["w"], info["h"]) == (22, 22), f"icon size {info['w']} x {info['h']}")
    x, y = icon_centre(s, icon)
    move_pointer(s, x, y)
    move_pointer(s, x + 1, y)
    tips = wait_for("the icon's tip", lambda: program_windows(s, "TOOLTIP"), timeout=10)
    expect(any(re.search(r"WM_TRANSIENT_FOR\(WINDOW\): window id # " + icon, p) for _, p in tips),
           f"the tip belongs to another window: {tips}")
    # The tip shows a line of text, not an empty box.
    tip = s.window_info(tips[0][0])
    shot = os.path.join(s.root, "tip.png")
    grab = s.run([s.grab_tool, str(tip["x"]), str(tip["y"]), str(tip["w"]), str(tip["h"]), shot])
    expect(grab.returncode == 0 and int(grab.stdout.strip() or 0) > 2, "the tip shows no text")
    move_pointer(s, 400, 400)
    return icon


def case_tray_icon(s):
    need_tray(s)
    s.settle_first_start()
    program, panel = s.start_panel()
    expect_icon_with_tip(s)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")


def case_tray_started_later(s):
    need_tray(s)
    stop(s, "trayer")
    s.settle_first_start()
    program, panel = s.start_panel()
    time.sleep(2)
    expect(tray_icon(s) is None, "an icon without a tray")
    s.start("trayer", TRAYER_ARGS, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    expect_icon_with_tip(s)
    expect(program.poll() is None, "the program ended")


def case_tray_left_click(s):
    need_tray(s)
    s.settle_first_start()
    program, panel = s.start_panel()
    icon = wait_for("the icon in the tray", lambda: mapped_icon(s), timeout=10)
    s.click(*icon_centre(s, icon))
    wait_for("the panel to slide out", lambda: not s.window_info(panel)["mapped"], timeout=5)
    wait_for("the parked place", lambda: s.window_info(panel)["y"] == PARKED_Y, timeout=5)
    s.click(*icon_centre(s, icon))
    s.at_rest(panel)
    expect(program.poll() is None, "the program ended")


def case_tray_menu(s):
    need_tray(s)
    tool = s.run([s.settings_tool, "FirstStartDone=1", "AskBeforeClose=0"], timeout=30)
    expect(tool.returncode == 0, "settings not stored: " + tool.stderr)
    program, panel = s.start_panel()
    icon = wait_for("the icon in the tray", lambda: mapped_icon(s), timeout=10)
    x, y = icon_centre(s, icon)
    right_click(s, x, y)
    menus = wait_for("PopupMenu1 at first", lambda: menu_windows(s, panel), timeout=5)
    expect(len(menus) == 1, f"{len(menus)} menus")
    menu = s.window_info(menus[0])
    expect((menu["x"], menu["y"]) == (x, y), f"the menu opens at {menu['x']},{menu['y']}, not at the cursor {x},{y}")
    expect(s.window_info(panel)["mapped"], "the panel went")
    # From the bottom: Close, then the panel item, which slides the panel out while it is shown.
    s.run(["xdotool", "key", "Up", "Up", "Return"])
    wait_for("the panel to slide out", lambda: not s.window_info(panel)["mapped"], timeout=5)
    wait_for("the menu to close", lambda: not menu_windows(s, panel), timeout=5)
    # Parked, the same item brings it back.
    right_click(s, x, y)
    wait_for("PopupMenu1", lambda: menu_windows(s, panel), timeout=5)
    s.run(["xdotool", "key", "Up", "Up", "Return"])
    s.at_rest(panel)
    # The last item closes the program.
    right_click(s, x, y)
    wait_for("PopupMenu1", lambda: menu_windows(s, panel), timeout=5)
    s.run(["xdotool", "key", "Up", "Return"])
    program.wait(timeout=10)
    expect(program.returncode == 0, f"exit code {program.returncode}")


def case_tray_menu_quick_note(s):
    need_tray(s)
    s.settle_first_start()
    program, panel = s.start_panel()
    icon = wait_for("the icon in the tray", lambda: mapped_icon(s), timeout=10)
    right_click(s, *icon_centre(s, icon))
    wait_for("PopupMenu1", lambda: menu_windows(s, panel), timeout=5)
    # Add New Note, then 'Quick' Note.
    s.run(["xdotool", "key", "Down", "Down", "Return"])
    wait_for("the quick note's window", lambda: note_windows(s), timeout=10)
    close_by_command(s, program)
    kept = s.run([s.settings_tool, "ExpectNotes=1"], timeout=30)
    expect(kept.returncode == 0, "the quick note is not stored: " + kept.stderr)


def configure_tops(log):
    """The tops of the panel in the ConfigureNotify events xev wrote, repeats dropped."""
    tops = []
    for m in re.finditer(r"ConfigureNotify event.*?\n.*?\((-?\d+),(-?\d+)\), width (\d+), height (\d+)", log):
        top = int(m.group(2))
        if int(m.group(3)) == PANEL_W and int(m.group(4)) == PANEL_H and top != 0 and (not tops or tops[-1] != top):
            tops.append(top)
    return tops


def case_minimize_steps(s):
    need("xdotool", "xev")
    # A window manager keeps a tenth of a managed window on the screen (openbox clamps the
    # slide at 1076); without one the server shows every step the panel asks for.
    stop(s, "trayer", "openbox")
    s.settle_first_start()
    program, panel = s.start_panel()
    log_path = os.path.join(s.root, "xev.log")
    with open(log_path, "w") as log:
        s.start("xev", ["xev", "-id", panel, "-event", "structure"], stdout=log, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    s.click(REST_X + 194 + 7, REST_Y + 3 + 7)
    wait_for("the panel to be unmapped", lambda: not s.window_info(panel)["mapped"], timeout=5)
    wait_for("xev to write the unmap", lambda: "UnmapNotify" in open(log_path).read(), timeout=5)
    text = open(log_path).read()
    moves = text[:text.index("UnmapNotify")]
    tops = configure_tops(moves)
    want = list(range(REST_Y + 3, PARKED_Y + 1, 3))
    expect(tops[-len(want):] == want, f"tops {tops}, want {want}")
    expect(program.poll() is None, "the program ended")


def case_wm_minimize(s):
    need_tray(s)
    s.settle_first_start()
    program, panel = s.start_panel()
    s.run(["xdotool", "windowminimize", panel])
    wait_for("the panel to slide out", lambda: not s.window_info(panel)["mapped"], timeout=5)
    wait_for("the parked place", lambda: s.window_info(panel)["y"] == PARKED_Y, timeout=5)
    state = s.run(["xprop", "-id", panel, "WM_STATE"]).stdout
    expect("Iconic" not in state, "the panel is left iconified: " + state)
    time.sleep(1)
    expect(not s.window_info(panel)["mapped"], "the panel came back by itself")
    icon = wait_for("the icon in the tray", lambda: mapped_icon(s), timeout=10)
    s.click(*icon_centre(s, icon))
    s.at_rest(panel)


def case_panel_drag(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    # A point of the background (Image1) that no button covers.
    grip_x, grip_y = REST_X + 100, REST_Y + 8
    to_x, to_y = 600, 500
    move_pointer(s, grip_x, grip_y)
    s.run(["xdotool", "mousedown", "1"])
    for k in range(1, 6):
        move_pointer(s, grip_x + (to_x - grip_x) * k // 5, grip_y + (to_y - grip_y) * k // 5)
        time.sleep(0.05)
    s.run(["xdotool", "mouseup", "1"])
    want = (to_x - 100, to_y - 8)
    wait_for("the panel at its new place", lambda: (lambda i: (i["x"], i["y"]) == want)(s.window_info(panel)),
             timeout=5)
    close_by_command(s, program)
    kept = s.run([s.settings_tool, "ExpectPanelPlace=%d,%d" % want], timeout=30)
    expect(kept.returncode == 0, "the place is not stored: " + kept.stderr)
    # The next start brings the panel to the new place.
    again = s.start_program()
    s.program_pid = again.pid
    wait_for("the panel at the stored place", lambda: (lambda p: p and (lambda i: i["mapped"] and (
        i["x"], i["y"]) == want)(s.window_info(p)))(s.panel_window()), timeout=30)
