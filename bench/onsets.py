# SPDX-License-Identifier: GPL-3.0-or-later
"""Where each note of a recorded arpeggio begins, found from the sound alone.

attacks(samples) finds every attack in a mono recording without being told where to look:
a peak of log-spectral flux (new partials appearing) marks each attack, and the instant
nearby where the energy of the next 10 ms stands highest above that of the 10 ms before
places it. match_notes() then gives each note of the arpeggio, in the order played, the
first attack at which its pitch rises. onset_check.py measures how far from the true
attacks they land."""

import numpy as np

RATE = 44100
FRAME = 1024  # 23 ms: fine enough in pitch to tell a new note from the tail of the last one
HOP = 64  # 1.45 ms between spectra
LAG = 4  # each spectrum against the one 5.8 ms before it
SEPARATION = 0.04  # s: two attacks closer than this count as one
LEVEL_WINDOW = 441  # samples (10 ms) of sound compared before and after an attack
# Where the attack's front is sought around the flux's peak (s): the peak comes up to 9 ms
# before the front (the flux's frames are 23 ms long) and rarely after it.
SEARCH_BEFORE, SEARCH_AFTER = 0.010, 0.015
PITCH_WINDOW = 0.08  # s before and after an attack compared for its pitch
PITCH_RISE_DB = 6.0  # how much a note's band must rise at its attack


def _spectra(samples):
    padded = np.concatenate((np.zeros(FRAME // 2), samples, np.zeros(FRAME)))
    frames = np.lib.stride_tricks.sliding_window_view(padded, FRAME)[::HOP]
    return np.log1p(1000.0 * np.abs(np.fft.rfft(frames * np.hanning(FRAME), axis=1)))


def flux(samples):
    """Spectral flux, one value per HOP samples; value t belongs to the frame centred on
    sample t * HOP."""
    spectra = _spectra(samples)
    rise = np.clip(spectra[LAG:] - spectra[:-LAG], 0.0, None).sum(axis=1)
    # Centre each difference between its two spectra.
    return np.concatenate((np.zeros(LAG // 2), rise, np.zeros(LAG - LAG // 2)))


def _energy_sums(samples):
    """Running sums of the energy of the samples and of their first difference. The
    difference lifts the attack's broadband front above the low partials, whose energy over a
    window shorter than their period swings with their phase; the samples themselves keep a
    low note that enters under a high note's tail."""
    lifted = np.diff(samples, prepend=samples[:1])
    return [np.concatenate(([0.0], np.cumsum(x * x))) for x in (samples, lifted)]


def _place(sums, peak_sample, rate):
    """Near a flux peak, the sample where the energy over the next LEVEL_WINDOW samples stands
    highest above that over the LEVEL_WINDOW before (both energies' ratios multiplied): the
    attack's front."""
    start = max(LEVEL_WINDOW, peak_sample - int(SEARCH_BEFORE * rate))
    end = min(len(sums[0]) - 1 - LEVEL_WINDOW, peak_sample + int(SEARCH_AFTER * rate))
    if end <= start:
        return peak_sample
    t = np.arange(start, end)
    ratio = np.zeros(len(t))
    for running in sums:
        after = running[t + LEVEL_WINDOW] - running[t]
        before = running[t] - running[t - LEVEL_WINDOW]
        ratio += np.log(after + 1e-12) - np.log(before + 1e-12)
    return int(t[np.argmax(ratio)])


def dry_spans(samples, shortest=8, loud=0.01):
    """(start, end) of every run of at least `shortest` samples that are exactly zero with
    sound louder than `loud` within 2 ms on each side: where the output ran dry in the midst
    of the sound and the sink recorded silence (a quiet sound's samples, rounded to 16 bits,
    hold runs of zeros too, between small ones)."""
    silent = np.concatenate(([0], (samples == 0).astype(np.int8), [0]))
    edges = np.flatnonzero(np.diff(silent))
    near = int(0.002 * RATE)
    return [(int(a), int(b)) for a, b in zip(edges[0::2], edges[1::2])
            if b - a >= shortest and a > 0 and np.abs(samples[max(0, a - near):a]).max() > loud
            and b < len(samples) and np.abs(samples[b:b + near]).max() > loud]


def attacks(samples, rate=RATE, sensitivity=0.15):
    """Sample indices of every attack in a mono recording, in order. An attack is a peak of
    the flux above `sensitivity` times the recording's highest one (the first sound's
    aside), and above twice the median around it. Where the output ran dry (dry_spans) the flux is not read: the sound
    stopping and coming back is no attack, and its flux would dwarf the true ones'."""
    f = flux(samples)
    reach = FRAME // 2 + LAG * HOP
    for start, end in dry_spans(samples):
        f[max(0, (start - reach) // HOP): (end + reach) // HOP + 1] = 0.0
    if not len(f) or f.max() <= 0:
        return []
    # The first sound's flux is measured against silence and dwarfs every later attack's:
    # the floor is set by the highest flux from 50 ms after it.
    sounding = np.flatnonzero(samples != 0)
    later = f[(sounding[0] + int(0.05 * rate)) // HOP:] if len(sounding) else f
    floor = sensitivity * (later.max() if len(later) and later.max() > 0 else f.max())
    reach = max(1, int(SEPARATION * rate / HOP))
    sums = _energy_sums(samples)
    found = []
    for t in np.flatnonzero(f > floor):
        around = f[max(0, t - reach): t + reach + 1]
        if f[t] < around.max():
            continue  # not the highest peak within the separation
        if f[t] < 2.0 * np.median(f[max(0, t - 10 * reach): t + 10 * reach + 1]):
            continue
        sample = _place(sums, t * HOP, rate)
        if found and sample - found[-1] < SEPARATION * rate:
            continue
        found.append(sample)
    return found


def _partial_levels(samples, rate, notes):
    """Level in dB of each note's first three partials in a stretch of samples (one row per
    note), each the strongest within 40 cents of the partial."""
    # Zero-padded to 16384 points (2.7 Hz apart): the band of a low note holds a few of them.
    size = max(16384, len(samples))
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples)), n=size))
    frequencies = np.fft.rfftfreq(size, 1.0 / rate)
    levels = np.empty((len(notes), 3))
    for row, note in enumerate(notes):
        for k in (1, 2, 3):
            f = k * 440.0 * 2.0 ** ((note - 69) / 12.0)
            band = (frequencies > f * 2 ** (-0.4 / 12)) & (frequencies < f * 2 ** (0.4 / 12))
            levels[row, k - 1] = 20 * np.log10((spectrum[band].max() if band.any() else 0.0) + 1e-9)
    return levels


def pitch_rise(samples, rate, attack, notes):
    """How much each note rises in dB from just before an attack to just after it: the most
    that one of its first three partials rises (a semitone apart the fundamentals' bands
    overlap and the third partials' do not; a loud neighbour leaking into one partial's band
    leaves the others). PITCH_WINDOW each side; the stretch after skips the attack's first
    10 ms of noise."""
    width = int(PITCH_WINDOW * rate)
    skip = int(0.01 * rate)
    before = samples[max(0, attack - width): attack]
    after = samples[attack + skip: attack + skip + width]
    if len(after) < width // 2:
        return np.full(len(notes), -180.0)
    if len(before) < width // 4:
        before = np.zeros(width)
    return (_partial_levels(after, rate, notes) - _partial_levels(before, rate, notes)).max(axis=1)


def match_notes(samples, rate, found, notes):
    """For each note in the order played, the first attack after the previous note's at which
    the note sounds anew: its level rises by PITCH_RISE_DB, or rises more than any other note's
    of the chord (a semitone away, a note's partials already fill part of its neighbour's
    bands). None where no attack does (notes sounded at once share one attack, and all but
    the first are left without)."""
    def sounds_anew(k, i):
        rises = pitch_rise(samples, rate, found[k], notes)
        return rises[i] >= PITCH_RISE_DB or (rises[i] > 1.0 and rises[i] == rises.max())

    matched = []
    previous = -1
    for i in range(len(notes)):
        chosen = next((k for k in range(previous + 1, len(found)) if sounds_anew(k, i)), None)
        matched.append(found[chosen] if chosen is not None else None)
        if chosen is not None:
            previous = chosen
    return matched
