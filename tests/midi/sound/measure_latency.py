#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the embedded synth through a private PulseAudio daemon, with two busy processes
loading the machine: the time from a note on to its first sound at the null sink, and the
drop-outs while a chord is held for 3 s, for several period sizes. A tool, not a test: it
takes about a minute.

    measure_latency.py HELPER [--busy N] [PERIOD...]

--busy sets how many busy processes to start (2 by default; 0 on a machine already loaded).

The latency is read on the sink's monitor, through a recorder whose 10 ms fragments make
it late by up to 10 ms; a null sink has no device latency of its own to add.
"""

import subprocess
import sys
import time

import pitches
import private_pulse
from private_pulse import RATE

ROUNDS = 4


def busy_loops(count):
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(count)]


def measure(pulse, helper, period):
    start_frame = len(pulse.recorder.recording()[0]) // 4
    # The chord comes 0.7 s after the output starts, as in the program, long after start-up.
    played = subprocess.run(
        [helper, "--driver", "pulseaudio", "--setint", f"audio.period-size={period}",
         "wait", "700", "block", "526467", "3000", "wait", "200"],
        env=pulse.env, capture_output=True, text=True, timeout=20)
    time.sleep(0.1)
    data, ends = pulse.recorder.recording()
    note_on = float(played.stdout.split("start block ")[1].split()[0])
    frames = pitches.read_raw_s16_stereo(data)[start_frame:]
    onset = pitches.first_sound(pitches.mono(frames))
    latency = private_pulse.frame_time(ends, start_frame + onset) - note_on
    return latency, pitches.dropouts(frames[onset: onset + int(2.9 * RATE)])


def main():
    helper = sys.argv[1]
    arguments = sys.argv[2:]
    busy = 2
    if arguments[:1] == ["--busy"]:
        busy = int(arguments[1])
        arguments = arguments[2:]
    periods = [int(p) for p in arguments] or [512, 768, 1024]
    with private_pulse.PrivatePulse() as pulse:
        loads = busy_loops(busy)
        try:
            for attempt in range(ROUNDS):
                for period in periods:
                    latency, gaps = measure(pulse, helper, period)
                    load = open("/proc/loadavg").read().split()[0]
                    print(f"load {load:>5}, period {period:5d}: latency {latency * 1000:5.1f} ms, "
                          f"{len(gaps)} dropout(s) {[n for _, n in gaps][:6]}", flush=True)
        finally:
            for load in loads:
                load.kill()


if __name__ == "__main__":
    main()
