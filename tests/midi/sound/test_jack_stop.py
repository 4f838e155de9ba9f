#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The JACK server stopping under a running trainer, and coming back, with the rig of
jack_rig.py: the trainer plays on the synth's JACK port (--midi-port) and listens to a
scripted keyboard (--midi-input); the server is stopped; the trainer lives on and says once
that the output and the keyboard are lost; a new server, synth and keyboard start under the
same names; within 2 s the trainer takes both back (and says so once), and a question then
plays its chord on the new synth; the trainer closes normally. Exits with 77 (skipped) only
when the JACK server does not start.

    test_jack_stop.py PROGRAM KEYBOARD
"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "e2e"))

import jack_rig  # noqa: E402
from test_jack_keyboard import Keyboard  # noqa: E402
import pitches  # noqa: E402
from harness import Session  # noqa: E402

BITBTN1 = (534 + 18, 417 + 18)  # the question mark
BITBTN5 = (607 + 12, 9 + 12)    # the close button
TAKEN_BACK_WITHIN = 2.0         # seconds


def stop_server(rig):
    """Ends the server and the synth, as a user stopping JACK from QjackCtl would."""
    for process in rig._processes:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(timeout=5)


def main():
    program = os.path.abspath(sys.argv[1])
    keyboard_program = os.path.abspath(sys.argv[2])

    def check(folder):
        with jack_rig.JackRig(program, folder) as rig:
            jack_env = {name: rig.env[name] for name in ("JACK_DEFAULT_SERVER", "JACK_NO_START_SERVER")}
            client = f"accords-keyboard-{os.getpid()}"
            keyboard = Keyboard(keyboard_program, client, rig.env, folder)
            with Session(program, extra_env=jack_env) as session:
                session.start(["--midi-port", rig.port, "--midi-input", f"jack:{client}:clavier"])
                try:
                    session.main_window(timeout=10)
                except TimeoutError:
                    return [f"no window with --midi-port {rig.port}"]
                stop_server(rig)
                keyboard.close()
                time.sleep(1.0)  # the trainer's port keeper looks every 250 ms
                if session.app.poll() is not None:
                    return [f"the trainer ended with {session.app.returncode} when JACK stopped: "
                            f"{session.app.stderr.read().decode()}"]
                rig._start_server()
                rig._start_synth()
                keyboard = Keyboard(keyboard_program, client, rig.env, folder)
                back_at = time.monotonic()
                time.sleep(TAKEN_BACK_WITHIN)
                session.click(*BITBTN1)
                session.click(*BITBTN5)
                closed_at = time.monotonic()
                exit_code = session.wait_exit(timeout=40)
                print(f"closed {time.monotonic() - closed_at:.1f} s after the click")
                errors = session.app.stderr.read().decode()
                keyboard.close()
                problems = []
                if exit_code != 0:
                    problems.append(f"the program ended with {exit_code}: {errors}")
                if errors.count("est perdue") != 1:
                    problems.append(f"the output's loss is not said once: {errors!r}")
                if errors.count("est reprise") != 1:
                    problems.append(f"the output's return is not said once: {errors!r}")
                if errors.count("est perdu ;") != 1 or errors.count("est repris\n") != 1:
                    problems.append(f"the keyboard's loss and return are not said once each: {errors!r}")
                print(f"server back, question asked {time.monotonic() - back_at:.1f} s later")
            frames, rate = rig.stop_synth()
            samples = pitches.mono(frames)
            if pitches.first_sound(samples) is None:
                problems.append("the new synth heard nothing: the output was not taken back")
            return problems

    return jack_rig.run(check)


if __name__ == "__main__":
    sys.exit(main())
