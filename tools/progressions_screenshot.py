# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's screenshot of "Enchaînements": `accords --progressions` at level 4 with a
fixed progression seed, given up once to learn the progression from the history, then asked
again and answered chord by chord through the keys (the degree's digit, the grid's arrows and
Enter): the window shows every answer and the written answer on its staff.

    /usr/bin/python3 tools/progressions_screenshot.py build/test/src/app/accords docs/progressions.png
"""
import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

WINDOW = "Encha\u00eenements"
SEED = "6"


def chords(session, progression):
    path = os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite")
    if not os.path.exists(path):
        return []
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("SELECT degree, chord_type FROM progression_chords WHERE progression_id = ?"
                          " ORDER BY position", (progression,)).fetchall()
    except sqlite3.OperationalError:
        return []
    finally:
        db.close()


def wait_for(session, progression):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        found = chords(session, progression)
        if found:
            return found
        time.sleep(0.2)
    raise TimeoutError(f"progression {progression} never reached the history")


def start(session):
    if session.app is not None and session.app.poll() is None:
        session.app.kill()
        session.app.wait()
    session.start(["--progressions"])
    session.dismiss_no_device_box()
    session.window = session.find_window(WINDOW)
    session.xdotool("windowfocus", "--sync", session.window)


def main(program, output):
    with Session(program, extra_env={"ACCORDS_PROGRESSION_SEED": SEED}) as session:
        folder = os.path.join(session.home, ".config", "Vellarinde")
        os.makedirs(folder)
        with open(os.path.join(folder, "Accords.conf"), "w") as f:
            f.write("[progressions]\nlevel=4\ntempo=160\narpeggiated=false\n")
        start(session)
        session.xdotool("key", "space", "Escape")  # asks, gives up: the progression is kept
        answers = wait_for(session, 1)
        start(session)
        keys = ["space"]
        for degree, chord_type in answers:
            row, column = divmod(chord_type - 1, 4)
            keys += [str(degree)] + ["Down"] * row + ["Right"] * column + ["Return"]
        session.xdotool("key", "--delay", "15", *keys)
        wait_for(session, 2)
        time.sleep(0.5)  # the last paint
        subprocess.run(["import", "-window", session.window, output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
