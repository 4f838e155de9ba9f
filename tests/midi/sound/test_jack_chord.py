#!/usr/bin/python3
"""The external route for real: a private JACK server on its dummy back end, FluidSynth
listening on JACK MIDI and recording what it plays to a WAV file (its real-time file
driver), the program listing the synth's port (--list-midi-ports), and the helper playing
through that port with RtMidiPort and TMidi: a block chord of E3 E4 G4 (1000 ms), then the
same notes as an arpeggio (500 ms each). The spectrum must show the chord's notes in the
chord and each arpeggio note in its own slot, and the sound must stop once the notes are
released. Exits with 77 (skipped) only when the JACK server does not start.

    test_jack_chord.py PROGRAM HELPER
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np

import pitches

CHORD = [52, 64, 67]
SOUNDFONT = "/usr/share/sounds/sf2/default-GM.sf2"
SKIP = 77


def sysv_ids(kind):
    """The ids of the System V shared memory segments ("shm") or semaphore sets ("sem")."""
    with open(f"/proc/sysvipc/{kind}") as table:
        lines = table.read().splitlines()[1:]
    return {int(line.split()[1]) for line in lines}


def unattached_segments():
    with open("/proc/sysvipc/shm") as table:
        header, *lines = table.read().splitlines()
    nattch = header.split().index("nattch")
    return {int(line.split()[1]) for line in lines if int(line.split()[nattch]) == 0}


class Processes:
    """Starts processes in their own process groups and ends all of them, whatever happens."""

    def __init__(self):
        self.started = []

    def start(self, command, **options):
        process = subprocess.Popen(command, start_new_session=True, **options)
        self.started.append(process)
        return process

    def end_all(self):
        for process in reversed(self.started):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()


def wait_for(condition, seconds, step=0.02):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


def check_recording(wav):
    frames, rate = pitches.read_wav(wav)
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
    jackd = shutil.which("jackd")
    fluidsynth = shutil.which("fluidsynth")
    if jackd is None:
        print("SKIP: no jackd (package jackd1), the JACK server cannot start")
        return SKIP
    if fluidsynth is None:
        print("the fluidsynth command (package fluidsynth) is missing")
        return 1

    server = f"accords-test-{os.getpid()}"
    env = dict(os.environ, JACK_DEFAULT_SERVER=server, JACK_NO_START_SERVER="1")
    # JACK 1 keeps its sockets in /dev/shm/jack-UID/SERVER and its state in System V shared
    # memory: whatever is new after the run and attached to nothing is this server's.
    server_folder = f"/dev/shm/jack-{os.getuid()}/{server}"
    segments_before, semaphores_before = sysv_ids("shm"), sysv_ids("sem")
    processes = Processes()
    try:
        with tempfile.TemporaryDirectory(prefix="accords-jack-") as folder:
            jack_log = open(os.path.join(folder, "jackd.log"), "w+")
            # -r: no real-time scheduling (not allowed everywhere); the dummy back end runs
            # at 44.1 kHz in periods of 512 frames (12 ms).
            server_process = processes.start([jackd, "-n", server, "-r", "-d", "dummy", "-r", "44100", "-p", "512"],
                                             env=env, stdin=subprocess.DEVNULL, stdout=jack_log, stderr=jack_log)
            if not wait_for(lambda: os.path.exists(f"{server_folder}/jack_0") or server_process.poll() is not None,
                            5) or server_process.poll() is not None:
                jack_log.seek(0)
                print(f"SKIP: the JACK server does not start:\n{jack_log.read()}")
                return SKIP

            wav = os.path.join(folder, "played.wav")
            synth_id = f"accords-synth-{os.getpid()}"
            synth_log = open(os.path.join(folder, "fluidsynth.log"), "w+")
            # The shell reads stdin: "quit" ends the synth cleanly, with a complete WAV header.
            # A short period keeps the file driver on time (one period per timer tick).
            synth = processes.start(
                [fluidsynth, "-q", "-a", "file", "-m", "jack", "-r", "44100", "-o", f"audio.file.name={wav}",
                 "-o", "audio.period-size=64", "-o", f"midi.jack.id={synth_id}", SOUNDFONT],
                env=env, stdin=subprocess.PIPE, stdout=synth_log, stderr=synth_log, text=True)

            listed = []

            def synth_port_listed():
                result = subprocess.run([program, "--list-midi-ports"], env=env, capture_output=True, text=True,
                                        timeout=10)
                listed[:] = [line for line in result.stdout.splitlines() if line.startswith(f"jack:{synth_id}:")]
                return bool(listed) or synth.poll() is not None

            if not wait_for(synth_port_listed, 8, step=0.1) or not listed:
                synth_log.seek(0)
                print(f"the program does not list the synth's JACK MIDI port jack:{synth_id}:...\n{synth_log.read()}")
                return 1
            print(f"listed {listed[0]}")

            # The helper waits through the release after the last note before it closes.
            played = subprocess.run(
                [helper, listed[0], "block", "526467", "1000", "arpeggio", "526467", "500", "wait", "1600"],
                env=env, capture_output=True, text=True, timeout=15)
            if played.returncode != 0:
                print(f"the helper failed ({played.returncode}):\n{played.stdout}{played.stderr}")
                return 1
            print(played.stdout, end="")
            synth.communicate("quit\n", timeout=5)
            if synth.returncode != 0:
                synth_log.seek(0)
                print(f"fluidsynth ended with {synth.returncode}:\n{synth_log.read()}")
                return 1
            problems = check_recording(wav)
    finally:
        processes.end_all()
        shutil.rmtree(server_folder, ignore_errors=True)
        try:
            os.rmdir(os.path.dirname(server_folder))
        except OSError:
            pass
        for segment in (sysv_ids("shm") - segments_before) & unattached_segments():
            subprocess.run(["ipcrm", "-m", str(segment)], check=False)
        for semaphore in sysv_ids("sem") - semaphores_before:
            subprocess.run(["ipcrm", "-s", str(semaphore)], check=False)

    for problem in problems:
        print(problem)
    print("ok" if not problems else f"{len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
