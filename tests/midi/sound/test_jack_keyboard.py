#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Answers played on a MIDI keyboard, end to end, with the JACK rig of jack_rig.py: a scripted
keyboard (a JACK client of ours with an output port) plays into the trainer started with
--midi-port (the rig's synth) and --midi-input (the keyboard), under Xvfb. Before any
question a single note sounds through the trainer at once and answers nothing; after a
question, a set that names no chord type counts nowhere, each wrong chord counts a wrong
press and the right one answers: the history keeps every press with the notes played. The
keyboard then goes away and the trainer goes on. Exits with 77 (skipped) only when the JACK
server does not start.

    test_jack_keyboard.py PROGRAM KEYBOARD
"""

import os
import sqlite3
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

import jack_rig  # noqa: E402
import pitches  # noqa: E402
from harness import Session  # noqa: E402

BITBTN1 = (534 + 18, 417 + 18)  # the question mark
BITBTN5 = (607 + 12, 9 + 12)    # the close button
THRU_NOTE = 84
# The first voicing of chord types 1 to 8 (the first category's) over do 48.
CHORDS = {1: [48, 52, 55], 2: [48, 51, 56], 3: [48, 53, 57], 4: [48, 52, 60],
          5: [48, 51, 55], 6: [48, 52, 57], 7: [48, 53, 56], 8: [48, 51, 60]}
AUGMENTED = [48, 52, 56]


class Keyboard:
    def __init__(self, program, client, env, folder):
        self.log = open(os.path.join(folder, "keyboard.log"), "w+")
        self.process = subprocess.Popen([program, client], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=self.log, text=True, start_new_session=True)
        if self.process.stdout.readline().strip() != "ready":
            raise jack_rig.Failure(f"the keyboard did not start: {self.errors()}")

    def errors(self):
        self.log.seek(0)
        return self.log.read()

    def play(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        if not self.process.stdout.readline().startswith("done"):
            raise jack_rig.Failure(f"the keyboard stopped at «{command}»: {self.errors()}")

    def close(self):
        if self.log.closed:
            return
        if self.process.poll() is None:
            self.process.stdin.write("quit\n")
            self.process.stdin.flush()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


def answered_question(database):
    """The first question of the history, with its presses, once it is written."""
    if not os.path.exists(database):
        return None
    with sqlite3.connect(database) as db:
        question = db.execute("SELECT id, asked_type, outcome FROM questions ORDER BY id LIMIT 1").fetchone()
        if question is None:
            return None
        presses = db.execute("SELECT cell, played_notes FROM presses WHERE question_id = ? ORDER BY ordinal",
                             (question[0],)).fetchall()
    return question[1], question[2], presses


def check_thru(frames, rate):
    samples = pitches.mono(frames)
    onset = pitches.first_sound(samples)
    if onset is None:
        return ["the recording is silent: the keyboard's note did not reach the synth"]
    levels = pitches.note_levels(samples[onset + int(0.04 * rate): onset + int(0.45 * rate)], rate)
    strong = [note for note, level in levels.items() if level > -20.0]
    if not strong or min(strong) != THRU_NOTE:
        return [f"the first sound is not the keyboard's note {THRU_NOTE} alone (strong notes {strong})"]
    return []


def main():
    program = os.path.abspath(sys.argv[1])
    keyboard_program = os.path.abspath(sys.argv[2])

    def check(folder):
        problems = []
        with jack_rig.JackRig(program, folder) as rig:
            jack_env = {name: rig.env[name] for name in ("JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER")}
            client = f"accords-keys-{os.getpid()}"
            keyboard = Keyboard(keyboard_program, client, rig.env, folder)
            try:
                with Session(program, extra_env=jack_env) as session:
                    database = os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite")
                    session.start(["--midi-port", rig.port, "--midi-input", f"jack:{client}:clavier"])
                    try:
                        session.main_window(timeout=10)
                    except TimeoutError:
                        return ["no window (a no-device box?)"]
                    keyboard.play(f"chord 400 {THRU_NOTE}")
                    keyboard.play("wait 600")
                    session.click(*BITBTN1)
                    time.sleep(0.3)  # the click is taken: the keys come while the chord plays
                    keyboard.play("chord 300 " + " ".join(map(str, AUGMENTED)))
                    for chord_type, notes in CHORDS.items():
                        keyboard.play("wait 200")
                        keyboard.play("chord 300 " + " ".join(map(str, notes)))
                    found = None
                    deadline = time.monotonic() + 30
                    while found is None and time.monotonic() < deadline:
                        found = answered_question(database)
                        time.sleep(0.1)
                    # The keyboard goes away while the trainer runs: it goes on and asks again.
                    keyboard.close()
                    time.sleep(0.3)
                    session.click(*BITBTN1)
                    session.click(*BITBTN5)
                    exit_code = session.wait_exit(timeout=20)
                    if len(session.results_lines()) < 2:
                        problems.append("no record line: the series was not written at the close")
                    if exit_code != 0:
                        problems.append(f"the program ended with {exit_code}: {session.app.stderr.read().decode()}")
                    if found is None:
                        return problems + ["no question answered in the history"]
                    asked, outcome, presses = found
                    expected = [(t, " ".join(map(str, CHORDS[t]))) for t in range(1, asked + 1)]
                    print(f"asked {asked}, presses {presses}")
                    if outcome != 1:
                        problems.append(f"the question's outcome is {outcome}, not right (1)")
                    if presses != expected:
                        problems.append(f"presses {presses}, expected {expected}")
            finally:
                keyboard.close()
            return problems + check_thru(*rig.stop_synth())

    return jack_rig.run(check)


if __name__ == "__main__":
    sys.exit(main())
