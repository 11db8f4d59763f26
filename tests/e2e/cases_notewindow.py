"""End-to-end cases of a note window's commands: the hide button and the box at the screen
edge, the delete question, quick edit."""
import re
import time

from e2e import TITLE, WIDTH, close_by_command, expect, need, note_windows, wait_for

RECT = (300, 200, 240, 180)
# The frame's border around the client panel, and the header buttons.
BORDER, BUTTON = 4, 18
# Header buttons from the right.
CLOSE, HIDE, REMIND_LATER, DELETE = range(4)
BOX_W, BOX_H = 18, 23


def button_centre(rect, index):
    x, y, w, _ = rect
    left = (w - 2 * BORDER) - BUTTON - 2 - index * (BUTTON + 2)
    return x + BORDER + left + BUTTON // 2, y + BORDER + 4 + BUTTON // 2


def window_at(s, rect):
    for wid, info in note_windows(s):
        if (info["x"], info["y"], info["w"], info["h"]) == tuple(rect):
            return wid
    return None


def above(s, wid):
    return "_NET_WM_STATE_ABOVE" in s.run(["xprop", "-id", wid, "_NET_WM_STATE"]).stdout


def stored(s, *checks):
    kept = s.run([s.settings_tool, *checks], timeout=30)
    expect(kept.returncode == 0, f"notes.db does not hold {' '.join(checks)}: {kept.stderr}")


def question(s):
    """The message box: its caption is the program's title, followed by the version."""
    out = s.run(["xwininfo", "-root", "-tree"]).stdout
    for m in re.finditer(r'^\s*(0x[0-9a-f]+) "' + re.escape(TITLE) + r' [^"]*": \("tolvane-notes"', out, re.M):
        if s.window_info(m.group(1))["mapped"]:
            return m.group(1)
    return None


def start_with_note(s, rect=RECT, on_top=False):
    need("xdotool")
    tool = s.run([s.settings_tool, "FirstStartDone=1",
                  "DueNote=" + ",".join(map(str, rect)) + (",1" if on_top else "")], timeout=30)
    expect(tool.returncode == 0, "note not stored: " + tool.stderr)
    program, _ = s.start_panel()
    wid = wait_for("the note window", lambda: window_at(s, rect), timeout=20)
    return program, wid


def case_hide_to_edge_and_back(s):
    program, _ = start_with_note(s)
    # The note's centre (420) lies left of the screen's (960): it goes to the left edge.
    box = (0, RECT[1], BOX_W, BOX_H)
    s.click(*button_centre(RECT, HIDE))
    wait_for("the box at the left edge", lambda: window_at(s, box), timeout=10)
    close_by_command(s, program)
    stored(s, "ExpectNotes=1", "ExpectEdge=1," + ",".join(map(str, RECT)))

    # A restart opens the note collapsed; a click on the box brings it back.
    program, _ = s.start_panel()
    wid = wait_for("the box after a restart", lambda: window_at(s, box), timeout=20)
    expect(above(s, wid), "the box is not on top")
    # The hover fade leaves a collapsed note alone: after more idle ticks than it waits, the
    # box is still fully opaque.
    time.sleep(5)
    opacity = s.run(["xprop", "-id", wid, "_NET_WM_WINDOW_OPACITY"]).stdout
    expect("not found" in opacity or "4294967295" in opacity, "the box faded: " + opacity)
    s.click(BOX_W // 2, RECT[1] + BOX_H // 2)
    wid = wait_for("the note back at its place", lambda: window_at(s, RECT), timeout=10)
    wait_for("the note back in its own layer", lambda: not above(s, wid), timeout=5)
    close_by_command(s, program)
    stored(s, "ExpectEdge=0," + ",".join(map(str, RECT)))


def case_hide_to_the_right_edge(s):
    rect = (WIDTH - 400, 300, 240, 180)
    program, _ = start_with_note(s, rect)
    s.click(*button_centre(rect, HIDE))
    wait_for("the box at the right edge", lambda: window_at(s, (WIDTH - BOX_W, rect[1], BOX_W, BOX_H)), timeout=10)
    close_by_command(s, program)
    stored(s, "ExpectEdge=1," + ",".join(map(str, rect)))


def case_delete_button_asks_with_the_note_out_of_the_top_layer(s):
    program, wid = start_with_note(s, on_top=True)
    wait_for("the note on top", lambda: above(s, wid), timeout=5)
    s.click(*button_centre(RECT, DELETE))
    box = wait_for("the question", lambda: question(s), timeout=10)
    expect(not above(s, wid), "the note stayed on top while the question is open")
    s.run(["xdotool", "windowactivate", "--sync", box])
    s.run(["xdotool", "key", "Return"])
    wait_for("the note window gone", lambda: not note_windows(s), timeout=10)
    close_by_command(s, program)
    stored(s, "ExpectNotes=1", "ExpectTrash=1")


def case_quick_note_edited_in_place(s):
    need("xdotool")
    s.settle_first_start()
    program, _ = s.start_panel()
    s.run(["xdotool", "key", "F10"])
    wait_for("the quick note", lambda: note_windows(s), timeout=10)
    s.run(["xdotool", "type", "--delay", "30", "Buy milk"])
    s.run(["xdotool", "key", "Return"])
    s.run(["xdotool", "type", "--delay", "30", "and eggs"])
    s.run(["xdotool", "key", "ctrl+Return"])
    close_by_command(s, program)
    stored(s, "ExpectNotes=1", "ExpectHeader=Buy milk", "ExpectText=and eggs")


def case_hide_all_and_show_all(s):
    from e2e import REST_X, REST_Y
    need("xdotool")
    rects = [(100, 100, 240, 180), (400, 500, 240, 180), (1500, 300, 240, 180)]
    tool = s.run([s.settings_tool, "FirstStartDone=1", *("DueNote=" + ",".join(map(str, r)) for r in rects)],
                 timeout=30)
    expect(tool.returncode == 0, "notes not stored: " + tool.stderr)
    program, _ = s.start_panel()
    for r in rects:
        wait_for(f"the note at {r}", lambda r=r: window_at(s, r), timeout=20)
    boxes = [(0, 100, BOX_W, BOX_H), (0, 500, BOX_W, BOX_H), (WIDTH - BOX_W, 300, BOX_W, BOX_H)]
    # The panel's Hide All and Show All buttons, 23 pixels square in its second row.
    s.click(REST_X + 125 + 11, REST_Y + 19 + 11)
    for b in boxes:
        wait_for(f"the box {b}", lambda b=b: window_at(s, b), timeout=15)
    s.click(REST_X + 102 + 11, REST_Y + 19 + 11)
    for r in rects:
        wait_for(f"the note back at {r}", lambda r=r: window_at(s, r), timeout=15)
    close_by_command(s, program)
    stored(s, "ExpectNotes=3", *("ExpectEdge=0," + ",".join(map(str, r)) for r in rects))


def case_on_top_button(s):
    program, wid = start_with_note(s)
    expect(not above(s, wid), "the note starts on top")
    # The on-top buttons are the first of the header, 2 pixels from the left.
    at = (RECT[0] + BORDER + 2 + BUTTON // 2, RECT[1] + BORDER + 4 + BUTTON // 2)
    s.click(*at)
    wait_for("the note on top", lambda: above(s, wid), timeout=5)
    s.click(*at)
    wait_for("the note out of the top layer", lambda: not above(s, wid), timeout=5)
    s.click(*at)
    wait_for("the note on top again", lambda: above(s, wid), timeout=5)
    close_by_command(s, program)
    # The window is gone with the program; the stored flag brings it back on top.
    program, _ = s.start_panel()
    wid = wait_for("the note window", lambda: window_at(s, RECT), timeout=20)
    wait_for("the note on top after a restart", lambda: above(s, wid), timeout=5)
    close_by_command(s, program)
