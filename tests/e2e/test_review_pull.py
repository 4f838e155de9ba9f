# SPDX-License-Identifier: GPL-3.0-or-later
"""The pull of a review series, through the real window with --full, as a learner would
meet it: a history of 40 questions of category 1 in which chord type 4 was missed every time
(three wrong presses on other types, then the right one) and the others were right at the
first press; then "Révision des confusions" and 40 review questions, each answered right at
once. The chords go to a JACK MIDI port (the rig of tests/midi/sound/jack_rig.py) whose
synth logs every note it receives: the scenario reads each question's chord there, names
it by the chord table, and presses its cell.

The rule: the first 40 questions of such a review ask type 4 at least twice as often as the
mean of the others. One run is one draw: the check below is a threshold on it, see
THRESHOLD. Exits with 77 (skipped) only when the JACK server does not start."""
import os
import random
import re
import shutil
import sys
import time

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "midi", "sound"))
import jack_rig  # noqa: E402
from harness import Session  # noqa: E402
from test_full_mode import BITBTN1, BITBTN5, PLAQUES, cell_centre, choose_entry, wait_for, wait_for_rows  # noqa: E402
from test_learning import REVIEW_ENTRY, create_history, history_file, questions, wait_for_questions  # noqa: E402

TYPES = 8  # "Accords parfaits"
ROWS = 2
CONFUSED = 4
REVIEW_QUESTIONS = 40
# Thresholds on one run. The review's answers here take 0.1 to 0.3 s, far faster than the
# history's 0.8 to 3 s. Simulated with the program's own weights, rounds and store (the
# simulation of tests/history, 1500 series of this scenario), type 4 came 9.65 times on
# average, never under 8 and never under 1.75 times the mean of the others; a model of the
# same in Python, over 3000 more, never either. The false-failure rate is thus under 1 run
# in 1000 (0 in 4500; 95 % bound 0.07 %). Before the pull was mended (a linear miss rate,
# each type left out after it was asked, slowness judged against a median that the
# review's fast answers pulled down) the same model gave under 8 in 57 % of runs.
AT_LEAST = 8
TIMES_THE_OTHERS = 1.75
CHORD_NOTE = re.compile(r"noteon\s+0\s+(\d+)\s+95\b")
LOWEST_CHORD_NOTE, HIGHEST_CHORD_NOTE = 46, 85  # the jingles lie outside: 30..34, 86..90


class LoggingRig(jack_rig.JackRig):
    """The rig's synth, made to log every note it receives as it comes (line-buffered)."""

    def _start(self, command, log_name, **options):
        if log_name == "fluidsynth.log":
            command = [shutil.which("stdbuf"), "-oL", "-eL", command[0], "-v", *command[1:]]
        return super()._start(command, log_name, **options)

    def chord_notes(self):
        """Every note of a chord the synth has received, in order (the jingles left out)."""
        self._synth.log.flush()
        with open(os.path.join(self.folder, "fluidsynth.log")) as log:
            notes = [int(n) for n in CHORD_NOTE.findall(log.read())]
        return [n for n in notes if LOWEST_CHORD_NOTE <= n <= HIGHEST_CHORD_NOTE]


def close_voicings():
    """{offsets of voicing 1 above the bass: chord type} for the category's types."""
    with open(os.path.join(SOURCE, "src", "theory", "ChordTable.cpp"), encoding="utf-8") as f:
        text = f.read()
    table = {}
    for number, line in re.findall(r"/\*\s*(\d+)\s*\*/(.*)", text):
        if int(number) <= TYPES:
            voicing = re.findall(r'"([^"]*)"', line)[1]
            table[tuple(int(voicing[i:i + 2]) for i in range(0, len(voicing), 2))] = int(number)
    assert len(table) == TYPES, table
    return table


def write_missed_history(path, seed=30):
    """40 questions of category 1 in shuffled rounds, block chords in close position, one a
    minute: type 4 taken for three other types before the right press, the others right at
    the first press in 0.8 to 3 s."""
    rng = random.Random(seed)
    db = create_history(path)
    start = 1_700_000_000_000
    settings = (1, TYPES, 1, 0, 0)  # category, chord type count, position mode, arpeggiated, instrument
    db.execute("INSERT INTO series (id, started_at, ended_at, category, chord_type_count, position_mode,"
               " arpeggiated, instrument, question_count, correct_count, wrong_count, abandon_count, mark,"
               " mean_reflection_s) VALUES (1, ?, ?, ?, ?, ?, ?, ?, 40, 40, 15, 0, 14.5, 2.0)",
               (start, start + 40 * 60_000, *settings))
    asked_at = start
    for _ in range(5):
        for asked in rng.sample(range(1, TYPES + 1), TYPES):
            asked_at += 60_000
            if asked == CONFUSED:
                presses = rng.sample([t for t in range(1, TYPES + 1) if t != CONFUSED], 3) + [CONFUSED]
            else:
                presses = [asked]
            reflection = rng.randint(800, 3000)
            cursor = db.execute(
                "INSERT INTO questions (series_id, asked_at, category, chord_type_count, position_mode,"
                " arpeggiated, instrument, asked_type, chord_notes, first_press, press_count, outcome,"
                " reflection_ms, replays) VALUES (1, ?, ?, ?, ?, ?, ?, ?, '526467', ?, ?, 1, ?, 0)",
                (asked_at, *settings, asked, presses[0], len(presses), reflection))
            for ordinal, cell in enumerate(presses, 1):
                db.execute("INSERT INTO presses (question_id, ordinal, cell, ms_after_asked) VALUES (?, ?, ?, ?)",
                           (cursor.lastrowid, ordinal, cell, reflection * ordinal // len(presses)))
    db.commit()
    db.close()


def review_pulls_the_missed_type(program):
    voicings = close_voicings()

    def check(folder):
        with LoggingRig(program, folder) as rig:
            jack_env = {name: rig.env[name] for name in ("JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER")}
            with Session(program, extra_env=jack_env, fast_clock=True) as session:
                write_missed_history(history_file(session))
                session.start(["--full", "--midi-port", rig.port])
                session.main_window(timeout=10)
                wait_for_rows(session, ROWS)
                choose_entry(session, PLAQUES)  # a block chord sounds 1 s, an arpeggio 1.5 s
                choose_entry(session, REVIEW_ENTRY)
                asked = []
                for number in range(1, REVIEW_QUESTIONS + 1):
                    session.click(*BITBTN1)
                    heard = []

                    def chord_heard():
                        """the question's three notes reached the synth"""
                        heard[:] = rig.chord_notes()[3 * (number - 1):3 * number]
                        return len(heard) == 3
                    wait_for(chord_heard, timeout=20)
                    bass = min(heard)
                    chord_type = voicings[tuple(sorted(n - bass for n in heard if n != bass))]
                    asked.append(chord_type)
                    session.click(*cell_centre(chord_type, ROWS))
                    wait_for_questions(session, number, "review = 1")
                session.click(*BITBTN5)
                assert session.wait_exit(timeout=60) == 0

                rows = questions(session, "review = 1")
                assert [row[1] for row in rows] == asked, (rows, asked)
                assert all(row[3] == row[1] and row[4] == 1 for row in rows), rows  # right at once
                counts = {t: asked.count(t) for t in range(1, TYPES + 1)}
                mean_others = (REVIEW_QUESTIONS - counts[CONFUSED]) / (TYPES - 1)
                print(f"review series: {counts}, type {CONFUSED} {counts[CONFUSED] / mean_others:.2f} times"
                      " the mean of the others")
                problems = []
                if counts[CONFUSED] < AT_LEAST or counts[CONFUSED] < TIMES_THE_OTHERS * mean_others:
                    problems.append(f"type {CONFUSED} asked {counts[CONFUSED]} times in {REVIEW_QUESTIONS}: {counts}")
                return problems

    started = time.monotonic()
    code = jack_rig.run(check)
    print(f"review pull: {time.monotonic() - started:.1f} s")
    sys.exit(code)


if __name__ == "__main__":
    review_pulls_the_missed_type(os.path.abspath(sys.argv[1]))
