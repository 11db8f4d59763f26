"""End-to-end cases of damaged and unusable data folders: the program tells what it found
and ends with a failure code, without a crash and without touching the file."""
import hashlib
import os
import signal

from e2e import expect, need, wait_for

DATA_FOLDER = os.path.join("Documents", "TV Tolvane Notes")


def data_folder(s):
    return os.path.join(s.env["HOME"], DATA_FOLDER)


def answer_boxes_until_exit(s, program, timeout=20):
    """Presses Return on every box the program shows until it ends; the boxes' titles."""
    seen = []

    def ended():
        if program.poll() is not None:
            return True
        for box in s.other_windows(None):
            seen.append(s.run(["xprop", "-id", box, "_NET_WM_NAME"]).stdout.strip())
            s.run(["xdotool", "windowactivate", "--sync", box, "key", "--clearmodifiers", "Return"])
        return False

    wait_for("the program to end", ended, timeout=timeout, step=0.3)
    return seen


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def case_damaged_notes_file(s):
    need("xdotool")
    s.settle_first_start()
    notes_db = os.path.join(data_folder(s), "notes.db")
    with open(notes_db, "wb") as f:
        f.write(os.urandom(8192))
    before = digest(notes_db)
    program = s.start("program", [s.program], stdout=open(os.devnull, "w"), stderr=open(
        os.path.join(s.root, "stderr.txt"), "w"))
    s.program_pid = program.pid
    seen = answer_boxes_until_exit(s, program)
    expect(seen, "no message was shown")
    expect(program.returncode > 0, f"exit code {program.returncode}")
    expect(digest(notes_db) == before, "the damaged file was changed")
    with open(os.path.join(s.root, "stderr.txt")) as f:
        told = f.read()
    expect(notes_db in told and "was left as it was" in told, "the file is not named: " + told)


def case_data_folder_unusable(s):
    need("xdotool")
    s.settle_first_start()
    folder = data_folder(s)
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isdir(path):
            import shutil
            shutil.rmtree(path)
        else:
            os.remove(path)
    os.rmdir(folder)
    # A file where the folder should be: no one, root neither, can make the folder.
    open(folder, "w").close()
    program = s.start_program()
    s.program_pid = program.pid
    seen = answer_boxes_until_exit(s, program)
    expect(seen, "no warning was shown")
    expect(program.returncode > 0, f"exit code {program.returncode}")
    expect(program.returncode != -signal.SIGSEGV, "crashed")
