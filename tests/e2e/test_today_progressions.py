# SPDX-License-Identifier: GPL-3.0-or-later
""""Séance du jour" with progressions: a history written through the program's own store
(accords_fill_history): the cells of the day session's own scenario (test_today) and one
progression of "Enchaînements" thirty days ago, every chord right at the first press, in C
major. `accords --today` asks the day's cells first, as there; once they are answered the
"Enchaînements" window opens on its own with a progression of the same formula, whose chords
are all due again, in C major (not heard today); Escape gives it up, and the history shows its
chords, given up, in that key."""
import os
import sqlite3
import subprocess
import time

from harness import Session, run
from test_full_mode import BITBTN1, cell_centre, wait_for, wait_for_rows
from test_learning import history_file
from test_today import EXPECTED, ROWS, past_answers, session_questions

FORMULA = 0  # the first formula of the library: level 1, major


def progression_rows(session, since_ms):
    with sqlite3.connect(f"file:{history_file(session)}?mode=ro", uri=True) as db:
        return db.execute("SELECT tonic, mode, degree, chord_type, outcome FROM progression_chords"
                          " WHERE asked_at >= ? ORDER BY id", (since_ms,)).fetchall()


def day_session_with_progressions(program):
    problems = []
    # On the fast clock: the checks read the history, never how long a chord sounds.
    with Session(program, fast_clock=True) as session:
        path = history_file(session)
        os.makedirs(os.path.dirname(path))
        now_ms = int(time.time() * 1000)
        subprocess.run([os.environ["ACCORDS_FILL_HISTORY"], path, str(now_ms)],
                       input=f"30 formula {FORMULA} 0\n" + past_answers(), text=True, check=True, env=session.env)
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
            past = db.execute("SELECT degree, chord_type FROM progression_chords ORDER BY id").fetchall()
        session.open_trainer(["--today"])
        wait_for_rows(session, ROWS)
        session.xdotool("windowfocus", "--sync", session.window)
        session.xdotool("key", "Escape")
        for number, cell in enumerate(EXPECTED, 1):
            session.click(*BITBTN1)
            session.click(*cell_centre(cell, ROWS))

            def written():
                """the session's answer is in the history"""
                return len(session_questions(session)) >= number
            wait_for(written, timeout=30)
        progressions = session.find_window("Enchaînements", timeout=30)
        session.xdotool("windowfocus", "--sync", progressions)
        session.xdotool("key", "Escape")

        def given_up():
            """the progression's chords are in the history"""
            return len(progression_rows(session, now_ms)) >= len(past)
        wait_for(given_up, timeout=30)
        rows = progression_rows(session, now_ms)
        if [(d, t) for _, _, d, t, _ in rows] != past:
            problems.append(f"asked {rows}, expected the chords {past}")
        if any((tonic, mode) != (0, "major") for tonic, mode, _, _, _ in rows):
            problems.append(f"not in C major: {rows}")
        if any(outcome != 2 for *_, outcome in rows):
            problems.append(f"not given up: {rows}")
    assert not problems, problems


if __name__ == "__main__":
    run(day_session_with_progressions)
