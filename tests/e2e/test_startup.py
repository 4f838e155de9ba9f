# SPDX-License-Identifier: GPL-3.0-or-later
"""The start-up as a new user meets it:

1. with real sound through a private PulseAudio daemon's null sink, "?" pressed as soon as
   the window maps, while the soundfont may still be loading on the output's thread: the
   question's arpeggio sounds whole, each of its notes in its own half second, the first one
   too (without a PulseAudio daemon this part is left out, and says so);
2. without the sound module the program says so in French on standard error, shows the
   "no MIDI device" box before the window, and the window still works; `--version` does not
   need the module;
3. in every way of running, with sound and without, no thread but the main one adds a
   variable to the environment or removes one (the sound libraries' writes on the output's
   thread only replace a value set before: tests/support/EnvironmentWatch.cpp)."""
import os
import sqlite3
import subprocess
import sys
import time

from harness import NO_DEVICE_BOX_NAME, WINDOW_NAME, Session, run
from test_full_mode import BITBTN1, BITBTN5, wait_for
from test_learning import QUIET, RATE, history_file, recorded_since, wait_for_sound_then_silence, without_dropouts

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "midi", "sound"))
import pitches  # noqa: E402
import private_pulse  # noqa: E402

NOTE_SECONDS = 0.5  # the default run asks its questions as arpeggios


def first_question_notes(session):
    with sqlite3.connect(f"file:{history_file(session)}?mode=ro", uri=True) as db:
        rows = db.execute("SELECT chord_notes FROM questions ORDER BY id").fetchall()
    assert len(rows) == 1, rows
    notes = rows[0][0]
    return [int(notes[i:i + 2]) for i in range(0, len(notes) - 1, 2)]


def question_at_once_sounds_whole(program):
    try:
        pulse = private_pulse.PrivatePulse().__enter__()
    except private_pulse.DaemonUnavailable as reason:
        print(f"the first question's sound is not checked: {reason}")
        return
    try:
        with Session(program, sound=True, extra_env={"PULSE_SERVER": pulse.env["PULSE_SERVER"]}) as session:
            start = len(pulse.recorder.recording()[0]) // 4
            session.start()
            session.main_window()
            session.click(*BITBTN1)
            quiet = wait_for_sound_then_silence(pulse, start, NOTE_SECONDS * 3)
            session.click(*BITBTN5)  # the program ends: the open question goes into the history
            assert session.wait_exit() == 0
            notes = first_question_notes(session)
            samples = recorded_since(pulse, start)[:quiet - start]
            onset = pitches.first_sound(samples, QUIET)
            sounded = (len(samples) - onset) / RATE
            print(f"question {notes}: sounded {sounded:.2f} s")
            # The arpeggio lasts half a second a note, then its release: nothing was cut.
            assert sounded >= NOTE_SECONDS * len(notes), sounded
            # Each note in its own half second, the first one too: nothing was lost.
            for i, note in enumerate(notes):
                begin = onset + int((i * NOTE_SECONDS + 0.04) * RATE)
                held = without_dropouts(samples[begin: begin + int((NOTE_SECONDS - 0.04) * RATE)])
                assert len(held) > int(0.2 * RATE), f"note {i + 1}: the output ran dry"
                level = pitches.note_levels(held, RATE)[note]
                assert level >= -20.0, f"note {i + 1} ({note}) is missing: {level:.1f} dB"
    finally:
        pulse.__exit__(None, None, None)


def without_the_sound_module(program):
    with Session(program) as session:
        session.env["ACCORDS_SOUND_MODULE"] = os.path.join(session.home, "accords_sound.so")
        version = subprocess.run([program, "--version"], env=session.env, capture_output=True, text=True)
        assert version.returncode == 0 and version.stdout.startswith("Accords "), version
        assert version.stderr == "", version.stderr
        session.start()
        box = session.find_window(NO_DEVICE_BOX_NAME)
        shown = session.xdotool("search", "--onlyvisible", "--name", f"^{WINDOW_NAME}$", check=False).split()
        assert not shown, "the window shows before the box is closed"
        session.xdotool("windowfocus", "--sync", box)
        session.xdotool("key", "Return")
        session.main_window()
        session.click(*BITBTN1)  # a question without sound still counts
        session.click(*BITBTN5)
        assert session.wait_exit() == 0
        said = session.app.stderr.read().decode()
        expected = (f"accords : le module de son accords_sound.so est introuvable (cherché : "
                    f"{session.env['ACCORDS_SOUND_MODULE']}).\n")
        assert said == expected, said
        wait_for(lambda: os.path.exists(history_file(session)))


WAYS_OF_RUNNING = ([], ["--full"], ["--full", "--today"], ["--progressions"], ["--progressions", "--dictee"],
                   ["--stats"])


def driver_started(log):
    """Whether the audio driver has written the stream's role from its own thread."""
    if not os.path.exists(log):
        return False
    with open(log) as f:
        return any(line.split(" ", 2)[0] != "main" and line.rstrip().endswith("PULSE_PROP_media.role")
                   for line in f.read().splitlines())


def environment_writes(program, args, extra_env):
    """The environment's writes of one run until its window shows, as (thread, kind, name)."""
    library = os.environ.get("ACCORDS_ENVIRONMENT_WATCH_LIBRARY")
    with Session(program, sound=bool(extra_env), extra_env=extra_env) as session:
        log = os.path.join(session.home, "environment.log")
        session.program_env = {"LD_PRELOAD": library, "ACCORDS_ENVIRONMENT_LOG": log}
        session.start(args)
        if args != ["--stats"] and not extra_env:
            session.dismiss_no_device_box()
        session.find_window(".+")
        # Without sound the output has answered (the box) and its thread is done. With sound
        # the window shows once the output has answered and its soundfont loads meanwhile:
        # the output's start ends with the audio driver's own write of the stream's role
        # (a replacement, the value having been set by the main thread), waited for.
        if extra_env and args != ["--stats"]:
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline and not driver_started(log):
                time.sleep(0.01)
        session.app.terminate()
        session.app.wait(timeout=20)
        with open(log) as f:
            return [tuple(line.split(" ", 2)) for line in f.read().splitlines()]


def environment_written_on_the_main_thread(program):
    library = os.environ.get("ACCORDS_ENVIRONMENT_WATCH_LIBRARY")
    if not library:
        print("no ACCORDS_ENVIRONMENT_WATCH_LIBRARY: the environment's writes are not checked")
        return
    try:
        pulse = private_pulse.PrivatePulse().__enter__()
    except private_pulse.DaemonUnavailable as reason:
        print(f"the environment's writes are checked without sound only: {reason}")
        pulse = None
    try:
        servers = [{}] + ([{"PULSE_SERVER": pulse.env["PULSE_SERVER"]}] if pulse else [])
        for extra_env in servers:
            for args in WAYS_OF_RUNNING:
                writes = environment_writes(program, args, extra_env)
                # The watch saw the start-up's own writes.
                assert ("main", "add", "QT_ENABLE_HIGHDPI_SCALING") in writes, writes
                elsewhere = [w for w in writes if w[0] != "main" and w[1] != "replace"]
                assert not elsewhere, (args, bool(extra_env), elsewhere)
                print(args, "sound" if extra_env else "no sound", [w for w in writes if w[0] != "main"])
    finally:
        if pulse:
            pulse.__exit__(None, None, None)


if __name__ == "__main__":
    run({"without_module": without_the_sound_module, "heard": question_at_once_sounds_whole,
         "environment": environment_written_on_the_main_thread})
