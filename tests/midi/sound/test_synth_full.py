#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real sound of the full trainer through the embedded synth and FluidSynth's file driver:
a block chord of a wide five-note voicing (chord type 40, "10151926", over C3) sounds all
its pitches together from its start; played again after a program change to another
instrument, its spectrum differs from the piano's, while the piano played twice does not.

    test_synth_full.py HELPER
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

import pitches

CHORD = [48, 58, 63, 67, 74]
NOTES = "".join(str(n) for n in CHORD)
OTHER = 20  # General MIDI "Church Organ": steady partials, nothing like a piano's decay
SLOT = 1.5  # seconds between chord starts: 1000 ms of chord, 500 ms to die away


def harmonic_profile(samples, rate):
    """Level in dB of the first eight partials of every chord note, against the loudest."""
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples))))
    frequencies = np.fft.rfftfreq(len(samples), 1.0 / rate)
    levels = []
    for note in CHORD:
        for k in range(1, 9):
            f = k * pitches.note_frequency(note)
            band = (frequencies > f * 2 ** (-0.3 / 12)) & (frequencies < f * 2 ** (0.3 / 12))
            levels.append(spectrum[band].max())
    levels = np.array(levels)
    return 20 * np.log10(levels / levels.max() + 1e-9)


def main():
    helper = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory(prefix="accords-full-") as folder:
        wav = os.path.join(folder, "played.wav")
        played = subprocess.run(
            [helper, "--driver", "file", "--set", f"audio.file.name={wav}", "--setint", "audio.period-size=64",
             "block", NOTES, "1000", "wait", "500", "block", NOTES, "1000", "wait", "500",
             "program", str(OTHER), "block", NOTES, "1000", "wait", "500"],
            capture_output=True, text=True, timeout=30)
        if played.returncode != 0:
            print(f"the helper failed ({played.returncode}):\n{played.stdout}{played.stderr}")
            return 1
        frames, rate = pitches.read_wav(wav)
    samples = pitches.mono(frames)
    onset = pitches.first_sound(samples)
    if onset is None:
        print("the recording is silent")
        return 1
    if len(samples) - onset < int(3 * SLOT * rate - 0.6 * rate):
        print(f"only {(len(samples) - onset) / rate:.3f} s of sound")
        return 1

    def stretch(chord, start, end):
        base = onset + int(chord * SLOT * rate)
        return samples[base + int(start * rate): base + int(end * rate)]

    # Every pitch within the first half second: struck together, not one after another.
    problems += pitches.check_notes(stretch(0, 0.03, 0.53), rate, CHORD, "piano block chord")
    for note, level in pitches.note_levels(stretch(2, 0.1, 0.9), rate).items():
        if note in CHORD and level < -30:
            problems.append(f"other instrument: note {note} is missing ({level:.1f} dB)")

    piano = harmonic_profile(stretch(0, 0.1, 0.9), rate)
    piano_again = harmonic_profile(stretch(1, 0.1, 0.9), rate)
    other = harmonic_profile(stretch(2, 0.1, 0.9), rate)
    same = np.abs(piano - piano_again).mean()
    different = np.abs(piano - other).mean()
    print(f"partials differ by {same:.1f} dB piano to piano, {different:.1f} dB piano to program {OTHER}")
    if same > 2.0:
        problems.append(f"the piano played twice differs by {same:.1f} dB")
    if different < 6.0:
        problems.append(f"program {OTHER} sounds like the piano ({different:.1f} dB apart)")
    return pitches.report(problems)


if __name__ == "__main__":
    sys.exit(main())
