# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's screenshot of "Enchaînements": `accords --progressions` at level 4 asks a
progression, which is given up; the window then shows every answer and the written answer.

    /usr/bin/python3 tools/progressions_screenshot.py build/test/src/app/accords docs/progressions.png
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

WINDOW = "Encha\u00eenements"


def main(program, output):
    # A fixed seed is not needed: any progression shows the window as it is.
    with Session(program) as session:
        folder = os.path.join(session.home, ".config", "Vellarinde")
        os.makedirs(folder)
        with open(os.path.join(folder, "Accords.conf"), "w") as f:
            f.write("[progressions]\nlevel=4\ntempo=160\narpeggiated=false\n")
        session.start(["--progressions"])
        session.dismiss_no_device_box()
        session.window = session.find_window(WINDOW)
        session.xdotool("windowfocus", "--sync", session.window)
        session.xdotool("key", "space")   # asks: the cadence and the progression play (silently)
        session.xdotool("key", "3")       # a degree chosen, as a learner would
        session.xdotool("key", "Escape")  # then gives up
        history = os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            rows = subprocess.run(["/usr/bin/python3", "-c",
                                   "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("
                                   "'SELECT count(*) FROM progression_chords').fetchone()[0])", history],
                                  capture_output=True, text=True).stdout.strip()
            if rows not in ("", "0"):
                break
            time.sleep(0.2)
        time.sleep(0.5)  # the last paint
        subprocess.run(["import", "-window", session.window, output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
