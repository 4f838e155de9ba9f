# SPDX-License-Identifier: GPL-3.0-or-later
"""Three questions answered through the real window (a press on the strip under the grid
first, so that each starts wrong; the third given up), then `accords --stats` on the same
history: its window maps and counts the three answers. Then answers given while another
program holds the history's lock, and a history with a damaged page repaired while the
statistics window is open.

With ACCORDS_STATISTICS_SCREENSHOT=FILE the statistics window is saved there as PNG
(docs/statistics.png in the README)."""
import os
import sqlite3
import subprocess
import threading
import time

from harness import Session, run

IMAGE_LEFT, IMAGE_TOP_8 = 29, 317  # the grid block with 8 chord types
BITBTN1 = (534 + 18, 417 + 18)
BITBTN3 = (482 + 18, 418 + 18)
BITBTN5 = (607 + 12, 9 + 12)
# The 3-pixel strip under the last row: the grid's hit test gives cell 9 there.
STRIP = (IMAGE_LEFT + 307 + 35, IMAGE_TOP_8 + 71)
STATISTICS_TITLE = "Statistiques des r\u00e9ponses \u2014 3 r\u00e9ponses"


def cell_centre(chord_type):
    index = chord_type - 1
    return IMAGE_LEFT + 307 + 70 * (index % 4) + 35, IMAGE_TOP_8 + 35 * (index // 4) + 17


def history_file(session):
    return os.path.join(session.home, ".local", "share", "accords", "history.sqlite")


def questions(session):
    with sqlite3.connect(f"file:{history_file(session)}?mode=ro", uri=True) as db:
        return db.execute("SELECT id, asked_type, outcome, press_count FROM questions ORDER BY id").fetchall()


def wait_for_questions(session, count, timeout=60.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if os.path.exists(history_file(session)) and len(questions(session)) >= count:
            return
        time.sleep(0.05)
    raise TimeoutError(f"the history never held {count} questions")


def answer_three_questions_then_show_them(program):
    with Session(program, fast_clock=True) as session:
        session.open_trainer()
        for number in (1, 2):
            session.click(*BITBTN1)
            session.click(*STRIP)
            for chord_type in range(1, 9):  # judged in order once the chord has played
                session.click(*cell_centre(chord_type))
            wait_for_questions(session, number)
        session.click(*BITBTN1)
        session.click(*STRIP)
        session.click(*BITBTN3)
        wait_for_questions(session, 3)
        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0
        assert os.path.exists(session.results_file())

        rows = questions(session)
        assert len(rows) == 3, rows
        assert [outcome for _, _, outcome, _ in rows] == [1, 1, 2], rows
        with sqlite3.connect(history_file(session)) as db:
            for question_id, asked, outcome, press_count in rows:
                presses = [cell for (cell,) in db.execute(
                    "SELECT cell FROM presses WHERE question_id = ? ORDER BY ordinal", (question_id,))]
                assert presses[0] == 9, presses  # the strip first
                expected = [9] + list(range(1, asked + 1)) if outcome == 1 else [9]
                assert presses == expected, (asked, presses)
                assert press_count == len(presses)
            series = db.execute("SELECT question_count, correct_count, abandon_count, ended_at IS NOT NULL"
                                " FROM series").fetchall()
            assert series == [(3, 2, 1, 1)], series

        session.start(["--stats"])
        window = session.find_window(STATISTICS_TITLE)
        target = os.environ.get("ACCORDS_STATISTICS_SCREENSHOT")
        if target:
            time.sleep(0.5)  # let the window paint once
            subprocess.run(["import", "-window", window, target], env=session.env, check=True)
        session.xdotool("windowclose", window, check=False)


def answers_during_an_outside_lock_are_all_kept(program):
    """Another program holds the history's write lock (BEGIN EXCLUSIVE) for 3 s, and until
    the trainer has said that a write waits, while questions are answered: once it lets go,
    every answer is in the history, the series row counts them all, and the failure was
    said once on standard error."""
    with Session(program, fast_clock=True) as session:
        session.open_trainer()
        errors = []
        reader = threading.Thread(target=lambda: errors.extend(
            line.decode() for line in session.app.stderr), daemon=True)
        reader.start()
        # The file and its schema exist from the start; the lock is taken on them.
        deadline = time.monotonic() + 20
        while not os.path.exists(history_file(session)) and time.monotonic() < deadline:
            time.sleep(0.05)
        outside = sqlite3.connect(history_file(session), isolation_level=None, timeout=5)
        outside.execute("BEGIN EXCLUSIVE")
        locked_at = time.monotonic()
        for _ in range(2):
            session.click(*BITBTN1)
            for chord_type in range(1, 9):  # judged in order once the chord has played
                session.click(*cell_centre(chord_type))
        while time.monotonic() < locked_at + 3.0 or not any("locked" in line for line in errors):
            assert time.monotonic() < locked_at + 60, errors
            time.sleep(0.05)
        outside.execute("COMMIT")
        outside.close()

        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0
        reader.join(timeout=10)
        rows = questions(session)
        assert len(rows) == 2, (rows, errors)
        assert [outcome for _, _, outcome, _ in rows] == [1, 1], rows
        with sqlite3.connect(history_file(session)) as db:
            series = db.execute("SELECT question_count, correct_count FROM series").fetchall()
        assert series == [(2, 2)], series
        assert sum("Historique des r\u00e9ponses : \u00e9criture diff\u00e9r\u00e9e" in line for line in errors) == 1, errors
        assert not any("non enregistr" in line for line in errors), errors
        assert not any("en attente" in line for line in errors), errors


def close_with_escape(session, window):
    session.xdotool("windowfocus", "--sync", window, check=False)
    session.xdotool("key", "Escape")
    assert session.wait_exit(timeout=60) == 0


def a_damaged_history_is_repaired_while_the_window_is_open(program):
    """3,000 answers with one to three presses each, a page of the presses overwritten:
    `accords --stats` finds the damage after start-up, repairs the file on a thread of its
    own, and says on standard error, while its window is still open, how many rows came
    back and how many presses could not be read; the new history holds every answer."""
    answers = 3000
    with Session(program) as session:
        session.start(["--stats"])  # the history and its schema, made by the program
        close_with_escape(session, session.find_window("Statistiques des r\u00e9ponses"))
        path = history_file(session)
        with sqlite3.connect(path) as db:
            db.execute("INSERT INTO series (id, started_at, category, chord_type_count, position_mode, arpeggiated,"
                       " instrument, question_count, correct_count, wrong_count, abandon_count, mean_reflection_s)"
                       " VALUES (1, 1710425262000, 1, 8, 1, 1, 0, ?, ?, 0, 0, 2.0)", (answers, answers))
            for i in range(answers):
                cells = [1 + (i + p) % 8 for p in range(1 + i % 3)]
                db.execute("INSERT INTO questions (id, series_id, asked_at, category, chord_type_count, position_mode,"
                           " arpeggiated, instrument, asked_type, chord_notes, first_press, press_count, outcome,"
                           " reflection_ms, replays) VALUES (?, 1, ?, 1, 8, 1, 1, 0, ?, '485255', ?, ?, 1, 900, 0)",
                           (i + 1, 1710425262000 + i * 1000, cells[-1], cells[0], len(cells)))
                db.executemany("INSERT INTO presses (question_id, ordinal, cell, ms_after_asked) VALUES (?, ?, ?, ?)",
                               [(i + 1, o + 1, cell, 700 * (o + 1)) for o, cell in enumerate(cells)])
            pages = [page for (page,) in db.execute(
                "SELECT pageno FROM dbstat WHERE name = 'presses' AND pagetype = 'leaf' ORDER BY pageno")]
        with sqlite3.connect(path) as db:
            db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
        assert len(pages) > 4, pages
        with open(path, "r+b") as stream:
            stream.seek((pages[len(pages) // 2] - 1) * 4096)
            stream.write(bytes((i * 37 + 11) % 256 for i in range(4096)))

        errors = []
        session.start(["--stats"])
        reader = threading.Thread(target=lambda: errors.extend(
            line.decode() for line in session.app.stderr), daemon=True)
        reader.start()
        window = session.find_window("Statistiques des r\u00e9ponses.*")
        deadline = time.monotonic() + 60
        while not any("lignes lisibles reprises" in line for line in errors):
            assert time.monotonic() < deadline and session.app.poll() is None, errors
            time.sleep(0.05)
        assert session.app.poll() is None, "said while the window is open"
        close_with_escape(session, window)
        reader.join(timeout=10)
        said = next(line for line in errors if "lignes lisibles reprises" in line)
        assert f"(dont {answers} r\u00e9ponses) ; " in said and "appuis illisibles" in said, said
        lost = int(said.split(" ; ")[-1].split()[0])
        assert 0 < lost < 600, said
        with sqlite3.connect(f"file:{path}?mode=ro", uri=True) as db:
            assert db.execute("SELECT count(*) FROM questions").fetchone()[0] == answers
            presses = db.execute("SELECT count(*) FROM presses").fetchone()[0]
        assert presses == sum(1 + i % 3 for i in range(answers)) - lost, (presses, lost)
        assert [name for name in os.listdir(os.path.dirname(path)) if ".damaged-" in name], "set aside"


def scenarios(program):
    answer_three_questions_then_show_them(program)
    answers_during_an_outside_lock_are_all_kept(program)
    a_damaged_history_is_repaired_while_the_window_is_open(program)


if __name__ == "__main__":
    run(scenarios)
