#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How far from the true attacks the onset finder (onsets.py) lands, on arpeggios whose
attacks are known to the sample:

- synthetic: piano-like tones (a 2 ms hammer ramp, a noise thump, stretched partials decaying
  faster the higher they are), each released when the next starts, as the trainer plays; in
  a quarter of them the output runs dry for 12 ms (zeros) in the midst of a note;
- rendered: the trainer's soundfont played by the fluidsynth program from a MIDI file. Each
  note's true attack is its first sound in a render of that note alone at the same instant
  (the samples' own silence before their sound, up to 10 ms, included); left out, and said,
  where fluidsynth or the soundfont is missing.

Half the arpeggios step by 500 ms (with up to 30 ms of jitter, so that nothing may lean on the
step), a quarter by 50 to 150 ms (notes bunched as after a late soundfont); every note from
E2 (C2 rendered) to C6. A note's error: its attack found minus its true one, first notes
left out (they start from silence and land within a sample).

    onset_check.py    prints the figures; exit 1 on a problem"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

import numpy as np

import onsets

SOUNDFONT = "/usr/share/sounds/sf2/default-GM.sf2"  # the trainer's default
CASES = 40
SLOT = 3.0  # s of a rendered file given to each arpeggio
# Bounds of the check: every note matched, and within these on steps of 500 ms / bunched.
STEP_BOUND_MS, BUNCHED_BOUND_MS = 10.0, 15.0


def arpeggios(rng, lowest):
    """(notes, onsets in s from the arpeggio's start, bunched) for each case."""
    cases = []
    for case in range(CASES):
        count = int(rng.integers(3, 5))
        notes = [int(n) for n in rng.choice(np.arange(lowest, 85), size=count, replace=False)]
        bunched = case % 4 == 3
        steps = rng.uniform(0.05, 0.15, count - 1) if bunched else 0.5 + rng.uniform(-0.03, 0.03, count - 1)
        cases.append((notes, 0.3 + np.concatenate(([0.0], np.cumsum(steps))), bunched))
    return cases


# ---------------------------------------------------------------- synthetic

def piano_tone(note, held, rng, rate=onsets.RATE, length=2.0):
    t = np.arange(int(length * rate)) / rate
    f0 = 440.0 * 2.0 ** ((note - 69) / 12.0)
    tone = np.zeros(len(t))
    for k in range(1, 9):
        fk = k * f0 * np.sqrt(1 + 0.0004 * k * k)
        if fk > rate / 2.2:
            break
        decay = (2.5 - note / 60.0) / k  # s: the low notes and the low partials ring longer
        tone += np.sin(2 * np.pi * fk * t + rng.uniform(0, 2 * np.pi)) * np.exp(-t / decay) / k
    thump = rng.normal(0, 0.3, len(t)) * np.exp(-t / 0.004)
    tone += np.convolve(thump, np.ones(8) / 8, mode="same")
    tone *= np.clip(t / 0.002, 0, 1)
    tone *= np.where(t < held, 1.0, np.exp(-(t - held) / 0.08))  # released: 80 ms to fade by e
    return tone / np.abs(tone).max()


def synthetic(rng):
    """(samples, notes, true attacks in samples, bunched) for each case."""
    made = []
    for number, (notes, at, bunched) in enumerate(arpeggios(rng, 40)):
        samples = rng.normal(0, 1e-4, int((at[-1] + 1.5) * onsets.RATE))
        starts = [int(round(t * onsets.RATE)) for t in at]
        ends = list(at[1:]) + [at[-1] + 0.5]
        for note, start, t, end in zip(notes, starts, at, ends):
            tone = piano_tone(note, end - t, rng) * rng.uniform(0.15, 0.6)
            stop = min(len(samples), start + len(tone))
            samples[start:stop] += tone[:stop - start]
        if number % 4 == 1:
            # The output running dry for 12 ms in the midst of the second note, as the sink
            # records it: zeros.
            dry = starts[1] + int(0.15 * onsets.RATE)
            samples[dry:dry + int(0.012 * onsets.RATE)] = 0.0
        made.append((samples, notes, starts, bunched))
    return made


# ---------------------------------------------------------------- rendered

def _midi_file(path, events):
    """A one-track MIDI file at one tick a millisecond; events (ms, status, data1, data2)."""
    def number(n):
        out = [n & 0x7F]
        while n > 0x7F:
            n >>= 7
            out.insert(0, 0x80 | (n & 0x7F))
        return bytes(out)
    track, now = bytes([0, 0xC0, 0]), 0  # the piano, as the trainer plays
    for ms, status, data1, data2 in sorted(events):
        track += number(ms - now) + bytes([status, data1, data2])
        now = ms
    track += number(1000) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        # 500 ticks a quarter at the default 500,000 us a quarter: 1 ms a tick.
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 500) + b"MTrk" + struct.pack(">I", len(track)) + track)


def _render(folder, name, events):
    midi, raw = os.path.join(folder, name + ".mid"), os.path.join(folder, name + ".raw")
    _midi_file(midi, events)
    subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(onsets.RATE), "-T", "raw", "-O", "s16", "-F", raw,
                    SOUNDFONT, midi], check=True, capture_output=True)
    frames = np.fromfile(raw, dtype="<i2").astype(np.float64).reshape(-1, 2)
    return frames.mean(axis=1) / 32768.0


def rendered(rng):
    """As synthetic(), from the soundfont; None when it cannot be rendered here."""
    if shutil.which("fluidsynth") is None or not os.path.exists(SOUNDFONT):
        return None
    cases = arpeggios(rng, 36)
    with tempfile.TemporaryDirectory(prefix="accords-onsets-") as folder:
        every, alone = [], [[] for _ in range(4)]
        for slot, (notes, at, _) in enumerate(cases):
            ms = [int(round((slot * SLOT + t) * 1000)) for t in at]
            ends = ms[1:] + [ms[-1] + 500]  # each released when the next starts
            for i, (note, on, off) in enumerate(zip(notes, ms, ends)):
                played = [(on, 0x90, note, 95), (off, 0x80, note, 0)]  # velocity 95, as the trainer
                every += played
                alone[i] += played
        mixed = _render(folder, "every", every)
        singles = [_render(folder, f"alone{i}", events) for i, events in enumerate(alone) if events]
    made = []
    for slot, (notes, at, bunched) in enumerate(cases):
        begin, end = int(slot * SLOT * onsets.RATE), int((slot + 1) * SLOT * onsets.RATE)
        starts = [int(np.flatnonzero(np.abs(singles[i][begin:end]) > 1e-4)[0]) for i in range(len(notes))]
        made.append((mixed[begin:end], notes, starts, bunched))
    return made


def note_delays(notes):
    """For each note, the ms from its note on to its first sound in the soundfont, less the
    shortest of them: a sample that opens with silence sounds that much later however the
    program keeps time. None when it cannot be rendered here."""
    if shutil.which("fluidsynth") is None or not os.path.exists(SOUNDFONT):
        return None
    slot_ms = 1280  # 56,448 frames: each note on falls on a boundary of the 64-frame blocks
    events = []
    for slot, note in enumerate(notes):
        events += [(slot * slot_ms, 0x90, note, 95), (slot * slot_ms + 500, 0x80, note, 0)]
    with tempfile.TemporaryDirectory(prefix="accords-onsets-") as folder:
        samples = _render(folder, "delays", events)
    frames = slot_ms * onsets.RATE // 1000
    delays = {note: float(np.flatnonzero(np.abs(samples[slot * frames: (slot + 1) * frames]) > 1e-4)[0])
              * 1000.0 / onsets.RATE for slot, note in enumerate(notes)}
    shortest = min(delays.values())
    return {note: delay - shortest for note, delay in delays.items()}


# ---------------------------------------------------------------- the check

def errors(cases):
    """Errors in ms of the notes after the first, on steps of 500 ms and bunched, and the
    misses (a note left without an attack, or an attack count that is not the notes'), each
    with whether its arpeggio was bunched."""
    found = {False: [], True: []}
    missed = []
    for number, (samples, notes, truth, bunched) in enumerate(cases):
        heard = onsets.attacks(samples)
        if len(heard) != len(notes):
            missed.append((bunched, f"arpeggio {number} {notes}: {len(heard)} attacks for {len(notes)} notes"))
        for i, (attack, true) in enumerate(zip(onsets.match_notes(samples, onsets.RATE, heard, notes), truth)):
            if attack is None:
                missed.append((bunched, f"arpeggio {number} {notes}: note {i + 1} ({notes[i]}) without an attack"))
            elif i > 0:
                found[bunched].append((attack - true) * 1000.0 / onsets.RATE)
    return np.array(found[False]), np.array(found[True]), missed


def check():
    """The figures, one line per kind of arpeggio, and the problems: a note missed, or an
    error past STEP_BOUND_MS on 500 ms steps, past BUNCHED_BOUND_MS bunched. The rendered
    bunched arpeggios are only reported: there an attack 50 to 150 ms after a low note may
    hide in that note's swell (the fluidsynth piano's low notes grow over tens of ms)."""
    lines, problems = [], []
    for kind, made in (("synthetic", synthetic(np.random.default_rng(5))),
                       ("rendered", rendered(np.random.default_rng(7)))):
        if made is None:
            lines.append(f"{kind}: not checked (fluidsynth or {SOUNDFONT} missing)")
            continue
        stepped, bunched, missed = errors(made)
        for label, values, bound, judged in (("500 ms steps", stepped, STEP_BOUND_MS, True),
                                             ("bunched", bunched, BUNCHED_BOUND_MS, kind == "synthetic")):
            misses = [m for was_bunched, m in missed if was_bunched == (label == "bunched")]
            lines.append(f"{kind}, {label}: {len(values)} notes, error {values.min():+.1f} to {values.max():+.1f} ms, "
                         f"median {np.median(values):+.1f}, {len(misses)} missed" + ("" if judged else " (reported only)"))
            if judged:
                problems += [f"{kind}, {label}: an attack {e:+.1f} ms off" for e in values if abs(e) > bound]
                problems += [f"{kind}: {m}" for m in misses]
    return lines, problems


if __name__ == "__main__":
    lines, problems = check()
    print("\n".join(lines + problems))
    print("ok" if not problems else f"{len(problems)} problem(s)")
    sys.exit(1 if problems else 0)
