"""End-to-end cases of the notes editor window."""
import os

from e2e import REST_X, REST_Y, close_by_command, expect, need, note_windows, wait_for
from cases_hotkeys import read_ppm

TITLE = "Notes Editor"


def editor_windows(s):
    return s.run(["xdotool", "search", "--onlyvisible", "--name", "^" + TITLE + "$"]).stdout.split()


def has_ink(rows, test):
    return any(test(*(px[0], px[1], px[2])) for row in rows for px in row)


def case_notes_editor(s):
    need("xdotool")
    shown = (300, 200, 240, 180)
    tool = s.run([s.settings_tool, "FirstStartDone=1", "DueNote=" + ",".join(map(str, shown)),
                  "HiddenNote=0,0,200,150", "TrashNote=Old note"], timeout=30)
    expect(tool.returncode == 0, "notes not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    wait_for("the due note's window", lambda: note_windows(s), timeout=20)
    panel = wait_for("the panel", lambda: s.mapped_panel(), timeout=20)
    s.at_rest(panel)

    s.run(["xdotool", "key", "shift+F11"])
    editor = wait_for("the notes editor", lambda: (editor_windows(s) or [None])[0], timeout=10)
    s.run(["xdotool", "key", "shift+F11"])
    wait_for("a second key press", lambda: True, timeout=1)
    expect(len(editor_windows(s)) == 1, "a second editor was mapped")

    # Rows of the notes page: the shown due note (green) and an idle one (navy).
    info = s.window_info(editor)
    shot = os.path.join(s.root, "editor.ppm")
    wait_for("the editor drawn", lambda: s.run([s.grab_tool, str(info["x"]), str(info["y"]), str(info["w"]),
                                               str(info["h"]), shot]).stdout.strip() not in ("", "1"), timeout=5)
    _, _, rows = read_ppm(shot)
    expect(has_ink(rows, lambda r, g, b: b > 90 and r < 60 and g < 50), "no navy row text")
    expect(has_ink(rows, lambda r, g, b: g > 90 and r < 60 and b < 60), "no green row text")

    s.run(["xdotool", "windowsize", "--sync", editor, "610", "470"])
    s.run(["xdotool", "windowactivate", "--sync", editor])
    s.run(["xdotool", "key", "Escape"])
    wait_for("the editor gone", lambda: not editor_windows(s), timeout=10)

    # The panel's Editor button.
    s.click(REST_X + 156 + 11, REST_Y + 19 + 11)
    wait_for("the notes editor again", lambda: (editor_windows(s) or [None])[0], timeout=10)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=3", "ExpectUiInt=NE_Width,610", "ExpectUiInt=NE_Height,470"],
                 timeout=30)
    expect(kept.returncode == 0, "the editor's layout is not stored: " + kept.stderr)


def open_editor(s):
    s.run(["xdotool", "key", "shift+F11"])
    editor = wait_for("the notes editor", lambda: (editor_windows(s) or [None])[0], timeout=10)
    s.run(["xdotool", "windowactivate", "--sync", editor])
    return editor, s.window_info(editor)


def window_named(s, title):
    out = s.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"]).stdout.split()
    return out[0] if out else None


def case_notes_editor_find_and_delete(s):
    need("xdotool")
    tool = s.run([s.settings_tool, "FirstStartDone=1", "PlainNote=Gift box", "PlainNote=Shopping list",
                  "PlainNote=Call the garage"], timeout=30)
    expect(tool.returncode == 0, "notes not stored: " + tool.stderr)
    program, panel = s.start_panel()
    editor, info = open_editor(s)
    # The Search button on the second row of the toolbar.
    s.click(info["x"] + 197, info["y"] + 43)
    find = wait_for("the find dialog", lambda: window_named(s, "Find Note"), timeout=10)
    s.run(["xdotool", "windowactivate", "--sync", find])
    s.run(["xdotool", "type", "--delay", "20", "garage"])
    s.run(["xdotool", "key", "Return"])
    s.run(["xdotool", "key", "Escape"])
    wait_for("the find dialog gone", lambda: not window_named(s, "Find Note"), timeout=10)
    s.run(["xdotool", "windowactivate", "--sync", editor])
    s.run(["xdotool", "key", "Delete"])
    wait_for("the question", lambda: window_named(s, "Tolvane Notes 3.69"), timeout=10)
    s.run(["xdotool", "key", "Return"])
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=3", "ExpectInTrash=Call the garage,1", "ExpectInTrash=Gift box,0",
                  "ExpectInTrash=Shopping list,0"], timeout=30)
    expect(kept.returncode == 0, "the trash bits are not stored: " + kept.stderr)

    program, panel = s.start_panel()
    editor, info = open_editor(s)
    # The Trash tab, then its first row.
    s.click(info["x"] + 148, info["y"] + 70)
    s.click(info["x"] + 100, info["y"] + 109)
    s.run(["xdotool", "key", "shift+Delete"])
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=2"], timeout=30)
    expect(kept.returncode == 0, "the trashed note is not deleted: " + kept.stderr)
