#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real sound through the embedded synth, timed: FluidSynth's file driver records, in real
time, ten woodblock notes (General MIDI 116: a sharp attack that dies away before the next)
played as two arpeggios of 500 ms a note, at 1024-frame periods (23.2 ms). Each note must sound
500 ms after the one before to within 3 ms: on its 64-frame block of the synth's clock (1.45 ms;
the rest for the wake-ups of a busy machine), not at the start of the period after its note on
(up to 23 ms off). The woodblock's samples load when the program change selects it (the synth
loads a preset's samples on first use): the notes wait 300 ms for them.

    test_synth_timing.py HELPER
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

import pitches

NOTES = 10
STEP = 0.5
TOLERANCE_MS = 3.0


def attacks(samples, rate):
    """The first sample above 2 % of the peak, then the first after each 0.3 s."""
    level = np.abs(samples)
    threshold = 0.02 * level.max()
    found, i = [], 0
    while True:
        loud = np.flatnonzero(level[i:] > threshold)
        if not len(loud):
            return found
        found.append(i + int(loud[0]))
        i = found[-1] + int(0.3 * rate)


def main():
    helper = sys.argv[1]
    with tempfile.TemporaryDirectory(prefix="accords-timing-") as folder:
        wav = os.path.join(folder, "played.wav")
        played = subprocess.run(
            [helper, "--driver", "file", "--set", f"audio.file.name={wav}", "--setint", "audio.period-size=1024",
             "program", "116", "wait", "300", "arpeggio", "7274767779", "500", "arpeggio", "7977767472", "500"],
            capture_output=True, text=True, timeout=30)
        if played.returncode != 0:
            print(f"the helper failed ({played.returncode}):\n{played.stdout}{played.stderr}")
            return 1
        frames, rate = pitches.read_wav(wav)
    found = attacks(pitches.mono(frames), rate)
    problems = []
    if len(found) != NOTES:
        problems.append(f"{len(found)} attacks found, {NOTES} played")
    steps = (np.diff(found) / rate - STEP) * 1000
    print("steps against 500 ms (ms): " + " ".join(f"{s:+.2f}" for s in steps))
    for i, step in enumerate(steps):
        if abs(step) > TOLERANCE_MS:
            problems.append(f"note {i + 2} sounds {step:+.1f} ms off its 500 ms step")
    return pitches.report(problems)


if __name__ == "__main__":
    sys.exit(main())
