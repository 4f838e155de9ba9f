#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real sound after the audio output has stopped for want of anything to play: through a
private PulseAudio daemon's null sink, the embedded synth plays a short chord, falls quiet
until its stream closes (the sink has no input left), then plays E3 E4 G4 as an arpeggio of
500 ms notes. The arpeggio must start within the usual latency, its first note must sound
for its whole length, and the spectrum of each note's slot must show that note.

On a loaded machine the output may run dry for a few milliseconds; the whole run is then
tried again (three times at most). Exits with 77 (skipped) only when the daemon cannot start.

    test_pulse_idle.py HELPER
"""

import signal
import subprocess
import sys
import time

import numpy as np

import pitches
import private_pulse

SKIPPED = 77
CHORD = [52, 64, 67]
NOTE_SECONDS = 0.5
ATTEMPTS = 3
RATE = private_pulse.RATE
QUIET_MS = 300
# The period that keeps a busy machine from running dry without real-time priority: this
# test is about the stop and the start, not the latency.
STEADY_PERIOD = ["--setint", "audio.period-size=1024"]


def first_time_without_input(env, deadline):
    """When the sink is first seen with no input (no stream playing into it), polling every
    50 ms until the deadline; None if never. The polls stop there: each one is a client of
    the daemon, and a busy daemon lets the output run dry."""
    while time.monotonic() < deadline:
        out = subprocess.run(["pactl", "list", "short", "sink-inputs"], env=env, capture_output=True, text=True).stdout
        if not out.strip():
            return time.monotonic()
        time.sleep(0.05)
    return None


def main():
    helper = sys.argv[1]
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
            print(f"attempt {attempt}: the output ran dry during the arpeggio")
        print(f"the output ran dry in each of {ATTEMPTS} attempts")
        return 1
    finally:
        pulse.__exit__(None, None, None)


def play_and_check(pulse, helper):
    """0 when the arpeggio after the stop sounded right, 1 when it did not, None when a
    dropout left it unjudged."""
    start_frame = len(pulse.recorder.recording()[0]) // 4
    helper_run = subprocess.Popen(
        [helper, "--driver", "pulseaudio", "--idle-stop", str(QUIET_MS), *STEADY_PERIOD, "block", "526467", "300",
         "wait", "4000",
         "arpeggio", "526467", str(int(NOTE_SECONDS * 1000)), "wait", "300"],
        env=pulse.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    lines = []
    closed_at = None
    try:
        for line in helper_run.stdout:
            lines.append(line)
            if line.startswith("start block"):
                # The chord and its release (a second or two), then the quiet time: the
                # stream should close well before the arpeggio, 4.3 s after this.
                time.sleep(0.3)
                closed_at = first_time_without_input(pulse.env, time.monotonic() + 3.8)
        errors = helper_run.stderr.read()
        helper_run.wait(timeout=20)
    finally:
        if helper_run.poll() is None:
            helper_run.kill()
            helper_run.wait()
    output = "".join(lines)
    if helper_run.returncode != 0 or "driver pulseaudio" not in output:
        print(f"the helper did not play through PulseAudio ({helper_run.returncode}):\n{output}{errors}")
        print(pulse.daemon_log())
        return 1
    time.sleep(0.1)
    starts = {}
    for line in lines:
        words = line.split()
        if words[0] == "start":
            starts[words[1]] = (float(words[2]), words[3])
    chord_on, _ = starts["block"]
    arpeggio_on, state = starts["arpeggio"]
    problems = []
    if state != "stopped":
        problems.append(f"the audio output was still {state} 4 s after the chord")
    if closed_at is None or closed_at >= arpeggio_on:
        problems.append("the sink kept the synth's stream while the synth was quiet")
    if problems:
        return pitches.report(problems)

    data, ends = pulse.recorder.recording()
    frames = pitches.read_raw_s16_stereo(data)
    # The recording from a little before the arpeggio's note on: the chord has long faded.
    first = next(i for i, (end, _) in enumerate(ends) if private_pulse.frame_time(ends, end - 1) >= arpeggio_on - 0.2)
    from_frame = max(start_frame, ends[first - 1][0] if first else 0)
    samples = pitches.mono(frames[from_frame:])
    onset = pitches.first_sound(samples)
    if onset is None:
        print("nothing was recorded after the output stopped")
        return 1
    latency = private_pulse.frame_time(ends, from_frame + onset) - arpeggio_on
    print(f"from note on to the sink after the stop: {latency * 1000:.1f} ms")
    if latency > 0.5:
        return pitches.report([f"the arpeggio reached the sink {latency:.3f} s after its note on"])
    if latency < -0.05:
        return pitches.report([f"sound reached the sink {-latency:.3f} s before the arpeggio's note on"])

    played_frames = frames[from_frame + onset: from_frame + onset + int(len(CHORD) * NOTE_SECONDS * RATE)]
    if len(played_frames) < int((len(CHORD) - 0.1) * NOTE_SECONDS * RATE):
        return pitches.report([f"only {len(played_frames) / RATE:.2f} s recorded after the arpeggio started"])
    gaps = pitches.dropouts(played_frames)
    if gaps:
        print(f"dropouts (frame, length) from the arpeggio's first sound: {gaps[:6]}")
        return None

    # The first note whole: each 10 ms of its slot well above the silence before it.
    floor = max(np.sqrt(np.mean(samples[:onset] ** 2)) if onset else 0.0, 1e-5)
    window = int(0.01 * RATE)
    slot = samples[onset: onset + int(NOTE_SECONDS * RATE)]
    levels = [np.sqrt(np.mean(slot[i: i + window] ** 2)) for i in range(0, len(slot) - window + 1, window)]
    weakest = int(np.argmin(levels))
    if levels[weakest] < 10 * floor:
        problems.append(f"the first note fades into the noise {weakest * 10} ms into it "
                        f"({20 * np.log10(levels[weakest] + 1e-12):.1f} dBFS)")
    for i, note in enumerate(CHORD):
        start = onset + int((i * NOTE_SECONDS + 0.04) * RATE)
        stretch = samples[start: onset + int((i + 1) * NOTE_SECONDS * RATE)]
        problems += pitches.check_notes(stretch, RATE, [note], f"arpeggio note {i + 1} after the stop",
                                        fading=CHORD[:i])
    return pitches.report(problems)


if __name__ == "__main__":
    sys.exit(main())
