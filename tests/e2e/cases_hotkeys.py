"""Global hot keys end to end: the program's grabs on the root window against another
program's (tv-e2e-grabkey), and the shortcuts its panel menu shows."""
import os
import select
import subprocess

from e2e import REST_X, REST_Y, PANEL_W, PANEL_H, Failure, expect, need, note_windows, wait_for

# keysym, X modifier mask of the five default keys.
SHIFT, CONTROL = 1, 4
F10, F11, V = 0xFFC7, 0xFFC8, 0x76
DEFAULT_KEYS = {
    "Ctrl+F10": (F10, CONTROL),
    "Shift+F11": (F11, SHIFT),
    "Ctrl+F11": (F11, CONTROL),
    "F10": (F10, 0),
    "Ctrl+Shift+V": (V, CONTROL | SHIFT),
}


def grab_tool(s):
    path = os.path.join(os.path.dirname(s.grab_tool), "tv-e2e-grabkey")
    if not os.access(path, os.X_OK):
        raise Failure("no tv-e2e-grabkey beside " + s.grab_tool)
    return path


def try_grab(s, keysym, mods):
    """True when another program can have the key now (it lets it go at once)."""
    out = s.run([grab_tool(s), hex(keysym), str(mods)])
    expect(out.returncode in (0, 3), f"tv-e2e-grabkey failed: {out.returncode} {out.stderr}")
    return out.returncode == 0


def read_line(process, timeout=5):
    ready, _, _ = select.select([process.stdout], [], [], timeout)
    return process.stdout.readline().strip() if ready else ""


def hold_key(s, keysym, mods):
    helper = s.start("grabkey", [grab_tool(s), hex(keysym), str(mods), "hold"], stdout=subprocess.PIPE, text=True)
    expect(read_line(helper) == "grabbed", "the helper could not grab its key")
    return helper


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(maxsplit=4)
    expect(parts[0] == b"P6" and parts[3] == b"255", "not an 8-bit PPM")
    w, h = int(parts[1]), int(parts[2])
    pixels = parts[4]
    return w, h, [[pixels[(y * w + x) * 3:(y * w + x) * 3 + 3] for x in range(w)] for y in range(h)]


def menu_rows_with_shortcut(s, panel):
    """Opens PopupMenu1 on the panel and tells, for its first three items, whether a shortcut
    is drawn in the menu's shortcut column."""
    before = {w for w, _ in note_windows(s)}
    s.run(["xdotool", "mousemove", str(REST_X + 150), str(REST_Y + 8)])
    s.run(["xdotool", "click", "3"])
    menu, info = wait_for("the panel menu", lambda: next(((w, i) for w, i in note_windows(s) if w not in before), None),
                          timeout=5)
    shot = os.path.join(s.root, "menu.ppm")
    wait_for("the menu drawn", lambda: s.run([s.grab_tool, str(info["x"]), str(info["y"]), str(info["w"]),
                                             str(info["h"]), shot]).stdout.strip() not in ("", "1"), timeout=5)
    s.run(["xdotool", "key", "Escape"])
    w, h, rows = read_ppm(shot)
    background = rows[h // 2][w - 3]
    # Captions begin near the left edge; the shortcut column is the right part beyond every
    # caption, left of the submenu arrows.
    caption_end, column = int(w * 0.55), (int(w * 0.6), w - 22)
    ink = lambda y, x0, x1: any(rows[y][x] != background for x in range(x0, x1))
    bands, y = [], 2
    while y < h - 2 and len(bands) < 3:
        if ink(y, 8, caption_end):
            top = y
            while y < h - 2 and ink(y, 8, caption_end):
                y += 1
            bands.append((top, y))
        y += 1
    expect(len(bands) == 3, f"menu items not found: {bands}")
    return [any(ink(y, *column) for y in range(top, bottom)) for top, bottom in bands]


def case_hotkeys_held(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    for name, (keysym, mods) in DEFAULT_KEYS.items():
        expect(not try_grab(s, keysym, mods), f"another program could grab {name} while the program runs")
    # NumLock and CapsLock are held as well.
    expect(not try_grab(s, F10, CONTROL | 0x10 | 0x02), "Ctrl+F10 with NumLock and CapsLock is free")
    expect(menu_rows_with_shortcut(s, panel) == [True, True, True], "the first three items lack a shortcut")
    program.terminate()
    program.wait(timeout=10)
    for name, (keysym, mods) in DEFAULT_KEYS.items():
        expect(try_grab(s, keysym, mods), f"{name} still held after the program ended")


def case_hotkey_taken_by_another(s):
    need("xdotool")
    s.settle_first_start()
    helper = hold_key(s, F10, 0)
    program, panel = s.start_panel()
    expect(menu_rows_with_shortcut(s, panel) == [True, False, True],
           "Quick Note shows a shortcut, or another item lost its own")
    for name, (keysym, mods) in DEFAULT_KEYS.items():
        if name != "F10":
            expect(not try_grab(s, keysym, mods), f"{name} is not the program's")
    s.run(["xdotool", "key", "F10"])
    expect(read_line(helper) == "pressed", "F10 did not reach the program holding it")
    expect(program.poll() is None, "the program ended")


def own_clipboard(s, text):
    """xclip holding text on the clipboard until it is ended."""
    need("xclip")
    path = os.path.join(s.root, "tmp", "clipboard.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    owner = s.start("clipboard", ["xclip", "-quiet", "-selection", "clipboard", "-i", path],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("the clipboard to hold the text",
             lambda: s.run(["xclip", "-o", "-selection", "clipboard"]).stdout == text)
    return owner


def press_for_note(s, keys, count):
    s.run(["xdotool", "key", keys])
    wait_for(f"{count} note window(s) after {keys}", lambda: len(note_windows(s)) == count, timeout=10)


def notes_kept(s, program, count):
    from e2e import close_by_command
    close_by_command(s, program)
    kept = s.run([s.settings_tool, f"ExpectNotes={count}"], timeout=30)
    expect(kept.returncode == 0, f"not {count} notes in notes.db after close: {kept.stderr}")


def case_hotkey_new_notes(s):
    need("xdotool")
    s.settle_first_start()
    program, panel = s.start_panel()
    press_for_note(s, "F10", 1)
    own_clipboard(s, "Hello world")
    press_for_note(s, "ctrl+shift+v", 2)
    notes_kept(s, program, 2)


def case_hotkey_new_notes_in_tray(s):
    from e2e import socket_path
    need("xdotool")
    tool = s.run([s.settings_tool, "FirstStartDone=1", "StartInTray=1"], timeout=30)
    expect(tool.returncode == 0, "settings not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    wait_for("the running program", lambda: os.path.exists(socket_path(s)))
    # Its keys are held once the start-up has run; no window of it is mapped.
    wait_for("the program's Ctrl+Shift+V", lambda: not try_grab(s, V, CONTROL | SHIFT), timeout=10)
    expect(not note_windows(s), "a window is on screen")
    press_for_note(s, "F10", 1)
    own_clipboard(s, "one two three four five six")
    press_for_note(s, "ctrl+shift+v", 2)
    notes_kept(s, program, 2)
