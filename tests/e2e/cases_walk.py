"""End-to-end walk of the main road: a new note with a fast alarm for later today, which
shows by itself once its time has come."""
import time

from e2e import Failure, close_by_command, expect, need, note_windows, wait_for
from cases_dialog import dialog_window

# The centre of the fast-alarm combo box in the client area of "Add New Note" (General tab).
FAST_ALARM_COMBO = (75, 231)
# The due check fires up to 4 s early, and a tick comes once a second.
EARLY, LATE = 4.5, 8.0


def case_scheduled_note_comes_due(s):
    need("xdotool")
    # The time picker's sections follow the locale; this one shows HH:mm:ss.
    s.env["LC_ALL"] = "C.UTF-8"
    s.settle_first_start()
    program, panel = s.start_panel()
    s.run(["xdotool", "key", "ctrl+F10"])
    dialog = wait_for("the Add New Note dialog", lambda: dialog_window(s, "Add New Note"), timeout=10)
    s.run(["xdotool", "windowactivate", "--sync", dialog])
    s.run(["xdotool", "type", "--delay", "20", "Walk header"])
    s.run(["xdotool", "key", "Return"])
    s.run(["xdotool", "type", "--delay", "20", "walk text"])

    # Tab is typed text in the note's memo, so the combo box is reached with the mouse; its
    # list opens on "Now!", and "Time:" is two items further down.
    origin = s.window_info(dialog)
    s.click(origin["x"] + FAST_ALARM_COMBO[0], origin["y"] + FAST_ALARM_COMBO[1])
    s.run(["xdotool", "key", "--delay", "100", "Down", "Down", "Return"])
    # The time picker follows the combo box (the hidden date picker is passed over); it takes
    # two digits a section and moves on by itself.
    due = int(time.time()) + 65
    s.run(["xdotool", "key", "Tab"])
    at = time.strftime("%H:%M:%S", time.localtime(due))
    s.run(["xdotool", "type", "--delay", "60", at.replace(":", "")])
    s.run(["xdotool", "key", "shift+Return"])
    wait_for("the dialog gone", lambda: not dialog_window(s, "Add New Note"), timeout=10)

    while time.time() < due - EARLY:
        expect(not note_windows(s), "the note showed %.0f s before its time" % (due - time.time()))
        expect(program.poll() is None, "the program ended")
        time.sleep(0.5)
    try:
        wait_for("the note window at its time", lambda: note_windows(s), timeout=due + LATE - time.time())
    except Failure as e:
        raise Failure(f"{e} ({time.time() - due:.1f} s after it)")

    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=1", "ExpectText=walk text", "ExpectAlarm=3," + at], timeout=30)
    expect(kept.returncode == 0, "the note is not stored: " + kept.stderr)
