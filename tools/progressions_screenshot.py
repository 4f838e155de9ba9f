# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's screenshots of "Enchaînements": `accords --progressions` at level 4 in
minor with a fixed progression seed, given up once to learn the progression from the history,
then asked again and answered chord by chord through the keys (the degree's digit, the grid's
arrows and Enter): the window shows every answer, V's "♯" in its slot and under it on the
staff. A third time the answers stop at the first V in root position with its degree chosen:
the grid shows each cell's figure on V in the key ("♯" in the major chord's "5" cell).

    /usr/bin/python3 tools/progressions_screenshot.py build/test/src/app/accords docs/progressions.png \
        docs/progressions-grid.png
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
DOMINANT = (5, 1)  # V in root position: "♯" in minor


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


def main(program, output, grid_output):
    with Session(program, extra_env={"ACCORDS_PROGRESSION_SEED": SEED}) as session:
        folder = os.path.join(session.home, ".config", "Vellarinde")
        os.makedirs(folder)
        with open(os.path.join(folder, "Accords.conf"), "w") as f:
            f.write("[progressions]\nlevel=4\nmode=minor\ntempo=160\narpeggiated=false\n")
        start(session)
        session.xdotool("key", "space", "Escape")  # asks, gives up: the progression is kept
        answers = wait_for(session, 1)
        if DOMINANT not in answers:
            raise SystemExit(f"seed {SEED}: no V in root position in {answers}")

        def keys_for(answered):
            keys = []
            for degree, chord_type in answered:
                row, column = divmod(chord_type - 1, 4)
                keys += [str(degree)] + ["Down"] * row + ["Right"] * column + ["Return"]
            return keys

        start(session)
        session.xdotool("key", "--delay", "15", "space", *keys_for(answers))
        wait_for(session, 2)
        time.sleep(0.5)  # the last paint
        subprocess.run(["import", "-window", session.window, output], env=session.env, check=True)

        start(session)
        before = answers[:answers.index(DOMINANT)]
        session.xdotool("key", "--delay", "15", "space", *keys_for(before), str(DOMINANT[0]))
        time.sleep(1.0)
        subprocess.run(["import", "-window", session.window, grid_output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3])
