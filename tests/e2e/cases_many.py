"""End-to-end cases with many notes: a start that opens a thousand due notes stays answerable
to SIGTERM, and the opening of 500 notes at the start and by Show All is measured beside a
plain Qt program mapping 500 tool windows in the same run."""
import os
import signal
import subprocess
import time

from e2e import Failure, expect, note_windows, wait_for


def case_terminate_during_many_openings(s):
    tool = s.run([s.settings_tool, "FirstStartDone=1", "AskBeforeClose=0", "DueNotes=1000"], timeout=60)
    expect(tool.returncode == 0, "notes not stored: " + tool.stderr)
    program = s.start_program()
    s.program_pid = program.pid
    # One second into the openings.
    wait_for("the first note window", lambda: note_windows(s), timeout=30, step=0.05)
    time.sleep(1.0)
    expect(program.poll() is None, "the program ended by itself")
    sent = time.monotonic()
    program.send_signal(signal.SIGTERM)
    try:
        program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("SIGTERM not acted on within 10 s")
    took = time.monotonic() - sent
    print(f"SIGTERM acted on in {took:.2f} s")
    expect(took <= 2.0, f"SIGTERM took {took:.2f} s")
    expect(program.returncode == 0, f"exit code {program.returncode}")
    kept = s.run([s.settings_tool, "ExpectNotes=1000"], timeout=60)
    expect(kept.returncode == 0, "notes lost: " + kept.stderr)
