# SPDX-License-Identifier: GPL-3.0-or-later
"""Learning from one's mistakes, through the real window with --full:

1. a review series on a history in which chord type 3 was always taken for type 6 asks
   type 3 far more often than the others (the series chosen in the settings menu by mouse,
   every question given up, the program on its fast clock: the chords take no time);
2. a question asked and answered with the keyboard alone ("?" by Space, Tab to the grid,
   arrows, Enter), no mouse click at all;
3. with real sound through a private PulseAudio daemon's null sink: a right press on a cell
   other than the answer plays that cell's chord over the question's bass, in the question's
   voicing, and judges nothing (without a PulseAudio daemon this part is left out, and says so).

The history, the results file and the recorded sound tell what happened."""
import os
import re
import sqlite3
import sys
import time

import numpy

from harness import Session, run
from test_full_mode import (BITBTN1, BITBTN5, PLAQUES, cell_centre, choose_entry,
                            inverted_cell, wait_for, wait_for_rows)

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "midi", "sound"))
import pitches  # noqa: E402
import private_pulse  # noqa: E402

BITBTN3 = (482 + 18, 418 + 18)  # "Abandon"
ROWS = 2  # "Accords parfaits": 8 chord types
CONFUSED, TAKEN_FOR = 3, 6
REVIEW_QUESTIONS = 40
REVIEW_ENTRY = 18  # "Révision des confusions", before the entries of the keyboard and of the progressions


# ---- the history ----
def history_file(session):
    return os.path.join(session.home, ".local", "share", "accords", "history.sqlite")


# The schema the made-up histories are written in: the one before the slowness of right
# answers was judged as they are written. The program brings the file up to date when it
# opens it, judging every answer the way it judges those it writes.
MADE_UP_SCHEMA_VERSION = 6


def create_history(path):
    """An empty history in the program's schema version 6, its statements taken from its source."""
    with open(os.path.join(SOURCE, "src", "history", "HistorySchema.cpp"), encoding="utf-8") as f:
        steps = re.findall(r'R"sql\((.*?)\)sql"', f.read(), re.S)[:MADE_UP_SCHEMA_VERSION]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    db = sqlite3.connect(path)
    for step in steps:
        db.executescript(step)
    db.execute(f"PRAGMA user_version = {len(steps)}")
    return db


def write_confused_history(path):
    """Ten rounds of the eight perfect chords, block chords in close position, one a minute:
    each type answered right at the first press in 1.5 s, but type 3 always taken first for 6."""
    db = create_history(path)
    start = 1_700_000_000_000
    settings = (1, 8, 1, 0, 1)  # category, chord type count, position mode, arpeggiated, instrument
    db.execute("INSERT INTO series (id, started_at, ended_at, category, chord_type_count, position_mode,"
               " arpeggiated, instrument, question_count, correct_count, wrong_count, abandon_count, mark,"
               " mean_reflection_s) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 80, 80, 10, 0, 10.0, 1.5)",
               (start, start + 80 * 60_000, *settings))
    asked_at = start
    for _ in range(10):
        for asked in range(1, 9):
            asked_at += 60_000
            presses = [TAKEN_FOR, asked] if asked == CONFUSED else [asked]
            cursor = db.execute(
                "INSERT INTO questions (series_id, asked_at, category, chord_type_count, position_mode,"
                " arpeggiated, instrument, asked_type, chord_notes, first_press, press_count, outcome,"
                " reflection_ms, replays) VALUES (1, ?, ?, ?, ?, ?, ?, ?, '526467', ?, ?, 1, 1500, 0)",
                (asked_at, *settings, asked, presses[0], len(presses)))
            for ordinal, cell in enumerate(presses, 1):
                db.execute("INSERT INTO presses (question_id, ordinal, cell, ms_after_asked) VALUES (?, ?, ?, ?)",
                           (cursor.lastrowid, ordinal, cell, 800 * ordinal))
    db.commit()
    db.close()


def questions(session, where="1"):
    if not os.path.exists(history_file(session)):
        return []
    with sqlite3.connect(f"file:{history_file(session)}?mode=ro", uri=True) as db:
        return db.execute("SELECT id, asked_type, chord_notes, first_press, outcome, review, comparisons"
                          f" FROM questions WHERE {where} ORDER BY id").fetchall()


def presses_of(session, question_id):
    with sqlite3.connect(f"file:{history_file(session)}?mode=ro", uri=True) as db:
        return [cell for (cell,) in db.execute(
            "SELECT cell FROM presses WHERE question_id = ? ORDER BY ordinal", (question_id,))]


def wait_for_questions(session, count, where="1"):
    def recorded():
        """the history holds the expected questions"""
        return len(questions(session, where)) >= count
    wait_for(recorded)


def records(session):
    return [line.decode("cp1252") for line in session.results_lines()[1:]]


# ---- the chords ----
def chord_voicings():
    """{chord type: [voicing 1 .. 5]}, each voicing as its offsets above the bass."""
    with open(os.path.join(SOURCE, "src", "theory", "ChordTable.cpp"), encoding="utf-8") as f:
        text = f.read()
    table = {}
    for number, line in re.findall(r"/\*\s*(\d+)\s*\*/(.*)", text):
        fields = re.findall(r'"([^"]*)"', line)
        table[int(number)] = [[int(v[i:i + 2]) for i in range(0, len(v), 2)] for v in fields[1:6]]
    return table


def comparison_notes(asked, chord_notes, pressed):
    """The pressed type's chord in the question's voicing number over the question's bass."""
    table = chord_voicings()
    notes = [int(chord_notes[i:i + 2]) for i in range(0, len(chord_notes), 2)]
    bass = notes[0]
    number = next(n for n, voicing in enumerate(table[asked]) if [bass] + [bass + o for o in voicing] == notes)
    pressed_notes = [bass] + [bass + o for o in table[pressed][number]]
    while pressed_notes[-1] > 99:
        pressed_notes = [n - 12 for n in pressed_notes]
    return pressed_notes


# ---- 1. review series ----
def review_series_asks_the_confused_type_more(session):
    write_confused_history(history_file(session))
    session.open_trainer(["--full"])
    wait_for_rows(session, ROWS)
    choose_entry(session, PLAQUES)  # a block chord sounds 1 s, an arpeggio 1.5 s
    choose_entry(session, REVIEW_ENTRY)
    for number in range(1, REVIEW_QUESTIONS + 1):
        session.click(*BITBTN1)
        session.click(*BITBTN3)
        wait_for_questions(session, number, "review = 1")
    session.click(*BITBTN5)
    assert session.wait_exit(timeout=60) == 0

    asked = [row[1] for row in questions(session, "review = 1")]
    assert len(asked) == REVIEW_QUESTIONS, asked
    counts = {chord_type: asked.count(chord_type) for chord_type in range(1, 9)}
    others = [counts[t] for t in counts if t not in (CONFUSED, TAKEN_FOR)]
    mean_others = sum(others) / len(others)
    print(f"review series: {counts}")
    # A plain shuffle asks each type once in every 8 questions. With the history's weights
    # type 3 (missed in all of its last 10 questions: 1.68) holds three quarters of the
    # weights at the start, type 6 (taken for it: 0.24) a tenth, the others the floor (0.05
    # each); giving up every question raises the others' weights only slowly. One run: type 3
    # 29 times, type 6 7, the others 0 to 2. Under 1.25 times the others' mean would take
    # type 3 under 9 questions in 40, far below what its share gives round after round.
    assert counts[CONFUSED] > 1.25 * mean_others, counts
    assert all(row[4] == 2 for row in questions(session, "review = 1"))
    line = records(session)[-1]
    assert (", Accords parfaits, Positions réduites, Accords plaqués, Questions: "
            f"{REVIEW_QUESTIONS}, Justes: 0, Fausses: 0, Abandons: {REVIEW_QUESTIONS}") in line, line


# ---- 2. keyboard only ----
PATH = ["Return", "Right", "Return", "Right", "Return", "Right", "Return", "Down", "Return",
        "Left", "Return", "Left", "Return", "Left", "Return"]  # cells 1, 2, 3, 4, 8, 7, 6, 5
PATH_CELLS = [1, 2, 3, 4, 8, 7, 6, 5]


def keyboard_alone_answers(session):
    before = len(questions(session))
    session.start(["--full"])
    box = session.find_window("Accords")
    session.xdotool("windowfocus", "--sync", box)
    session.xdotool("key", "Return")
    window = session.main_window()
    session.xdotool("windowfocus", "--sync", window)
    session.xdotool("key", "space")  # "?" has the focus at start
    session.xdotool("key", "Tab")
    session.xdotool("key", "--delay", "20", *PATH)
    wait_for_questions(session, before + 1)
    question_id, asked, _, first_press, outcome, review, _ = questions(session)[-1]
    assert (outcome, review) == (1, 0), questions(session)[-1]
    assert presses_of(session, question_id) == PATH_CELLS[:PATH_CELLS.index(asked) + 1]
    assert first_press == 1
    assert inverted_cell(session, ROWS) == asked
    session.click(*BITBTN5)  # the answer is in: the mouse may quit
    assert session.wait_exit(timeout=60) == 0
    line = records(session)[-1]
    assert f"Questions: 1, Justes: 1, Fausses: {PATH_CELLS.index(asked)}, Abandons: 0" in line, line


# ---- 3. the pressed cell's chord, heard ----
RATE = private_pulse.RATE
QUIET = 1e-3  # a sample's level under which the sink counts as silent


def recorded_since(pulse, frame):
    data, _ = pulse.recorder.recording()
    return pitches.mono(pitches.read_raw_s16_stereo(data)[frame:])


def wait_for_sound_then_silence(pulse, frame, at_least):
    """Waits until something sounds after `frame`, for at least `at_least` seconds and then
    falls silent for 0.3 s; returns the frame where the silence starts."""
    found = []

    def sounded_and_stopped():
        """the sink sounds, then falls silent"""
        samples = recorded_since(pulse, frame)
        onset = pitches.first_sound(samples, QUIET)
        if onset is None or len(samples) < onset + int((at_least + 0.3) * RATE):
            return False
        if abs(samples[-int(0.3 * RATE):]).max() >= QUIET:
            return False
        found.append(frame + len(samples) - int(0.3 * RATE))
        return True
    wait_for(sounded_and_stopped, timeout=20)
    return found[-1]


def without_dropouts(samples, margin=int(0.005 * RATE)):
    """The samples with every stretch where the output ran dry cut out, a margin around it:
    on a busy machine the null sink misses a few milliseconds now and then, and a gap smears
    the spectrum over every pitch while a splice between two stretches of the same held
    chord hardly shows."""
    kept, position = [], 0
    for start, length in pitches.dropouts(samples.reshape(-1, 1)):
        kept.append(samples[position:max(position, start - margin)])
        position = start + length + margin
    kept.append(samples[position:])
    return numpy.concatenate(kept)


def hear_one_comparison(session, pulse, cell):
    """Asks a question, lets its chord die away, right-presses `cell`, then answers by pressing
    every cell in order. Returns the sound of each right press and the question's history row.
    The right press is made again (at most 4 times) while the sink's output runs dry in it."""
    before = len(questions(session))
    start = len(pulse.recorder.recording()[0]) // 4
    session.click(*BITBTN1)
    quiet = wait_for_sound_then_silence(pulse, start, 0.9)
    heard = []
    for _ in range(4):
        session.click(*cell_centre(cell, ROWS), button=3)
        next_quiet = wait_for_sound_then_silence(pulse, quiet, 0.9)
        samples = recorded_since(pulse, quiet)
        onset = pitches.first_sound(samples, QUIET)
        heard.append(samples[onset + int(0.03 * RATE): onset + int(0.93 * RATE)])
        quiet = next_quiet
        if not pitches.dropouts(heard[-1].reshape(-1, 1)):
            break
    for chord_type in range(1, 4 * ROWS + 1):
        session.click(*cell_centre(chord_type, ROWS))
    wait_for_questions(session, before + 1)
    return heard, questions(session)[-1]


def right_press_plays_the_cells_chord(program):
    try:
        pulse = private_pulse.PrivatePulse().__enter__()
    except private_pulse.DaemonUnavailable as reason:
        print(f"the right press's sound is not checked: {reason}")
        return
    try:
        with Session(program, sound=True, extra_env={"PULSE_SERVER": pulse.env["PULSE_SERVER"]}) as session:
            session.env.pop("XDG_CONFIG_HOME", None)
            session.start(["--full"])
            session.main_window()
            wait_for_rows(session, ROWS)
            choose_entry(session, PLAQUES)
            # The right press must be on a cell other than the answer, which shows only after.
            # Cells spread over the grid, not in the order the cells are answered in.
            tried = []
            for cell in (6, 1, 8, 3, 5, 2):
                heard, (question_id, asked, chord_notes, _, outcome, _, comparisons) = \
                    hear_one_comparison(session, pulse, cell)
                tried.append((cell, asked))
                if asked != cell:
                    break
            assert asked != cell, f"every question asked the cell right-pressed: {tried}"
            # The right press judged nothing: the presses are the left ones, in order.
            assert (outcome, comparisons) == (1, len(heard)), (outcome, comparisons, len(heard))
            assert presses_of(session, question_id) == list(range(1, asked + 1))

            expected = comparison_notes(asked, chord_notes, cell)
            question_notes = [int(chord_notes[i:i + 2]) for i in range(0, len(chord_notes), 2)]
            print(f"question {asked} {question_notes}, right press on {cell}: {expected}")
            assert set(expected) != set(question_notes)
            # One right press that sounds the chord's notes and no other is enough: on a busy
            # machine the sink may also miss samples without a gap of zeros to show for it.
            problems = []
            for number, held in enumerate(heard, 1):
                clean = without_dropouts(held)
                if len(clean) < int(0.4 * RATE):
                    problems.append(f"right press {number}: the output ran dry")
                    continue
                found = pitches.check_notes(clean, RATE, expected, f"right press {number}")
                if not found:
                    break
                problems += found
            else:
                raise AssertionError(problems)
            session.click(*BITBTN5)
            assert session.wait_exit(timeout=60) == 0
    finally:
        pulse.__exit__(None, None, None)


def learning_from_mistakes(program):
    with Session(program, fast_clock=True) as session:
        session.env.pop("XDG_CONFIG_HOME", None)
        started = time.monotonic()
        review_series_asks_the_confused_type_more(session)
        print(f"review series: {time.monotonic() - started:.1f} s")
        keyboard_alone_answers(session)


if __name__ == "__main__":
    run({"mistakes": learning_from_mistakes, "heard": right_press_plays_the_cells_chord})
