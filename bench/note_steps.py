#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""How far each attack of a long arpeggio lands from its 500 ms step in what reached the sink,
and how long a keyboard's chord takes to sound: the embedded synth through a private PulseAudio
daemon (its null sink recorded), the audio threads at normal priority (a desktop user's case)
or at real-time priority where granted, the daemon at real-time priority as a desktop's is.

    note_steps.py HELPER [--notes N] [--no-realtime] [--woodblock] [--period N] [--hold SECONDS]

HELPER is tests/midi/accords_midi_play. The arpeggio (48 52 55 59 64, N notes, 200 by default)
is played by TMidi with the output running; its attacks are found in the recording by the onset
finder (bench/onsets.py, checked against known attacks by onset_check.py) on the piano, or with
--woodblock on General MIDI's woodblock, whose attack is the first sample above 2 % of the peak
(exact to a sample: it shows the synth's own placement without the finder's spread). An
attack's deviation is its distance from its chord's first attack less k times 500 ms (k = 1..4,
the chord as heard); a step's, its distance from the attack before it less 500 ms. The dropouts
are the runs of silence in the recording (not with --woodblock, whose notes end in silence).
With --hold, an organ chord is held instead and its dropouts counted. Prints one line:
    steps N found F worst W median M step-worst W step-median M dropouts D period P priority R seen S
"""

import os
import subprocess
import sys
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "midi", "sound"))
sys.path.insert(0, HERE)

import onsets  # noqa: E402
import pitches  # noqa: E402
import private_pulse  # noqa: E402
from measure_latency import raise_server  # noqa: E402

STEP = 0.5
PIANO = [48, 52, 55, 59, 64]
WOOD = [72, 74, 76, 77, 79]


def woodblock_attacks(samples, rate, count):
    level = np.abs(samples)
    threshold = 0.02 * level.max()
    found, i = [], 0
    while len(found) < count:
        loud = np.flatnonzero(level[i:] > threshold)
        if not len(loud):
            break
        found.append(i + int(loud[0]))
        i = found[-1] + int(0.3 * rate)
    return found


def run(helper, notes=200, realtime=False, woodblock=False, period=None):
    played_notes = (WOOD if woodblock else PIANO) * (notes // 5)
    text = "".join(f"{n:02d}" for n in (WOOD if woodblock else PIANO))
    settings = ["--idle-stop", "0"]
    if not realtime:
        settings += ["--setint", "audio.realtime-prio=0"]
    if period:
        settings += ["--setint", f"audio.period-size={period}"]
    actions = (["program", "116"] if woodblock else []) + ["wait", "700"]
    for _ in range(notes // 5):
        actions += ["arpeggio", text, "500"]
    with private_pulse.PrivatePulse() as pulse:
        raise_server(pulse)
        start_frame = len(pulse.recorder.recording()[0]) // 4
        played = subprocess.run([helper, "--driver", "pulseaudio"] + settings
                                + actions + ["wait", "1500"], env=pulse.env, capture_output=True, text=True,
                                timeout=notes * STEP + 60)
        time.sleep(0.2)
        data, _ = pulse.recorder.recording()
    frames = pitches.read_raw_s16_stereo(data)[start_frame:]
    samples = pitches.mono(frames)
    rate = private_pulse.RATE
    if woodblock:
        found = woodblock_attacks(samples, rate, len(played_notes))
        matched = found + [None] * (len(played_notes) - len(found))
    else:
        matched = onsets.match_notes(samples, rate, onsets.attacks(samples, rate), played_notes)
    # Each chord's notes against its first attack (the chord as heard: TMidi plays one call),
    # and each step against the attack before it.
    deviations, steps = [], []
    for k, a in enumerate(matched):
        first = matched[k - k % 5]
        if a is not None and k % 5 and first is not None:
            deviations.append(((a - first) / rate - (k % 5) * STEP) * 1000)
        if a is not None and k and matched[k - 1] is not None:
            steps.append(((a - matched[k - 1]) / rate - STEP) * 1000)
    deviations = np.array(deviations or [0.0])
    steps = np.array(steps or [0.0])
    found = sum(a is not None for a in matched)
    out = played.stdout
    word = lambda key: out.split(key)[1].split()[0].rstrip(",") if key in out else "?"  # noqa: E731
    # Runs of silence while the notes are held (not in the last note's fading tail).
    first = pitches.first_sound(samples)
    attacks = [a for a in matched if a is not None]
    end = attacks[-1] + int(0.45 * rate) if attacks else len(frames)
    gaps = pitches.dropouts(frames[first:end]) if first is not None and not woodblock else []
    return {"steps": len(played_notes), "found": found, "worst": float(np.abs(deviations).max()),
            "median": float(np.median(np.abs(deviations))), "step_worst": float(np.abs(steps).max()),
            "step_median": float(np.median(np.abs(steps))), "dropouts": len(gaps), "period": word("period "),
            "priority": word("real-time priority "), "seen": word("dropouts "),
            "deviations": [float(d) for d in deviations]}


def hold(helper, seconds=60, realtime=False, period=None):
    """Dropouts (runs of silence) while an organ chord (General MIDI 17, which does not fade) is
    held for `seconds`, and those that the synth's clock saw."""
    settings = ["--idle-stop", "0"] + ([] if realtime else ["--setint", "audio.realtime-prio=0"])
    if period:
        settings += ["--setint", f"audio.period-size={period}"]
    with private_pulse.PrivatePulse() as pulse:
        raise_server(pulse)
        start_frame = len(pulse.recorder.recording()[0]) // 4
        played = subprocess.run([helper, "--driver", "pulseaudio"] + settings
                                + ["program", "17", "wait", "700", "block", "526467", str(seconds * 1000)],
                                env=pulse.env, capture_output=True, text=True, timeout=seconds + 60)
        time.sleep(0.2)
        data, _ = pulse.recorder.recording()
    frames = pitches.read_raw_s16_stereo(data)[start_frame:]
    first = pitches.first_sound(pitches.mono(frames))
    held = frames[first + 4410: first + int((seconds - 0.2) * private_pulse.RATE)] if first is not None else frames[:0]
    gaps = pitches.dropouts(held)
    out = played.stdout
    seen = out.split("dropouts ")[1].split(",")[0] if "dropouts " in out else "?"
    period = out.split("period ")[1].split()[0] if "period " in out else "?"
    return {"seconds": len(held) / private_pulse.RATE, "dropouts": len(gaps), "seen": seen, "period": period,
            "lengths": [n for _, n in gaps][:10]}


def main():
    arguments = sys.argv[1:]
    if not arguments:
        print(__doc__)
        return 2
    helper = arguments[0]
    notes = int(arguments[arguments.index("--notes") + 1]) if "--notes" in arguments else 200
    period = arguments[arguments.index("--period") + 1] if "--period" in arguments else None
    if "--hold" in arguments:
        h = hold(helper, int(arguments[arguments.index("--hold") + 1]), "--no-realtime" not in arguments, period)
        print(f"held {h['seconds']:.1f} s dropouts {h['dropouts']} {h['lengths']} period {h['period']} seen {h['seen']}")
        return 0
    r = run(helper, notes, "--no-realtime" not in arguments, "--woodblock" in arguments, period)
    print(f"steps {r['steps']} found {r['found']} worst {r['worst']:.2f} median {r['median']:.2f} "
          f"step-worst {r['step_worst']:.2f} step-median {r['step_median']:.2f} "
          f"dropouts {r['dropouts']} period {r['period']} priority {r['priority']} seen {r['seen']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
