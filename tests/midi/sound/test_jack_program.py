#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The trainer itself on an external port, under Xvfb, with the JACK rig of jack_rig.py:
with --midi-port naming a port that does not exist the usual no-device box comes before the
window; with the synth's port as --list-midi-ports shows it no box comes, and a question
(BitBtn1) plays its chord there: the recording starts with one bass note of the trainer's
range (46..64) alone, as an arpeggio does. Exits with 77 (skipped) only when the JACK
server does not start.

    test_jack_program.py PROGRAM
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

import jack_rig  # noqa: E402
import pitches  # noqa: E402
from harness import Session  # noqa: E402

BITBTN1 = (534 + 18, 417 + 18)  # the question mark
BITBTN5 = (607 + 12, 9 + 12)    # the close button
LOWEST_BASS, HIGHEST_BASS = 46, 64


def check_recording(frames, rate):
    samples = pitches.mono(frames)
    onset = pitches.first_sound(samples)
    if onset is None:
        return ["the recording is silent: the question's chord did not reach the synth"]
    first_note = samples[onset + int(0.04 * rate): onset + int(0.45 * rate)]
    if len(first_note) < int(0.4 * rate):
        return ["the recording stops right after the first note"]
    # The lowest strong note is the bass; within two octaves above it only its own partials
    # sound (a low piano note's partials further up are too far from harmonic to tell).
    levels = pitches.note_levels(first_note, rate)
    strong = [note for note, level in levels.items() if level > -20.0]
    bass = min(strong)
    if not LOWEST_BASS <= bass <= HIGHEST_BASS:
        return [f"the first note is {bass}, not a bass from {LOWEST_BASS} to {HIGHEST_BASS}"]
    explained = {bass} | pitches.harmonic_notes([bass])
    others = [note for note in range(min(levels), bass + 25) if note not in explained and levels[note] > -25.0]
    if others:
        return [f"the first note {bass} does not sound alone: also {others}"]
    print(f"first note {bass}")
    return []


def main():
    program = os.path.abspath(sys.argv[1])

    def check(folder):
        with jack_rig.JackRig(program, folder) as rig:
            jack_env = {name: rig.env[name] for name in ("JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER")}
            with Session(program, extra_env=jack_env) as session:
                session.start(["--midi-port", "jack:Accords test: no such port"])
                session.dismiss_no_device_box()
                session.main_window()
                session.app.kill()
                session.app.wait()

                session.start(["--midi-port", rig.port])
                try:
                    session.main_window(timeout=10)
                except TimeoutError:
                    return [f"no window with --midi-port {rig.port} (a no-device box?)"]
                session.click(*BITBTN1)
                # Handled once the chord has played: the output is silenced and closed.
                session.click(*BITBTN5)
                exit_code = session.wait_exit(timeout=20)
                if exit_code != 0:
                    return [f"the program ended with {exit_code}: {session.app.stderr.read().decode()}"]
            return check_recording(*rig.stop_synth())

    return jack_rig.run(check)


if __name__ == "__main__":
    sys.exit(main())
