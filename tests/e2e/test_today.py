# SPDX-License-Identifier: GPL-3.0-or-later
""""Séance du jour" through the real window: a history written over the past month through
the program's own store (accords_fill_history, its clock set to each answer's day): two
chord types right once a day for a week and then missed twice the same day six days ago,
four right every day of the last thirty, the rest never asked. `accords --today` opens the
full trainer on the day's session; Escape skips its guided listening; each question is
answered by pressing the cell the session must ask. The history then shows that it asked
the two missed types first and each twice more, none of the four mastered ones, and the
first three types never asked, three times each; the record line names "Séance du jour".
Then the same day killed (SIGKILL) after its fifth answer: `accords --today` again takes it
up where it stood, without a listening, and the day's questions are the same thirteen."""
import os
import sqlite3
import subprocess
import time

from harness import Session, run
from test_full_mode import BITBTN1, cell_centre, wait_for, wait_for_rows
from test_learning import history_file, records

MISSED = (5, 6)
MASTERED = (1, 2, 3, 4)
NEW = (7, 8, 9)
# The session when every answer is right at the first press: each missed type back after
# three other questions, each new type three times (the plan's table in tests/review).
EXPECTED = [5, 6, 7, 8, 5, 6, 7, 8, 9, 7, 9, 8, 9]
ROWS = 3  # the rows holding types 5 to 9


def past_answers():
    lines = [f"{days_ago} {t} right" for days_ago in range(30, 0, -1) for t in MASTERED]
    lines += [f"{days_ago} {t} right" for days_ago in range(13, 6, -1) for t in MISSED]
    lines += [f"6 {t} missed" for t in MISSED for _ in range(2)]
    return "\n".join(lines) + "\n"


def session_questions(session):
    with sqlite3.connect(f"file:{history_file(session)}?mode=ro", uri=True) as db:
        return db.execute("SELECT asked_type, first_press FROM questions WHERE category = 8 ORDER BY id").fetchall()


def answer(session, numbered_cells):
    for number, cell in numbered_cells:
        session.click(*BITBTN1)
        session.click(*cell_centre(cell, ROWS))

        def written():
            """the session's answer is in the history"""
            return len(session_questions(session)) >= number
        wait_for(written, timeout=30)


def day_session(program, kill_after=None):
    problems = []
    with Session(program, fast_clock=True) as session:
        path = history_file(session)
        os.makedirs(os.path.dirname(path))
        now_ms = int(time.time() * 1000)
        subprocess.run([os.environ["ACCORDS_FILL_HISTORY"], path, str(now_ms)], input=past_answers(), text=True,
                       check=True, env=session.env)
        session.open_trainer(["--today"])
        wait_for_rows(session, ROWS)
        session.xdotool("windowfocus", "--sync", session.window)
        session.xdotool("key", "Escape")
        numbered = list(enumerate(EXPECTED, 1))
        if kill_after:
            answer(session, numbered[:kill_after])
            session.app.kill()
            session.app.wait()
            session.open_trainer(["--today"])
            wait_for_rows(session, ROWS)
            numbered = numbered[kill_after:]
        answer(session, numbered)

        def recorded():
            """the session's record line is written"""
            return os.path.exists(session.results_file()) and any("Séance du jour" in r for r in records(session))
        wait_for(recorded, timeout=30)
        asked = session_questions(session)
        if [a for a, _ in asked] != EXPECTED:
            problems.append(f"asked {asked}, expected {EXPECTED}")
        if any(first != a for a, first in asked):
            problems.append(f"a question was not the one pressed: {asked}")
        if any(a in MASTERED for a, _ in asked):
            problems.append(f"a mastered type was asked: {asked}")
        line = [r for r in records(session) if "Séance du jour" in r][-1]
        questions = 13 - (kill_after or 0)  # the series of the run that ended the session
        if f", Séance du jour, Positions réduites, Accords arpégés, Questions: {questions}, Justes: {questions}, Fausses: 0," not in line:
            problems.append(f"record line: {line}")
    assert not problems, problems


def day_sessions(program):
    day_session(program)
    day_session(program, kill_after=5)


if __name__ == "__main__":
    run(day_sessions)
