#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures the embedded synth through a private PulseAudio daemon, with two busy processes
loading the machine: the time from a note on to its first sound at the null sink, and the
drop-outs while a chord is held for 3 s, for several period sizes. A tool, not a test: it
takes about a minute.

    measure_latency.py HELPER [--busy N] [--rounds N] [--keys] [--no-realtime] [--realtime-server] [PERIOD...]

--busy sets how many busy processes to start (2 by default; 0 on a machine already loaded).
--no-realtime keeps the audio threads at normal priority (FluidSynth's audio.realtime-prio
0), as where the system grants no real-time scheduling. --realtime-server runs the private
daemon and its recorder at real-time priority where this process may, as a desktop's sound
server runs: otherwise short periods drop out in the server rather than in the synth. A
PERIOD of "auto" leaves the period to the synth (shorter where real-time scheduling is
granted). --keys strikes the chord as a keyboard's keys (at once), not as TMidi's timed block
chord (a look-ahead later); --rounds sets how many chords each period plays (4).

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


def measure(pulse, helper, period, realtime=True, action="block"):
    start_frame = len(pulse.recorder.recording()[0]) // 4
    settings = [] if period == "auto" else ["--setint", f"audio.period-size={period}"]
    if not realtime:
        settings += ["--setint", "audio.realtime-prio=0"]
    # The chord comes 0.7 s after the output starts, with the output running.
    played = subprocess.run(
        [helper, "--driver", "pulseaudio", *settings, "wait", "700", action, "526467", "3000", "wait", "200"],
        env=pulse.env, capture_output=True, text=True, timeout=20)
    time.sleep(0.1)
    data, ends = pulse.recorder.recording()
    note_on = float(played.stdout.split(f"start {action} ")[1].split()[0])
    frames = pitches.read_raw_s16_stereo(data)[start_frame:]
    onset = pitches.first_sound(pitches.mono(frames))
    latency = private_pulse.frame_time(ends, start_frame + onset) - note_on
    chosen = played.stdout.split("period ")[1].split()[0]
    priority = played.stdout.split("real-time priority ")[1].split()[0]
    counted = played.stdout.split("dropouts ")[1].split(",")[0] if "dropouts " in played.stdout else "?"
    return latency, pitches.dropouts(frames[onset: onset + int(2.9 * RATE)]), chosen, priority, counted


def raise_server(pulse, priority=50):
    """Every thread of the daemon and of the recorder at real-time priority, where allowed."""
    import os
    for pid in (pulse.daemon.pid, pulse.recorder.pid):
        for thread in os.listdir(f"/proc/{pid}/task"):
            try:
                os.sched_setscheduler(int(thread), os.SCHED_FIFO, os.sched_param(priority))
            except OSError as error:
                print(f"the sound server stays at its own priority: {error}", flush=True)
                return


def main():
    helper = sys.argv[1]
    arguments = sys.argv[2:]
    busy = 2
    if arguments[:1] == ["--busy"]:
        busy = int(arguments[1])
        arguments = arguments[2:]
    rounds = ROUNDS
    if arguments[:1] == ["--rounds"]:
        rounds = int(arguments[1])
        arguments = arguments[2:]
    action = "keys" if "--keys" in arguments else "block"
    realtime = "--no-realtime" not in arguments
    realtime_server = "--realtime-server" in arguments
    periods = [p for p in arguments if not p.startswith("--")] or ["512", "768", "1024"]
    with private_pulse.PrivatePulse() as pulse:
        if realtime_server:
            raise_server(pulse)
        loads = busy_loops(busy)
        try:
            for attempt in range(rounds):
                for period in periods:
                    latency, gaps, chosen, priority, counted = measure(pulse, helper, period, realtime, action)
                    load = open("/proc/loadavg").read().split()[0]
                    print(f"load {load:>5}, period {chosen:>5}, real-time priority {priority:>2}: "
                          f"latency {latency * 1000:5.1f} ms, {len(gaps)} dropout(s) {[n for _, n in gaps][:6]}, "
                          f"{counted} seen by the synth's clock",
                          flush=True)
        finally:
            for load in loads:
                load.kill()


if __name__ == "__main__":
    main()
