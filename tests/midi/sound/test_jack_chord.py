#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The external route for real: a private JACK server on its dummy back end, FluidSynth
listening on JACK MIDI and recording what it plays (jack_rig.py), the program listing the
synth's port (--list-midi-ports), and the helper playing through that port with RtMidiPort
and TMidi: a block chord of E3 E4 G4 (1000 ms), then the same notes as an arpeggio (500 ms
each). The spectrum must show the chord's notes in the chord and each arpeggio note in its
own slot, and the sound must stop once the notes are released. Exits with 77 (skipped)
only when the JACK server does not start.

    test_jack_chord.py PROGRAM HELPER
"""

import subprocess
import sys

import numpy as np

import jack_rig
import pitches

CHORD = [52, 64, 67]


def check_recording(frames, rate):
    samples = pitches.mono(frames)
    onset = pitches.first_sound(samples)
    if onset is None:
        return ["the recording is silent: no note reached the synth"]

    def stretch(start, end):
        return samples[onset + int(start * rate): onset + int(end * rate)]

    if len(samples) - onset < int(4.0 * rate):
        return [f"only {(len(samples) - onset) / rate:.3f} s recorded after the first note, 4 s needed"]
    problems = pitches.check_notes(stretch(0.05, 0.95), rate, CHORD, "block chord")
    for i, note in enumerate(CHORD):
        start = 1.0 + 0.5 * i
        problems += pitches.check_notes(stretch(start + 0.04, start + 0.5), rate, [note], f"arpeggio note {i + 1}",
                                        fading=CHORD)
    # The last note off came at 2.5 s; a second later the piano's release has died away
    # (about -90 dBFS), while notes that are never released still sound near -53.
    tail = 20 * np.log10(np.abs(stretch(3.5, 4.0)).max() + 1e-12)
    if tail > -70.0:
        problems.append(f"still sounding at {tail:.1f} dBFS one second after the last note off")
    return problems


def main():
    program, helper = sys.argv[1], sys.argv[2]

    def check(folder):
        with jack_rig.JackRig(program, folder) as rig:
            print(f"listed {rig.port}")
            # The helper waits through the release after the last note before it closes.
            played = subprocess.run(
                [helper, rig.port, "block", "526467", "1000", "arpeggio", "526467", "500", "wait", "1600"],
                env=rig.env, capture_output=True, text=True, timeout=15)
            if played.returncode != 0:
                return [f"the helper failed ({played.returncode}):\n{played.stdout}{played.stderr}"]
            print(played.stdout, end="")
            return check_recording(*rig.stop_synth())

    return jack_rig.run(check)


if __name__ == "__main__":
    sys.exit(main())
