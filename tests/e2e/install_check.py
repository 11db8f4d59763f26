#!/usr/bin/env python3
"""Installs the build under a temporary prefix and checks what landed there; also that
scripts/run refuses to go on without a display.

usage: install_check.py install --build DIR --probe PATH
       install_check.py run-without-display --source DIR
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile


def check_install(build, probe):
    prefix = tempfile.mkdtemp(prefix="tv-install-")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, capture_output=True, timeout=120)
        data = os.path.join(prefix, "share", "tolvane-notes")
        expected = [
            "bin/tolvane-notes",
            "share/tolvane-notes/help.html",
            "share/tolvane-notes/Sound/Later.wav",
            "share/tolvane-notes/Sound/Late.wav",
            "share/tolvane-notes/Sound/user.wav",
            "share/tolvane-notes/Sound/VIP.wav",
            "share/applications/tolvane-notes.desktop",
            "share/icons/hicolor/scalable/apps/tolvane-notes.svg",
        ]
        missing = [f for f in expected if not os.path.isfile(os.path.join(prefix, f))]
        if missing:
            print("not installed:", missing)
            return 1
        if not os.path.isdir(os.path.join(data, "Lang")):
            print("no Lang folder")
            return 1
        for name in ("Later.wav", "Late.wav", "user.wav", "VIP.wav"):
            with open(os.path.join(data, "Sound", name), "rb") as f:
                head = f.read(12)
            if head[:4] != b"RIFF" or head[8:12] != b"WAVE":
                print(name, "is not a WAV file")
                return 1
        # The program finds its files from its own place under this prefix.
        shutil.copy(probe, os.path.join(prefix, "bin"))
        found = subprocess.run([os.path.join(prefix, "bin", os.path.basename(probe))], capture_output=True,
                               text=True, timeout=30, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout.strip()
        if os.path.realpath(found) != os.path.realpath(data):
            print("program folder found:", found, "expected:", data)
            return 1
        validator = shutil.which("desktop-file-validate")
        if validator:
            result = subprocess.run([validator, os.path.join(prefix, "share/applications/tolvane-notes.desktop")],
                                    capture_output=True, text=True, timeout=30)
            if result.returncode != 0 or result.stdout.strip():
                print("desktop entry:", result.stdout, result.stderr)
                return 1
        else:
            print("note: desktop-file-validate is missing; the desktop entry was not validated")
        return 0
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


def check_run_without_display(source):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    result = subprocess.run(["bash", os.path.join(source, "scripts", "run")], env=env, capture_output=True,
                            text=True, timeout=60)
    if result.returncode == 0:
        print("scripts/run went on without a display")
        return 1
    if "display" not in result.stderr.lower():
        print("scripts/run did not say why:", result.stderr)
        return 1
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("what", choices=["install", "run-without-display"])
    parser.add_argument("--build")
    parser.add_argument("--probe")
    parser.add_argument("--source")
    args = parser.parse_args()
    if args.what == "install":
        return check_install(args.build, args.probe)
    return check_run_without_display(args.source)


if __name__ == "__main__":
    sys.exit(main())
