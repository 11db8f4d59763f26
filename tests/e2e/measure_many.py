#!/usr/bin/env python3
"""Measures, under Xvfb and openbox, the time until N note windows are mapped: the program
starting with N due notes, and Show All over N notes (from its question's Yes), beside a plain
Qt program mapping N frameless tool windows, rounds interleaved. A measurement, not a test:
run by hand from the build tree.

usage: measure_many.py --program PATH --settings-tool PATH --map-tool PATH [--count N] [--rounds R]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402
from e2e import REST_X, REST_Y, Session, wait_for  # noqa: E402


def visible_count(s, name):
    out = s.run(["xdotool", "search", "--onlyvisible", "--classname", name], timeout=30).stdout
    return len(out.split())


def time_until_mapped(s, name, count, started, timeout=600):
    wait_for(f"{count} windows", lambda: visible_count(s, name) >= count, timeout=timeout, step=0.05)
    return time.monotonic() - started


def end(s, program):
    program.terminate()
    program.wait(timeout=60)


def floor_round(s, tool, count):
    started = time.monotonic()
    p = s.start("floor", [tool, str(count)])
    took = time_until_mapped(s, "tv-e2e-mapwindows", count, started)
    end(s, p)
    return took


def start_round(s, count):
    started = time.monotonic()
    p = s.start_program()
    # The notes and the panel.
    took = time_until_mapped(s, "tolvane-notes", count + 1, started)
    end(s, p)
    return took


def show_all_round(s, count):
    p = s.start_program()
    s.program_pid = p.pid
    panel = wait_for("the panel", s.mapped_panel, timeout=60)
    s.at_rest(panel)
    # SpeedButton7 (Show All) at 102,19; its question is answered Yes (the default).
    s.click(REST_X + 102 + 11, REST_Y + 19 + 11)
    box = wait_for("the question", lambda: (s.other_windows(panel) or [None])[0], timeout=10)
    started = time.monotonic()
    s.run(["xdotool", "windowactivate", "--sync", box, "key", "Return"])
    took = time_until_mapped(s, "tolvane-notes", count + 1, started)
    end(s, p)
    return took


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--settings-tool", required=True)
    parser.add_argument("--map-tool", required=True)
    parser.add_argument("--count", type=int, default=500)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    results = {"floor": [], "start": [], "show_all": []}
    for kind in ("start", "show_all"):
        with Session(os.path.abspath(args.program), os.path.abspath(args.settings_tool)) as s:
            flag = "DueNotes" if kind == "start" else "HiddenNotes"
            tool = s.run([s.settings_tool, "FirstStartDone=1", "AskBeforeClose=0", f"{flag}={args.count}"], timeout=120)
            if tool.returncode != 0:
                raise SystemExit("notes not stored: " + tool.stderr)
            for _ in range(args.rounds):
                results["floor"].append(floor_round(s, os.path.abspath(args.map_tool), args.count))
                if kind == "start":
                    results["start"].append(start_round(s, args.count))
                else:
                    results["show_all"].append(show_all_round(s, args.count))
    for kind, values in results.items():
        print(f"{kind}: median {statistics.median(values):.2f} s of {', '.join(f'{v:.2f}' for v in values)}")
    floor = statistics.median(results["floor"])
    for kind in ("start", "show_all"):
        print(f"{kind} / floor: {statistics.median(results[kind]) / floor:.2f}")


if __name__ == "__main__":
    main()
