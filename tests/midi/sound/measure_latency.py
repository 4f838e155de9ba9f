#!/usr/bin/python3
"""Measures the embedded synth through a private PulseAudio daemon: the latency from a note
on to its first sound at the sink, and drop-outs while a chord is held, for several period
sizes, with two busy processes loading the machine. A tool, not a test: it takes a minute.

    measure_latency.py HELPER [PERIOD...]
"""

import subprocess
import sys
import time

import numpy as np

import pitches
import private_pulse
from private_pulse import RATE


def busy_loops(count):
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def longest_silence(samples):
    """Longest run of exact zeros, in frames."""
    zero = np.concatenate(([False], samples == 0, [False]))
    edges = np.flatnonzero(np.diff(zero.astype(np.int8)))
    runs = edges[1::2] - edges[0::2]
    return int(runs.max()) if len(runs) else 0


def measure(pulse, helper, period, realtime):
    start_frame = len(pulse.recorder.recording()[0]) // 4
    result = subprocess.run(
        [helper, "--driver", "pulseaudio", "--setint", f"audio.period-size={period}",
         "--setint", f"audio.realtime-prio={60 if realtime else 0}", "block", "526467", "3000", "wait", "200"],
        env=pulse.env, capture_output=True, text=True, timeout=20)
    time.sleep(0.1)
    data, ends = pulse.recorder.recording()
    note_on = float(result.stdout.split("start block ")[1].split()[0])
    samples = pitches.mono(pitches.read_raw_s16_stereo(data)[start_frame:])
    onset = pitches.first_sound(samples)
    latency = private_pulse.frame_time(ends, start_frame + onset) - note_on
    held = samples[onset: onset + int(2.9 * RATE)]
    return latency, longest_silence(held)


def main():
    helper = sys.argv[1]
    periods = [int(p) for p in sys.argv[2:]] or [256, 384, 512, 768, 1024]
    with private_pulse.PrivatePulse() as pulse:
        loads = busy_loops(2)
        try:
            for realtime in (False, True):
                for period in periods:
                    for attempt in range(3):
                        latency, gap = measure(pulse, helper, period, realtime)
                        print(f"period {period:5d} realtime {int(realtime)}: latency {latency * 1000:6.1f} ms, "
                              f"longest silence while held {gap} frames", flush=True)
        finally:
            for load in loads:
                load.kill()


if __name__ == "__main__":
    main()
