#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The full trainer's instrument on an external port, with the JACK rig of jack_rig.py: two
runs of `accords --full --midi-port PORT` ask one question each; the first with no settings
file (the synth's own program, a piano: its first note decays), the second with a settings
file that keeps program 20 (Church Organ: its first note holds). The program change reaches
the external synth before the question's first note. Exits with 77 (skipped) only when the
JACK server does not start.

    test_jack_full.py PROGRAM
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

import numpy as np  # noqa: E402

import jack_rig  # noqa: E402
import pitches  # noqa: E402
from harness import Session  # noqa: E402

BITBTN1 = (534 + 18, 417 + 18)  # the question mark
BITBTN5 = (607 + 12, 9 + 12)    # the close button
ORGAN = 20


def sustain_db(samples, rate):
    """Level of the last 100 ms of the first note (0.04 .. 0.45 s after its onset) against
    its first 100 ms: a piano's note falls by 3 dB or more, an organ's holds or swells."""
    note = samples[int(0.04 * rate): int(0.45 * rate)]
    n = int(0.1 * rate)
    return 20 * np.log10(np.sqrt(np.mean(note[-n:] ** 2)) / np.sqrt(np.mean(note[:n] ** 2)))


def onsets(samples, rate):
    """Where each question's sound starts: the first sound after at least 0.5 s of silence."""
    loud = np.flatnonzero(np.abs(samples) > 1e-3)
    if len(loud) == 0:
        return []
    starts = [int(loud[0])]
    for previous, current in zip(loud, loud[1:]):
        if current - previous > 0.5 * rate:
            starts.append(int(current))
    return starts


def main():
    program = os.path.abspath(sys.argv[1])

    def check(folder):
        with jack_rig.JackRig(program, folder) as rig:
            jack_env = {name: rig.env[name] for name in ("JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER")}
            with Session(program, extra_env=jack_env) as session:
                session.env.pop("XDG_CONFIG_HOME", None)
                for kept_program in (None, ORGAN):
                    if kept_program is not None:
                        folder_path = os.path.join(session.home, ".config", "Vellarinde")
                        os.makedirs(folder_path, exist_ok=True)
                        with open(os.path.join(folder_path, "Accords.conf"), "w") as f:
                            f.write(f"[General]\nprogram={kept_program}\n")
                    session.start(["--full", "--midi-port", rig.port])
                    try:
                        session.main_window(timeout=10)
                    except TimeoutError:
                        return [f"no window with --full --midi-port {rig.port}"]
                    session.click(*BITBTN1)
                    session.click(*BITBTN5)
                    exit_code = session.wait_exit(timeout=20)
                    if exit_code != 0:
                        return [f"the program ended with {exit_code}: {session.app.stderr.read().decode()}"]
                    time.sleep(0.8)  # silence between the two questions
            frames, rate = rig.stop_synth()

        samples = pitches.mono(frames)
        starts = onsets(samples, rate)
        if len(starts) != 2:
            return [f"{len(starts)} questions heard, 2 asked"]
        piano, organ = (sustain_db(samples[start:], rate) for start in starts)
        print(f"first note: {piano:.1f} dB over 0.3 s with the synth's own program, {organ:.1f} dB with program {ORGAN}")
        problems = []
        if piano > -2.5:
            problems.append(f"the first question's note does not decay like a piano's ({piano:.1f} dB)")
        if organ < -1.0:
            problems.append(f"program {ORGAN} did not reach the external synth: its note decays ({organ:.1f} dB)")
        return problems

    return jack_rig.run(check)


if __name__ == "__main__":
    sys.exit(main())
