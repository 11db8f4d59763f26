"""End-to-end cases of the note properties dialog."""
from e2e import Failure, close_by_command, expect, need, note_windows, wait_for


def dialog_window(s, title):
    out = s.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"]).stdout.split()
    return out[0] if out else None


def case_edit_from_window(s):
    need("xdotool")
    rect = (300, 200, 240, 180)
    tool = s.run([s.settings_tool, "FirstStartDone=1", "DueNote=" + ",".join(map(str, rect))], timeout=30)
    expect(tool.returncode == 0, "note not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    at_rect = lambda: [w for w, i in note_windows(s) if (i["x"], i["y"], i["w"], i["h"]) == rect]
    wait_for("the note window", lambda: (at_rect() or [None])[0], timeout=20)

    # The edit button is the second header button.
    s.click(rect[0] + 18 + 4 + 9, rect[1] + 2 + 9)
    dialog = wait_for("the Edit Note dialog", lambda: dialog_window(s, "Edit Note"), timeout=10)
    wait_for("the note window hidden", lambda: not at_rect(), timeout=10)

    s.run(["xdotool", "windowactivate", "--sync", dialog])
    s.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"])
    s.run(["xdotool", "type", "--delay", "20", "Edited header"])
    s.run(["xdotool", "key", "Return"])
    s.run(["xdotool", "type", "--delay", "20", "edited text"])
    s.run(["xdotool", "key", "shift+Return"])
    wait_for("the dialog gone", lambda: not dialog_window(s, "Edit Note"), timeout=10)
    wait_for("the note window shown again", lambda: note_windows(s), timeout=10)

    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=1", "ExpectText=edited text"], timeout=30)
    expect(kept.returncode == 0, "the edited note is not stored: " + kept.stderr)


def case_new_note_hotkey(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    before = len(note_windows(s))
    s.run(["xdotool", "key", "ctrl+F10"])
    dialog = wait_for("the Add New Note dialog", lambda: dialog_window(s, "Add New Note"), timeout=10)
    s.run(["xdotool", "windowactivate", "--sync", dialog])
    s.run(["xdotool", "type", "--delay", "20", "New header"])
    s.run(["xdotool", "key", "Return"])
    s.run(["xdotool", "type", "--delay", "20", "new text"])
    s.run(["xdotool", "key", "shift+Return"])
    wait_for("the dialog gone", lambda: not dialog_window(s, "Add New Note"), timeout=10)
    wait_for("the new note's window", lambda: len(note_windows(s)) > before, timeout=10)

    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=1", "ExpectText=new text"], timeout=30)
    expect(kept.returncode == 0, "the new note is not stored: " + kept.stderr)
