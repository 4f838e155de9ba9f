# SPDX-License-Identifier: GPL-3.0-or-later
"""Pitch checks on recorded sound: which MIDI notes sound in a stretch of samples."""

import wave

import numpy as np

RATE = 44100


def note_frequency(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def read_wav(path):
    """The frames (one row per frame, one column per channel, -1..1) and the sample rate of
    a 16-bit WAV file."""
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: expected 16-bit samples")
        frames = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768.0
        return frames.reshape(-1, w.getnchannels()), w.getframerate()


def read_raw_s16_stereo(data):
    """The frames of raw 16-bit little-endian stereo, as read_wav gives them."""
    return np.frombuffer(data, dtype="<i2").astype(np.float64).reshape(-1, 2) / 32768.0


def mono(frames):
    return frames.mean(axis=1)


def first_sound(samples, threshold=1e-3):
    """Index of the first sample louder than the threshold, or None."""
    loud = np.nonzero(np.abs(samples) > threshold)[0]
    return int(loud[0]) if len(loud) else None


def note_levels(samples, rate, lowest=36, highest=96):
    """Level of each note from lowest to highest, in dB below the strongest note."""
    # Hann window: on stretches shorter than 0.45 s its first side lobe (-31 dB) reaches the
    # band of the semitone next to a low note.
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples))))
    frequencies = np.fft.rfftfreq(len(samples), 1.0 / rate)
    levels = {}
    for note in range(lowest, highest + 1):
        f = note_frequency(note)
        band = (frequencies > f * 2 ** (-0.4 / 12)) & (frequencies < f * 2 ** (0.4 / 12))
        levels[note] = spectrum[band].max() if band.any() else 0.0
    strongest = max(levels.values())
    return {note: 20 * np.log10(level / strongest + 1e-12) for note, level in levels.items()}


# A piano string's stiffness stretches its partials sharp: partial k sounds at
# k * f0 * sqrt(1 + B k^2). B ranges about 1e-4 to 4e-4 over the trainer's notes, so its 11th
# partial may sound up to 41 cents above the harmonic one, in the next semitone's band.
INHARMONICITY = 4e-4


def harmonic_notes(notes, partials=12):
    """The notes within 40 cents of a partial (2..partials) of one of the given notes, from
    its harmonic place to its place on a stiff string: a piano's upper partials are loud."""
    found = set()
    for note in notes:
        for k in range(2, partials + 1):
            low = 1200 * np.log2(k)
            high = low + 1200 * np.log2(np.sqrt(1 + INHARMONICITY * k * k))
            for nearest in range(int(np.floor(note + (low - 40) / 100)), int(np.ceil(note + (high + 40) / 100)) + 1):
                if low - 40 <= (nearest - note) * 100 <= high + 40:
                    found.add(nearest)
    return found


def check_notes(samples, rate, expected, label, fading=(), present_db=-20.0, absent_db=-25.0):
    """Problems found: an expected note too weak, or a strong note that is neither expected
    nor a harmonic of one. The harmonics of fading notes (released just before) are allowed,
    their fundamentals are not. Empty when the stretch sounds as expected."""
    levels = note_levels(samples, rate)
    problems = []
    for note in expected:
        if levels[note] < present_db:
            problems.append(f"{label}: note {note} is missing ({levels[note]:.1f} dB)")
    explained = set(expected) | harmonic_notes(expected) | harmonic_notes(fading)
    for note, level in levels.items():
        if note not in explained and level > absent_db:
            problems.append(f"{label}: unexpected note {note} at {level:.1f} dB")
    return problems


def dropouts(frames, shortest=8):
    """(start, length) of every run of at least `shortest` frames that are exactly zero on
    every channel: where the audio output ran dry."""
    silent = np.concatenate(([0], np.all(frames == 0, axis=1).astype(np.int8), [0]))
    edges = np.flatnonzero(np.diff(silent))
    return [(int(a), int(b - a)) for a, b in zip(edges[0::2], edges[1::2]) if b - a >= shortest]


def longest_clean_stretch(frames, margin):
    """(start, end) of the longest stretch with no dropout, kept `margin` frames away from
    each dropout: a gap smears the spectrum over every pitch."""
    cuts = [(0, 0)] + [(max(0, a - margin), a + n + margin) for a, n in dropouts(frames)] + [(len(frames), len(frames))]
    best = (0, 0)
    for (_, previous_end), (next_start, _) in zip(cuts, cuts[1:]):
        if next_start - previous_end > best[1] - best[0]:
            best = (previous_end, next_start)
    return best


def report(problems):
    """Prints the problems found and "ok" when there are none; the exit code to give."""
    for problem in problems:
        print(problem)
    print("ok" if not problems else f"{len(problems)} problem(s)")
    return 1 if problems else 0
