"""End-to-end case of the note menu's save to a text file and its print to a PDF file through
Qt's own file and print dialogs. CUPS is given a dead server, so that no real printer is
reached and the print dialog offers only its PDF file."""
import glob
import os
import subprocess
import time

from e2e import close_by_command, expect, need, note_windows, wait_for
from cases_menu import NOTE, note_menu, window_named

SAVE_TITLE = "Save note as text document"
PARTS_TITLE = "Print Selection"
PRINT_TITLE = "Print"


def locale_name():
    """en_GB.UTF-8 where the machine has it; the checks hold in C.UTF-8 as well."""
    have = subprocess.run(["locale", "-a"], capture_output=True, text=True, timeout=10).stdout.split()
    return "en_GB.UTF-8" if any(n.lower().replace("-", "") == "en_gb.utf8" for n in have) else "C.UTF-8"


def activate(s, wid):
    if s.with_wm:
        s.run(["xdotool", "windowactivate", "--sync", wid])
    time.sleep(0.4)


def click_in(s, wid, x, y):
    """A left click at x, y of the window's client area."""
    info = s.window_info(wid)
    s.click(info["x"] + x, info["y"] + y)
    time.sleep(0.3)


def start_with_shop_note(s):
    s.env["LC_ALL"] = locale_name()
    s.env["CUPS_SERVER"] = os.path.join(s.root, "no-cups")
    tool = s.run([s.settings_tool, "FirstStartDone=1", "NoteHeader=Shop", "NoteText=milk\r\neggs",
                  "DueNote=" + ",".join(map(str, NOTE))], timeout=30)
    expect(tool.returncode == 0, "note not stored: " + tool.stderr)
    # In the private home, so that the print dialog proposes its PDF file there.
    program = s.start("program", [s.program], cwd=s.env["HOME"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL)
    s.program_pid = program.pid
    at_rect = lambda: [w for w, i in note_windows(s) if (i["x"], i["y"], i["w"], i["h"]) == NOTE]
    wait_for("the note window", lambda: (at_rect() or [None])[0], timeout=20)
    return program


def save_note_text(s, target):
    note_menu(s, *["Down"] * 6, "Return")
    dialog = wait_for("the save dialog", lambda: window_named(s, SAVE_TITLE), timeout=10)
    activate(s, dialog)
    # The name field has the focus and the proposed name: it is replaced by the whole path.
    s.run(["xdotool", "key", "ctrl+a"])
    s.run(["xdotool", "type", "--delay", "20", target])
    time.sleep(0.3)
    s.run(["xdotool", "key", "Return"])
    wait_for("the save dialog gone", lambda: not window_named(s, SAVE_TITLE), timeout=10)
    wait_for("the text file", lambda: os.path.exists(target), timeout=10)
    with open(target, "rb") as f:
        data = f.read()
    expect(data.startswith(b"Shop\r\nmilk\r\neggs\r\n"), f"the file holds {data[:80]!r}")


def pdf_files(s):
    return glob.glob(os.path.join(s.env["HOME"], "**", "*.pdf"), recursive=True)


def print_note_to_pdf(s):
    note_menu(s, *["Down"] * 7, "Return")
    form = wait_for("the print-parts dialog", lambda: window_named(s, PARTS_TITLE), timeout=10)
    activate(s, form)
    # The date modified, last of the four parts, is made current and moved up to the top.
    click_in(s, form, 8 + 150, 27 + 8)
    s.run(["xdotool", "key", "End"])
    time.sleep(0.2)
    for _ in range(3):
        click_in(s, form, 310 + 37, 27 + 12)
    click_in(s, form, 8 + 36, 122 + 12)
    printing = wait_for("the print dialog", lambda: window_named(s, PRINT_TITLE), timeout=15)
    activate(s, printing)
    # Without a printer the dialog's only choice is its PDF file; Return prints.
    s.run(["xdotool", "key", "Return"])
    wait_for("the print dialog gone", lambda: not window_named(s, PRINT_TITLE), timeout=10)
    expect(window_named(s, PARTS_TITLE) == form, "the print-parts dialog went with the print dialog")
    activate(s, form)
    click_in(s, form, 229 + 37, 122 + 12)
    wait_for("the print-parts dialog gone", lambda: not window_named(s, PARTS_TITLE), timeout=10)
    pdf = wait_for("the PDF file", lambda: [p for p in pdf_files(s) if os.path.getsize(p) > 0], timeout=15)
    expect(len(pdf) == 1, f"PDF files: {pdf}")
    # Written whole: pdftotext reads it only once the printer has closed it.
    text = wait_for("the PDF's text", lambda: (lambda r: r.returncode == 0 and r.stdout)(
        s.run(["pdftotext", "-layout", pdf[0], "-"], timeout=20)), timeout=15, step=0.5)
    lines = [line.strip() for line in text.splitlines() if line.strip()]
    expect("Shop" in lines and "milk" in lines and "eggs" in lines, f"the PDF's text: {lines}")
    # The date modified first, as the dialog was left.
    expect(lines[0].startswith("Date Modified"), f"the PDF's text: {lines}")


def case_note_menu_save_and_print(s):
    need("xdotool", "pdftotext")
    program = start_with_shop_note(s)
    folder = os.path.join(s.root, "export")
    os.makedirs(folder)
    save_note_text(s, os.path.join(folder, "shop.txt"))
    print_note_to_pdf(s)
    close_by_command(s, program)
    expect(program.returncode == 0, f"exit code {program.returncode}")
    stored = s.run([s.settings_tool, "ExpectUiInt=PF_Modif_Pos,0", "ExpectUiInt=PF_Header_Pos,1",
                    "ExpectUiInt=PF_Text_Pos,2", "ExpectUiInt=PF_Appear_Pos,3"], timeout=30)
    expect(stored.returncode == 0, "the print parts are not stored: " + stored.stderr)
