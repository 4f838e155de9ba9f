#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Chords played on a MIDI keyboard answer the progression window, end to end, with the JACK
rig of jack_rig.py and the scripted keyboard of test_jack_keyboard.py: `accords --full` with
--midi-input asks a question in its own window, then "Enchaînements…" is opened from the
settings menu, made the active window and asked a progression; then `accords --progressions`
with --midi-input asks one in its window alone. The keyboard plays the twelve
major triads in root position from do up, and an augmented triad; Escape gives up. Each triad
whose root is a degree of the key is one press of that degree and of the figure "5", judged in
turn on the chord then pending: the history's chords of the progression hold exactly the
presses, first pairs and outcomes that those presses make. The trainer's own question took
no press. Exits with 77 (skipped) only when the JACK server does not start.

    test_jack_progressions.py PROGRAM KEYBOARD
"""

import os
import sqlite3
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

import jack_rig  # noqa: E402
from harness import Session  # noqa: E402
from test_full_mode import PROGRESSIONS_ENTRY, choose_entry, wait_for  # noqa: E402
from test_jack_keyboard import BITBTN1, BITBTN5, Keyboard  # noqa: E402

WINDOW = "Encha\u00eenements"
QUESTION_BUTTON = (534 + 18, 392 + 18)  # "?" of the progression window
SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 11]}
TRIAD_BASSES = range(48, 60)
MAJOR_TRIAD = 1  # the figure "5" of a major triad


def degree_of(tonic, mode, pitch_class):
    for degree, step in enumerate(SCALES[mode], start=1):
        if (tonic + step) % 12 == pitch_class % 12:
            return degree
    return 0


def expected_chords(asked):
    """What the triads played make of the chords asked (degree, chord type), as presses of
    their degree and figure would: per chord its press count, first pair and outcome."""
    tonic, mode = asked[0][0], asked[0][1]
    slots = [{"presses": 0, "first": (None, None), "outcome": 0} for _ in asked]
    active = 0
    for bass in TRIAD_BASSES:
        degree = degree_of(tonic, mode, bass)
        if degree == 0 or active == len(asked):
            continue
        slot = slots[active]
        slot["presses"] += 1
        if slot["first"] == (None, None):
            slot["first"] = (degree, MAJOR_TRIAD)
        if (degree, MAJOR_TRIAD) == asked[active][2:]:
            slot["outcome"] = 1
            active += 1
    for slot in slots[active:]:
        slot["outcome"] = 2  # given up
    return [(s["presses"], *s["first"], s["outcome"]) for s in slots]


def progression_rows(database):
    if not os.path.exists(database):
        return []
    with sqlite3.connect(database) as db:
        return db.execute("SELECT tonic, mode, degree, chord_type, press_count, first_degree, first_chord_type,"
                          " outcome FROM progression_chords WHERE progression_id = 1 ORDER BY position").fetchall()


def trainer_presses(database):
    with sqlite3.connect(database) as db:
        return db.execute("SELECT COUNT(*) FROM presses").fetchone()[0]


def answer_a_progression(session, keyboard, args, from_the_trainer):
    """Runs the program with args, asks a progression and plays the triads into it; the
    problems found."""
    problems = []
    session.env.pop("XDG_CONFIG_HOME", None)
    settings = os.path.join(session.home, ".config", "Vellarinde")
    os.makedirs(settings)
    with open(os.path.join(settings, "Accords.conf"), "w") as f:
        f.write("[progressions]\nlevel=1\ntempo=160\narpeggiated=false\n")
    database = os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite")
    session.start(args)
    if from_the_trainer:
        try:
            session.main_window(timeout=10)
        except TimeoutError:
            return ["no window (a no-device box?)"]
        session.click(*BITBTN1)  # the trainer's question waits meanwhile
        choose_entry(session, PROGRESSIONS_ENTRY)
    window = session.find_window(WINDOW, timeout=10)
    session.xdotool("windowfocus", "--sync", window)
    x, y, _, _ = session.window_geometry(window)
    session.click_screen(x + QUESTION_BUTTON[0], y + QUESTION_BUTTON[1])
    asked_at = time.monotonic()
    time.sleep(0.3)  # the click is taken: the keys come while the progression plays
    for bass in TRIAD_BASSES:
        keyboard.play(f"chord 250 {bass} {bass + 4} {bass + 7}")
        keyboard.play("wait 150")
    keyboard.play("chord 250 48 52 56")
    # Escape only once every chord is judged: the window is busy for the cadence, a beat and
    # at most eight chords at 160 to the crotchet (4.9 s), then for a jingle after each chord
    # judged (at most 0.5 s, seven of them).
    time.sleep(max(0.0, asked_at + 11.0 - time.monotonic()))
    session.xdotool("key", "Escape")
    found = []

    def kept():
        """the progression's chords are in the history"""
        found[:] = progression_rows(database)
        return bool(found)
    try:
        wait_for(kept, timeout=20)
    except TimeoutError:
        problems.append("no progression in the history")
    if from_the_trainer:
        session.xdotool("windowfocus", "--sync", session.window)
        session.click(*BITBTN5)
        exit_code = session.wait_exit(timeout=20)
        if exit_code != 0:
            problems.append(f"the program ended with {exit_code}: {session.app.stderr.read().decode()}")
    if not found:
        return problems
    print(f"{args[0]}: progression {found}")
    got = [row[4:] for row in found]
    expected = expected_chords([row[:4] for row in found])
    if got != expected:
        problems.append(f"the chords' presses, first pairs and outcomes are {got}, "
                        f"the triads played make {expected}")
    if trainer_presses(database) != 0:
        problems.append("the trainer's own question took a press from the keyboard")
    return problems


def main():
    program = os.path.abspath(sys.argv[1])
    keyboard_program = os.path.abspath(sys.argv[2])

    def check(folder):
        problems = []
        with jack_rig.JackRig(program, folder) as rig:
            jack_env = {name: rig.env[name] for name in ("JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER")}
            client = f"accords-keys-{os.getpid()}"
            keyboard = Keyboard(keyboard_program, client, rig.env, folder)
            ports = ["--midi-port", rig.port, "--midi-input", f"jack:{client}:clavier"]
            try:
                with Session(program, extra_env=jack_env) as session:
                    problems += answer_a_progression(session, keyboard, ["--full", *ports], True)
                with Session(program, extra_env=jack_env) as session:
                    problems += answer_a_progression(session, keyboard, ["--progressions", *ports], False)
            finally:
                keyboard.close()
            return problems

    return jack_rig.run(check)


if __name__ == "__main__":
    sys.exit(main())
