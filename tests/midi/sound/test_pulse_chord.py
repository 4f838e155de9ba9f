#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real sound end to end: the embedded synth plays a block chord of E3 E4 G4 through a
private PulseAudio daemon's null sink, a recorder on the sink's monitor captures it, and the
spectrum must show the chord's notes and no other pitch than their harmonics.

On a loaded machine the output may run dry for a few milliseconds; the spectrum is then
taken on the longest stretch without a gap, and the chord is played again (three times at
most) when no stretch is long enough. Exits with 77 (skipped) only when the daemon cannot
start.

    test_pulse_chord.py HELPER
"""

import signal
import subprocess
import sys
import time

import pitches
import private_pulse

SKIPPED = 77
CHORD = [52, 64, 67]
ATTEMPTS = 3
RATE = private_pulse.RATE


def main():
    helper = sys.argv[1]
    # A test runner's SIGTERM unwinds through the cleanup below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        pulse = private_pulse.PrivatePulse().__enter__()
    except private_pulse.DaemonUnavailable as reason:
        print(f"skipped: the private PulseAudio daemon cannot start: {reason}")
        return SKIPPED
    try:
        for attempt in range(1, ATTEMPTS + 1):
            result = play_and_check(pulse, helper)
            if result is not None:
                return result
            print(f"attempt {attempt}: no stretch of 0.3 s without a dropout")
        print(f"the output ran dry in each of {ATTEMPTS} attempts")
        return 1
    finally:
        pulse.__exit__(None, None, None)


def play_and_check(pulse, helper):
    """0 when the chord sounded right, 1 when it did not, None when dropouts left too little
    to judge."""
    start_frame = len(pulse.recorder.recording()[0]) // 4
    played = subprocess.run([helper, "--driver", "pulseaudio", "block", "526467", "1500", "wait", "300"],
                            env=pulse.env, capture_output=True, text=True, timeout=20)
    if played.returncode != 0 or "driver pulseaudio" not in played.stdout:
        print(f"the helper did not play through PulseAudio ({played.returncode}):\n{played.stdout}{played.stderr}")
        print(pulse.daemon_log())
        return 1
    time.sleep(0.1)
    data, ends = pulse.recorder.recording()
    frames = pitches.read_raw_s16_stereo(data)[start_frame:]
    onset = pitches.first_sound(pitches.mono(frames))
    if onset is None:
        print("the sink's monitor recorded only silence")
        return 1
    note_on = float(played.stdout.split("start block ")[1].split()[0])
    latency = private_pulse.frame_time(ends, start_frame + onset) - note_on
    print(f"from note on to the sink: {latency * 1000:.1f} ms")
    if latency > 0.5:
        print(f"the chord reached the sink {latency:.3f} s after its note on")
        return 1

    held = frames[onset + int(0.05 * RATE): onset + int(1.45 * RATE)]
    if len(held) < int(1.3 * RATE):
        print(f"only {len(frames) - onset} frames recorded after the chord started")
        return 1
    gaps = pitches.dropouts(held)
    start, end = pitches.longest_clean_stretch(held, margin=int(0.01 * RATE))
    if gaps:
        print(f"{len(gaps)} dropout(s) while the chord was held; judging {(end - start) / RATE:.2f} s without one")
    if end - start < int(0.3 * RATE):
        return None
    problems = pitches.check_notes(pitches.mono(held[start:end]), RATE, CHORD, "chord through PulseAudio")
    return pitches.report(problems)


if __name__ == "__main__":
    sys.exit(main())
