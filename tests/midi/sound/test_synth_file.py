#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real sound through the embedded synth: FluidSynth's file driver records, in real time, a
block chord of E3 E4 G4 (1000 ms) and the same notes as an arpeggio (500 ms each). The
spectrum must show the chord's notes in the chord, each arpeggio note in its own slot, no
other pitch than their harmonics, and a peak near -6 dBFS.

    test_synth_file.py HELPER
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

import pitches

CHORD = [52, 64, 67]


def main():
    helper = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="accords-synth-") as folder:
        wav = os.path.join(folder, "played.wav")
        # A short period keeps the file driver's rendering on time (one period per timer tick).
        played = subprocess.run(
            [helper, "--driver", "file", "--set", f"audio.file.name={wav}", "--setint", "audio.period-size=64",
             "block", "526467", "1000", "arpeggio", "526467", "500"],
            capture_output=True, text=True, timeout=20)
        if played.returncode != 0:
            print(f"the helper failed ({played.returncode}):\n{played.stdout}{played.stderr}")
            return 1
        frames, rate = pitches.read_wav(wav)
    samples = pitches.mono(frames)

    onset = pitches.first_sound(samples)
    if onset is None:
        print("the recording is silent")
        return 1
    if onset > 0.2 * rate:
        problems.append(f"the chord starts {onset / rate:.3f} s into the recording")

    def stretch(start, end):
        return samples[onset + int(start * rate): onset + int(end * rate)]

    if len(samples) - onset < int(2.45 * rate):
        problems.append(f"only {(len(samples) - onset) / rate:.3f} s of sound, 2.5 s played")
    else:
        block = stretch(0.05, 0.95)
        peak = 20 * np.log10(np.abs(frames[onset: onset + rate]).max())
        if not -9.0 <= peak <= -3.0:
            problems.append(f"the block chord peaks at {peak:.1f} dBFS, not near -6")
        problems += pitches.check_notes(block, rate, CHORD, "block chord")
        for i, note in enumerate(CHORD):
            start = 1.0 + 0.5 * i
            problems += pitches.check_notes(stretch(start + 0.04, start + 0.5), rate, [note], f"arpeggio note {i + 1}",
                                            fading=CHORD)

    return pitches.report(problems)


if __name__ == "__main__":
    sys.exit(main())
