#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs every benchmark of the trainer and prints one table, each figure beside its goal
and the floor it is measured against in the same run.

    run_bench.py BUILD_DIR [SECTION...]

BUILD_DIR is a Release build with ACCORDS_BENCH and ACCORDS_TESTS on (`make bench`).
SECTIONs (all by default): startup, memory, idle, resume, timing, latency, micro, history,
first (the first question's steps over 20 cold starts with "?" at the map, 20 with "?" swept
to 95 ms after it, and as root 20 more denied real-time priority; its onset finder checked
first; it needs the fluidsynth program for that check and setpriv for the last series),
steps (200 arpeggiated notes on the synth's clock, a keyboard's latency over 50 chords and
the dropouts of a 60 s chord, without and with real-time priority).
The machines are noisy: start-up times are medians of several runs after a warm-up, and
are set against floors measured in the same run.
"""
import json
import os
import platform
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "tests", "midi", "sound"))

import harness  # noqa: E402
import private_pulse  # noqa: E402

STARTUP_RUNS = 7
TITLE = harness.WINDOW_NAME
# Window coordinates of the controls the memory runs press (the 8 chord types of the
# first category: two rows of the grid, whose picture's bottom edge is at y = 390).
ASK = (534 + 18, 417 + 18)
GIVE_UP = (482 + 18, 418 + 18)
CLOSE = (607 + 12, 9 + 12)
GRID_LEFT, GRID_TOP = 29 + 307, 390 - 73


class Build:
    def __init__(self, folder):
        self.folder = os.path.abspath(folder)

    def path(self, *parts):
        p = os.path.join(self.folder, *parts)
        if not os.path.exists(p):
            sys.exit(f"run_bench: {p} is missing; run `make bench`")
        return p


# ---------------------------------------------------------------- start-up and memory

def main_thread_cpu(pid):
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, in clock ticks


def wait_idle(pid, quiet_polls=4, poll=0.1, timeout=60):
    """Waits until the main thread has used no CPU for a few polls in a row."""
    deadline = time.monotonic() + timeout
    last, quiet = -1, 0
    while quiet < quiet_polls and time.monotonic() < deadline:
        now = main_thread_cpu(pid)
        quiet = quiet + 1 if now == last else 0
        last = now
        time.sleep(poll)


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError("no VmHWM")


class NoWindow(RuntimeError):
    """A program that mapped no window in time; .launch is its Launch (stopped unless kept)."""

    def __init__(self, message, launch):
        super().__init__(message)
        self.launch = launch


class Launch:
    """A program started through the map watcher: .mapped is the time from exec to its
    window's mapping in ms, .pid its process id."""

    def __init__(self, session, mapwatch, program, extra_env=None, timeout=30, stderr=subprocess.DEVNULL,
                 keep_on_failure=False):
        env = dict(session.env)
        if extra_env:
            env.update(extra_env)
        command = list(program) if isinstance(program, (list, tuple)) else [program]
        self.watcher = subprocess.Popen([mapwatch, TITLE, *command], env=env, stdout=subprocess.PIPE,
                                        stderr=stderr, text=True)
        self.mapped = self.pid = None
        # The exec's instant on the monotonic clock comes at once; the other two lines
        # together, when the window maps.
        self.started = float(self.watcher.stdout.readline().split()[1])
        ready, _, _ = select.select([self.watcher.stdout], [], [], timeout)
        if ready:
            for line in self.watcher.stdout:
                key, value = line.split()
                if key == "mapped":
                    self.mapped = float(value)
                elif key == "pid":
                    self.pid = int(value)
                    break
        if self.pid is None:
            try:
                with open(f"/proc/{self.watcher.pid}/task/{self.watcher.pid}/children") as f:
                    self.pid = int(f.read().split()[0])  # the program, alive without a window
            except (OSError, IndexError, ValueError):
                pass
            if not keep_on_failure:
                self.stop()
            raise NoWindow(f"{program} showed no window", self)

    def stop(self):
        if self.pid:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.watcher.wait(timeout=20)


def startup_times(session, mapwatch, program, runs=STARTUP_RUNS, extra_env=None):
    Launch(session, mapwatch, program, extra_env).stop()  # warm-up: libraries and soundfont in the page cache
    times = []
    for _ in range(runs):
        launch = Launch(session, mapwatch, program, extra_env)
        times.append(launch.mapped)
        launch.stop()
    return statistics.median(times), times


def startup_steps(session, mapwatch, variant, module, runs=STARTUP_RUNS, flags=()):
    """The trainer's start-up step by step (the variant that mirrors it, with its trace):
    for each step, the median time from exec in ms, in the order of the steps."""
    import tempfile
    offsets = {}
    order = []
    for run in range(runs + 1):
        with tempfile.TemporaryFile(mode="w+") as trace:
            launch = Launch(session, mapwatch, [variant, *flags], {"ACCORDS_BENCH_TRACE": "1", "ACCORDS_SOUND_MODULE": module},
                            stderr=trace)
            time.sleep(0.5)
            launch.stop()
            trace.seek(0)
            steps = [line.split(" ", 1) for line in trace.read().splitlines() if line[:1].isdigit()]
        if run == 0:
            continue  # warm-up
        for when, what in steps + [[launch.started + launch.mapped, "mapped"]]:
            if what not in offsets:
                offsets[what] = []
                order.append(what)
            offsets[what].append(float(when) - launch.started)
    return sorted(((what, statistics.median(offsets[what])) for what in order), key=lambda step: step[1])


def process_cpu_ms(pid):
    """CPU used by every thread of a process so far, in ms."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def cpu_over(pids, seconds):
    before = [process_cpu_ms(p) for p in pids]
    time.sleep(seconds)
    return [process_cpu_ms(p) - b for p, b in zip(pids, before)]


IDLE_SECONDS = 20


TAIL_SECONDS = 10


def idle_cpu(session, mapwatch, trainer, floor_window, helper, daemon_pid, pulse_env):
    """CPU of a program and of the sound server over 20 s in which nobody touches it: the
    bare Qt window; the trainer right after its window maps; the trainer after the sound of
    a question (asked, then given up: the chord and the give-up jingle), first over the 10 s
    in which the notes die away (the piano's high notes sound for seconds after their note
    off) and the output waits its quiet time ("tail"), then over the next 20 s; a synth whose output never stops (the sound helper), for comparison.
    Pairs (program, server) in ms."""
    figures = {}
    bare = Launch(session, mapwatch, floor_window)
    try:
        figures["bare"] = cpu_over([bare.pid, daemon_pid], IDLE_SECONDS)
    finally:
        bare.stop()
    trainer_run = Launch(session, mapwatch, trainer)
    try:
        figures["started"] = cpu_over([trainer_run.pid, daemon_pid], IDLE_SECONDS)
        session.main_window()
        session.click(*ASK)
        time.sleep(2.5)  # the chord: at most four notes of 500 ms
        session.click(*GIVE_UP)
        time.sleep(0.6)  # the give-up jingle
        figures["tail"] = cpu_over([trainer_run.pid, daemon_pid], TAIL_SECONDS)
        figures["question"] = cpu_over([trainer_run.pid, daemon_pid], IDLE_SECONDS)
    finally:
        trainer_run.stop()
    never = subprocess.Popen([helper, "--driver", "pulseaudio", "wait", str(IDLE_SECONDS * 1000 + 2000)],
                             env=dict(os.environ, **pulse_env), stdout=subprocess.PIPE, text=True)
    try:
        never.stdout.readline()  # the output is open
        time.sleep(0.5)
        figures["never"] = cpu_over([never.pid, daemon_pid], IDLE_SECONDS)
    finally:
        never.kill()
        never.wait()
    return figures


def latency_after_idle(pulse, helper, runs=3, idle_seconds=30):
    """Note on to first sound at the sink: after 30 s of quiet (the audio output stopped and
    starts again for the chord), and with the output running (0.7 s after it opened).
    For each case the latencies in ms, the dropouts in the held chord and the output's
    state when the chord began."""
    import pitches
    import private_pulse as pp
    results = {"idle": [], "running": []}
    for _ in range(runs):
        for case, arguments in (("running", ["--idle-stop", "0", "wait", "700"]),
                                ("idle", ["--idle-stop", "2000", "wait", str(idle_seconds * 1000)])):
            start_frame = len(pulse.recorder.recording()[0]) // 4
            played = subprocess.run([helper, "--driver", "pulseaudio", *arguments, "block", "526467", "1000",
                                     "wait", "200"], env=pulse.env, capture_output=True, text=True,
                                    timeout=idle_seconds + 20)
            time.sleep(0.1)
            data, ends = pulse.recorder.recording()
            words = played.stdout.split("start block ")[1].split()
            note_on, state = float(words[0]), words[1]
            frames = pitches.read_raw_s16_stereo(data)
            first = next(i for i, (end, _) in enumerate(ends) if pp.frame_time(ends, end - 1) >= note_on - 0.2)
            from_frame = max(start_frame, ends[first - 1][0] if first else 0)
            onset = pitches.first_sound(pitches.mono(frames[from_frame:]))
            if onset is None:
                continue
            latency = (pp.frame_time(ends, from_frame + onset) - note_on) * 1000
            gaps = pitches.dropouts(frames[from_frame + onset: from_frame + onset + int(0.9 * pp.RATE)])
            results[case].append((latency, len(gaps), state))
    return results


def drive_questions(session, window, count, rng):
    """Asks `count` questions through the window: ask, press a cell (right or wrong),
    give up (a click beside the hidden stop button when the answer was right)."""
    wx, wy, _, _ = session.window_geometry(window)
    args = []
    for _ in range(count):
        cell = rng.randrange(8)
        cx = GRID_LEFT + 70 * (cell % 4) + 35
        cy = GRID_TOP + 35 * (cell // 4) + 17
        for x, y in (ASK, (cx, cy), GIVE_UP):
            args += ["mousemove", wx + x, wy + y, "click", "--delay", "0", "1"]
    session.xdotool(*args)


def memory(session, mapwatch, trainer, floor_synth, fastsleep):
    import random
    rng = random.Random(9)
    floor = Launch(session, mapwatch, floor_synth)
    wait_idle(floor.pid)
    floor_mb = peak_rss_mb(floor.pid)
    floor.stop()

    # The trainer's main thread plays its notes with real waits; for these runs its sleeps
    # return at once (the shim) so that 200 questions take seconds.
    trainer_run = Launch(session, mapwatch, trainer, {"LD_PRELOAD": fastsleep})
    try:
        wait_idle(trainer_run.pid)
        started_mb = peak_rss_mb(trainer_run.pid)
        window = session.main_window()
        drive_questions(session, window, 20, rng)
        wait_idle(trainer_run.pid)
        after20 = peak_rss_mb(trainer_run.pid)
        drive_questions(session, window, 180, rng)
        wait_idle(trainer_run.pid)
        after200 = peak_rss_mb(trainer_run.pid)
        # Close through the window: the record says how many questions it really took.
        session.click(*CLOSE)
        trainer_run.watcher.wait(timeout=20)
        asked = "?"
        for line in session.results_lines()[1:]:
            m = re.search(rb"Questions: (\d+)", line)
            if m:
                asked = m.group(1).decode()
    finally:
        trainer_run.stop()
    return floor_mb, started_mb, after20, after200, asked


# ---------------------------------------------------------------- the other figures

def note_timing(build):
    out = subprocess.run([build.path("bench", "accords_bench_note_timing"), "--deadlines"], capture_output=True,
                         text=True, check=True).stdout
    figures = {}
    for line in out.splitlines():
        what, load, _, worst, _, median = line.split()
        figures[(what, load)] = (float(worst), float(median))
    return figures


def keyboard_thru(build):
    out = subprocess.run([build.path("bench", "accords_bench_keyboard_thru")], capture_output=True, text=True,
                         check=True).stdout
    figures = {}
    for line in out.splitlines():
        _, load, _, worst, _, median = line.split()
        figures[load] = (float(worst), float(median))
    return figures


def sound_latency(build, realtime=True):
    """Runs the MIDI tool that plays a held chord through a private PulseAudio null sink
    with both cores busy, at the period that the synth chooses: shorter where the audio
    threads may run at real-time priority (here as root), 1024 frames where they may not
    (realtime=False: FluidSynth's audio.realtime-prio 0). The server runs at real-time
    priority in both, as a desktop's does."""
    helper = build.path("tests", "midi", "accords_midi_play")
    tool = os.path.join(ROOT, "tests", "midi", "sound", "measure_latency.py")
    result = subprocess.run(["/usr/bin/python3", tool, helper, "--realtime-server"]
                            + ([] if realtime else ["--no-realtime"]) + ["auto"],
                            capture_output=True, text=True, timeout=300,
                            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
    latencies, dropouts, period, priority = [], [], None, None
    for line in result.stdout.splitlines():
        m = re.search(r"period\s+(\d+), real-time priority\s+(\d+): latency\s+([\d.]+) ms, (\d+) dropout", line)
        if m:
            period, priority = m.group(1), m.group(2)
            latencies.append(float(m.group(3)))
            dropouts.append(int(m.group(4)))
    if not latencies:
        return None, result.stdout + result.stderr, "1024", "0"
    return (statistics.median(latencies), max(latencies), sum(dropouts), len(latencies)), "", period, priority


def file_driver_latency(build, period, runs=4):
    """Where PulseAudio cannot start: FluidSynth's real-time file driver, with both cores
    busy. The driver renders one period per timer tick until the helper closes it, 3.2 s
    after the chord's note on (a 3 s chord, then 200 ms), so the recording's last frame
    stands for that instant and its first sound is timed back from there."""
    import tempfile
    import pitches
    helper = build.path("tests", "midi", "accords_midi_play")
    loads = [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(2)]
    latencies, gaps = [], 0
    try:
        for _ in range(runs):
            with tempfile.TemporaryDirectory(prefix="accords-bench-") as folder:
                wav = os.path.join(folder, "played.wav")
                subprocess.run(
                    [helper, "--driver", "file", "--set", f"audio.file.name={wav}",
                     "--setint", f"audio.period-size={period}", "wait", "700", "block", "526467", "3000", "wait", "200"],
                    stdout=subprocess.DEVNULL, timeout=20, check=True)
                frames, rate = pitches.read_wav(wav)
                onset = pitches.first_sound(pitches.mono(frames))
                if onset is None:
                    continue
                latencies.append((3.2 - (len(frames) - onset) / rate) * 1000)
                gaps += len(pitches.dropouts(frames[onset: onset + int(2.9 * rate)]))
    finally:
        for load in loads:
            load.kill()
    if not latencies:
        return None
    return statistics.median(latencies), max(latencies), gaps, len(latencies)


def micro(build):
    exe = build.path("bench", "accords_bench_micro")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    data = json.loads(subprocess.run([exe, "--benchmark_format=json"], capture_output=True, text=True,
                                     check=True, env=env).stdout)
    medians = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") == "median":
            name = b["run_name"]
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6}[b["time_unit"]]
            medians[name] = b["real_time"] * scale
    cold_appends = []
    for lines in (1000, 10000, 100000):
        runs = [float(subprocess.run([exe, "--cold-append", str(lines)], capture_output=True, text=True, check=True,
                                     env=env).stdout.split()[1]) for _ in range(3)]
        cold_appends.append(statistics.median(runs))
    colds = []
    for _ in range(5):
        out = subprocess.run([exe, "--cold"], capture_output=True, text=True, check=True, env=env).stdout
        colds.append({k: float(v) for k, v in (line.split() for line in out.splitlines())})
    cold = {k: statistics.median(c[k] for c in colds) for k in colds[0]}
    return medians, cold, cold_appends


def results_log_stress(build):
    """The rewrite of an LF log of 1, 10 and 50 MB (time, peak memory, and how much the append
    raised it; medians of 3 fresh processes), and trainers closing at once on a 100k-line log."""
    exe = build.path("bench", "accords_bench_results_log")
    rewrites = []
    for megabytes in (1, 10, 50):
        runs = []
        for _ in range(3):
            words = subprocess.run([exe, "rewrite", str(megabytes)], capture_output=True, text=True,
                                   check=True).stdout.split()
            runs.append((float(words[1]), float(words[3]), float(words[5])))
        rewrites.append(tuple(statistics.median(r[i] for r in runs) for i in range(3)))
    races = []
    for trainers in (2, 5, 10):
        words = subprocess.run([exe, "race", str(trainers), "100000", "5"], capture_output=True, text=True,
                               check=True).stdout.split()
        races.append((trainers, int(words[1]), int(words[3]), int(words[5]), int(words[7])))
    return rewrites, races


def history(build, answers):
    """The history of answers at `answers` answers: recording one, opening the statistics,
    reading the review's evidence, migrating a file of the previous schema."""
    exe = build.path("bench", "accords_bench_history")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory(prefix="accords-bench-history-") as folder:
        fixture = os.path.join(folder, "fixture.sqlite")
        subprocess.run([exe, "--fixture", fixture, str(answers)], check=True)

        def words(mode, **kwargs):
            return subprocess.run([exe, mode, fixture], capture_output=True, text=True, check=True,
                                  **kwargs).stdout.split()
        record = words("--record")
        window = words("--window", env=env)
        review = words("--review")
        progress = words("--progress", env=env)
        check = words("--check")
        migrate = words("--migrate")
        memory = words("--memory")
        dictation = words("--dictation")
        chords = words("--chords")
    return ((float(record[1]), float(record[2])), (float(window[1]), float(window[2]), float(window[3])),
            (float(review[1]), float(review[2])), (float(migrate[1]), float(migrate[2])),
            (float(progress[1]), float(progress[2]), float(progress[3]), float(progress[4]), int(progress[5])),
            float(check[1]), (float(memory[1]), float(memory[2]), float(memory[4]), float(memory[5])),
            (float(dictation[1]), float(dictation[2])), tuple(float(w) for w in chords[1:]))


def history_rows(build, row):
    for answers in (100000, 1000000):
        print(f"run_bench: history of {answers:,} answers", file=sys.stderr)
        (record_median, record_worst), (window_first, window_median, window_floor), \
            (review_median, review_worst), (migrate, migrate_slowness), \
            (switched, shown, answered, read, points), check, (memory_median, memory_worst, resume_median, resume_worst), \
            (dictation_median, dictation_worst), chords = history(build, answers)
        size = f"{answers:,}"
        row(f"7. record one answer into a history of {size} (median of 500)", f"{record_median:.2f} ms", "<= 2 ms",
            f"worst {record_worst:.2f} ms; one transaction: the question, its presses, its series row, the totals",
            record_median <= 2)
        row(f"7. statistics window on {size} answers, file opened to first paint", f"{window_first:.0f} ms",
            "<= bare window + 150 ms",
            f"first in the process, after a bare window ({window_floor:.0f} ms: fonts, style); "
            f"median of 5 more {window_median:.0f} ms", window_first <= window_floor + 150)
        row(f"7. review series start: the evidence read on {size} answers (median of 30)",
            f"{review_median:.2f} ms", "<= 20 ms", f"worst {review_worst:.2f} ms; categories 1, 3 and 6",
            review_median <= 20)
        held = max(switched, shown, answered)
        row(f"7. Progrès tab on {size} answers: the window's thread held at most", f"{held:.1f} ms", "<= 50 ms",
            f"tab to the front {switched:.1f} ms, plots shown {shown:.1f} ms, a new answer followed {answered:.1f} ms; "
            f"read off the window's thread in {read:.0f} ms, {points} points drawn", held <= 50)
        row(f"7. damage check (PRAGMA quick_check) of a {size}-answer history", f"{check:.0f} ms", "-",
            "after start-up, off the window's thread", None)
        row(f"7. migration of a {size}-answer history made before the totals", f"{migrate:.0f} ms", "-",
            "once, in one transaction; a line on standard error past one second", None)
        row(f"7. migration of a {size}-answer history made before the slowness was kept", f"{migrate_slowness:.0f} ms",
            "-", "once, in one transaction: every right first press judged in one pass", None)
        row(f"7. day session: every cell's memory and the confusions read, the plan made, on {size} answers"
            " (median of 30)", f"{memory_median:.2f} ms", "<= 20 ms", f"worst {memory_worst:.2f} ms",
            memory_median <= 20)
        row(f"7. day session taken up again: the day's questions and the day's start read, the session rebuilt,"
            f" on {size} answers (median of 10)", f"{resume_median:.2f} ms", "<= 20 ms", f"worst {resume_worst:.2f} ms",
            resume_median <= 20)
        row(f"7. a dictation kept as it is typed: one note rewritten into a history of {size} (median of 200)",
            f"{dictation_median:.2f} ms", "<= 2 ms",
            f"worst {dictation_worst:.2f} ms; its row and eight measures, one transaction, on the window's thread",
            dictation_median <= 2)
        write, plan_median, plan_worst, replay, weigh, reviews, convert = chords
        row(f"7. chords in a key on {size} answers: the day's progressions planned (median of 30)",
            f"{plan_median:.2f} ms", "<= 20 ms",
            f"worst {plan_worst:.2f} ms, every chord in a key's memory and the keys heard today read; one chord "
            f"written with its memory moved {write:.2f} ms; the Prévisions replayed off the window's thread in "
            f"{replay:.0f} ms ({reviews:.0f} reviews), weighed in {weigh:.1f} ms; their memories built once in "
            f"{convert:.0f} ms", plan_median <= 20)


def progression(build):
    """Drawing and realising one progression in four voices: median and worst of 1,000."""
    out = subprocess.run([build.path("bench", "accords_bench_progression")], capture_output=True, text=True,
                         check=True).stdout.split()
    return float(out[1]), float(out[2])


def progression_keys(build):
    """A key press during an eight-chord arpeggiated progression to its effect: median and worst of 10."""
    out = subprocess.run([build.path("bench", "accords_bench_progression_keys")], capture_output=True, text=True,
                         check=True).stdout.split()
    return float(out[1]), float(out[2])


# ---------------------------------------------------------------- the first question at a cold start

FIRST_STARTS = 20
STEP_MS = 500.0  # the default run asks its questions as arpeggios of half a second a note
FIRST_GOAL_MS = 20.0


class XTestClicker:
    """Clicks through the X server's XTEST extension from this process: with no program to
    start (xdotool takes tens of milliseconds), the click follows the call within a millisecond."""

    def __init__(self, display):
        import ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open the display {display}")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XFlush(self.display)

    def click(self):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def runs_realtime(pid):
    """Whether a thread of the process runs at real-time priority (SCHED_FIFO or SCHED_RR):
    the trainer's audio then renders 512-frame periods instead of 1024."""
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                policy = int(f.read().rsplit(")", 1)[1].split()[38])
        except (OSError, IndexError, ValueError):
            continue
        if policy in (1, 2):
            return True
    return False


def no_window_evidence(session, launch, said):
    """What a trainer that showed no window in 30 s was doing: the windows shown, its
    threads' states and kernel waits, what it said; then it is stopped."""
    shown = []
    for window in session.xdotool("search", "--onlyvisible", "--name", ".", check=False).split():
        shown.append(session.xdotool("getwindowname", window, check=False).strip())
    threads = []
    if launch.pid:
        for task in sorted(os.listdir(f"/proc/{launch.pid}/task")):
            try:
                with open(f"/proc/{launch.pid}/task/{task}/comm") as f:
                    name = f.read().strip()
                with open(f"/proc/{launch.pid}/task/{task}/wchan") as f:
                    wait = f.read().strip()
                with open(f"/proc/{launch.pid}/task/{task}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                continue
            threads.append(f"{name} {state} {wait}")
    launch.stop()
    said.seek(0)
    return (f"windows shown: {shown or 'none'}; threads: {', '.join(threads) or 'gone'}; said: "
            + (said.read().decode(errors="replace").strip() or "nothing"))


def first_question(trainer, mapwatch, ask_at=None, delay=0.0, wrapper=()):
    """One cold start: a private PulseAudio null sink and a HOME of their own, the trainer
    started without options, "?" clicked as soon as its window maps (the pointer waits on the
    button's place, ask_at on the screen, and the click follows the map within a millisecond:
    the soundfont is still loading), its sound recorded until it falls silent, then the
    trainer closed by its button. Without ask_at, "?" is found and clicked through xdotool
    (a warm-up that tells where the button maps). `wrapper` runs the trainer (a command
    that ends by exec-ing it). The question's notes are read from the history, their attacks
    found in the recording (bench/onsets.py). A dict of what was heard."""
    import onsets
    import pitches
    from test_learning import wait_for_sound_then_silence
    from test_startup import first_question_notes
    with private_pulse.PrivatePulse() as pulse, \
            harness.Session(trainer, sound=True, extra_env={"PULSE_SERVER": pulse.env["PULSE_SERVER"]}) as session, \
            tempfile.TemporaryFile() as said:
        start = len(pulse.recorder.recording()[0]) // 4
        clicker = XTestClicker(session.display)
        try:
            if ask_at:
                clicker.move(*ask_at)
            try:
                launch = Launch(session, mapwatch, [*wrapper, trainer], stderr=said, keep_on_failure=True)
            except NoWindow as failure:
                return {"failed": no_window_evidence(session, failure.launch, said)}
            try:
                mapped = (launch.started + launch.mapped) / 1000.0
                if ask_at:
                    while time.monotonic() < mapped + delay:
                        pass
                    clicker.click()
                    clicked = time.monotonic()
                session.main_window()
                x, y, _, _ = session.window_geometry()
                if not ask_at:
                    session.click(*ASK)
                    clicked = time.monotonic()
                quiet = wait_for_sound_then_silence(pulse, start, STEP_MS / 1000.0 * 3)
                realtime = runs_realtime(launch.pid)
                session.click(*CLOSE)
                launch.watcher.wait(timeout=20)
            except BaseException:
                launch.stop()
                raise
        finally:
            clicker.close()
        notes = first_question_notes(session)
        data, ends = pulse.recorder.recording()
        said.seek(0)
        stderr = said.read().decode(errors="replace").strip()
    frames = pitches.read_raw_s16_stereo(data)[start:quiet]
    samples = pitches.mono(frames)
    found = onsets.attacks(samples)
    attacks = onsets.match_notes(samples, private_pulse.RATE, found, notes)
    heard = {"failed": None, "hidden": False, "notes": notes, "found": found, "attacks": attacks, "stderr": stderr,
             "data": data[start * 4: quiet * 4],
             "ask_at": (x + ASK[0], y + ASK[1]), "realtime": realtime,
             "click": (clicked - mapped) * 1000, "deviations": None, "first": None, "dropouts": None}
    # An attack within a flux frame of a dropout is the sound's return after it, not the
    # note's start: the start is hidden.
    near = onsets.FRAME // 2 + onsets.LAG * onsets.HOP + int(0.01 * private_pulse.RATE)
    heard["hidden"] = any(a is not None and start - near <= a <= end + near
                          for a in attacks for start, end in onsets.dry_spans(samples))
    if None in attacks:
        return heard
    ms = [(a - attacks[0]) * 1000.0 / private_pulse.RATE for a in attacks]
    heard["deviations"] = [at - i * STEP_MS for i, at in enumerate(ms)][1:]
    # To the recorder's fragment (10 ms): when the attack's chunk reached the recorder.
    heard["first"] = (private_pulse.frame_time(ends, start + attacks[0]) - mapped) * 1000
    span = frames[attacks[0]: attacks[-1] + int(STEP_MS / 1000.0 * private_pulse.RATE)]
    heard["dropouts"] = len(pitches.dropouts(span))
    return heard


def first_series(trainer, mapwatch, ask_at, delays, label, wrapper=()):
    """A cold start for each delay (s after the map at which "?" is clicked)."""
    runs = []
    for number, delay in enumerate(delays):
        heard = first_question(trainer, mapwatch, ask_at, delay, wrapper)
        if heard["failed"]:
            print(f"  {label} {number + 1}: no window within 30 s: {heard['failed']}", file=sys.stderr, flush=True)
            runs.append(heard)
            continue
        if heard["ask_at"] != ask_at:
            raise RuntimeError(f"the window mapped elsewhere: ? at {heard['ask_at']}, not {ask_at}")
        runs.append(heard)
        worst = max(heard["deviations"], key=abs) if heard["deviations"] else None
        print(f"  {label} {number + 1}: ? {heard['click']:.0f} ms after the map, notes {heard['notes']}, "
              + (f"worst deviation {worst:+.1f} ms, first attack {heard['first']:.0f} ms after the map"
                 if worst is not None else f"a note without an attack ({len(heard['found'])} found)"),
              file=sys.stderr, flush=True)
    return runs


def first_series_row(row, notes, figure, runs, note_delays, loads):
    """The row of one series: its starts' worst deviations as heard, and without the
    soundfont's own delays (a note whose sample opens with silence sounds that much later)."""
    def own(r):
        if note_delays is None:
            return None
        first = note_delays[r["notes"][0]]
        return [d - (note_delays[n] - first) for d, n in zip(r["deviations"], r["notes"][1:])]

    starts = len(runs)
    windowless = [r["failed"] for r in runs if r["failed"]]
    if windowless:
        notes.append(figure.split(" ", 1)[0] + f" {len(windowless)} start(s) showed no window within 30 s: "
                     + " | ".join(windowless)[:1500])
    runs = [r for r in runs if not r["failed"]]
    heard = [r for r in runs if r["deviations"]]
    unheard = len(runs) - len(heard)
    if not heard:
        row(figure, "not measured", f"every attack within {FIRST_GOAL_MS:.0f} ms", "no start had every note found",
            False)
        return
    hidden = [r for r in heard if r["hidden"]]
    heard = [r for r in heard if not r["hidden"]] or heard
    worsts = [max(r["deviations"], key=abs) for r in heard if not r["hidden"]]
    within = sum(1 for w in worsts if abs(w) <= FIRST_GOAL_MS)
    if not worsts:
        worsts = [max(r["deviations"], key=abs) for r in heard]
    worst = max(worsts, key=abs)
    firsts = [r["first"] for r in heard]
    clicks = [r["click"] for r in runs]
    detail = (f"{within} of {starts} starts within" + (f", {unheard} with a note not found" if unheard else "")
              + (f", {len(windowless)} without a window (see the note)" if windowless else "")
              + (f", {len(hidden)} with a note's start hidden by a dropout (the sound's return after it found "
                 + ", ".join(f"{max(r['deviations'], key=abs):+.1f}" for r in hidden) + " ms off; not counted)"
                 if hidden else ""))
    if note_delays is not None:
        owns = [max(own(r), key=abs) for r in heard]
        detail += (f"; without the soundfont's own delays (notes 65 to 69 open with 6 to 8 ms of silence) "
                   f"worst {max(owns, key=abs):+.1f}, median {statistics.median(abs(w) for w in owns):.1f} ms")
    realtime = {r["realtime"] for r in runs}
    detail += "; audio threads " + ("at real-time priority (512-frame periods)" if realtime == {True} else
                                    "at normal priority (1024-frame periods)" if realtime == {False} else
                                    "at real-time priority in some starts only")
    detail += (f"; ? clicked {min(clicks):.0f} to {max(clicks):.0f} ms after the window mapped, first attack "
               f"{statistics.median(firsts):.0f} ms after the map (median; {min(firsts):.0f} to {max(firsts):.0f}); "
               f"dropouts {sum(r['dropouts'] or 0 for r in runs)}; load {min(loads):.1f} to {max(loads):.1f}")
    row(figure, f"{worst:+.1f} / {statistics.median(abs(w) for w in worsts):.1f} ms",
        f"every attack within {FIRST_GOAL_MS:.0f} ms, {starts} of {starts} starts", detail, within == starts)
    notes.append(figure.split(" ", 1)[0] + " each start's worst deviation as heard / without the soundfont's delays "
                 "(ms; ? clicked ms after the map; notes as played): " + "; ".join(
                     (f"{max(r['deviations'], key=abs):+.1f}"
                      + (f" / {max(own(r), key=abs):+.1f}" if note_delays is not None else "")
                      if r["deviations"] else f"unheard ({len(r['found'])} attacks)")
                     + f" (? {r['click']:.0f}) {r['notes']}" for r in runs))
    astray = [r for r in runs if not r["deviations"] or max(map(abs, r["deviations"])) > FIRST_GOAL_MS]
    if astray:
        import wave
        folder = tempfile.mkdtemp(prefix="accords-first-")
        for number, r in enumerate(astray):
            with wave.open(os.path.join(folder, f"{number + 1}-{'-'.join(map(str, r['notes']))}.wav"), "wb") as w:
                w.setnchannels(2)
                w.setsampwidth(2)
                w.setframerate(private_pulse.RATE)
                w.writeframes(r["data"])
        notes.append(figure.split(" ", 1)[0] + f" the recordings of the starts out of their steps: {folder} (attacks "
                     "found, in ms from the recording's start: " + "; ".join(
                         ", ".join(f"{a * 1000 / private_pulse.RATE:.1f}" for a in r["found"]) for r in astray) + ")")
    said = sorted({r["stderr"] for r in runs if r["stderr"]})
    if said:
        notes.append("the trainer said on standard error: " + " | ".join(said)[:500])


def first_rows(build, row, notes):
    import onset_check
    print("run_bench: the onset finder against known attacks", file=sys.stderr)
    lines, problems = onset_check.check()
    row("12d. onset finder: attack found against the true one, notes after the first",
        "; ".join(line for line in lines if "500 ms steps" in line), f"every attack, within {onset_check.STEP_BOUND_MS:.0f} ms",
        "; ".join(line for line in lines if "bunched" in line or "not checked" in line)
        + (("; PROBLEMS: " + "; ".join(problems[:5])) if problems else ""), not problems)
    trainer = build.path("src", "app", "accords")
    mapwatch = build.path("bench", "accords_bench_mapwatch")
    print(f"run_bench: the first question of 2 or 3 x {FIRST_STARTS} cold starts (about eight minutes)", file=sys.stderr)
    loads = [os.getloadavg()[0]]
    # A warm-up start, not counted: the libraries and the soundfont in the page cache, and
    # the place where "?" maps on the screen.
    for _ in range(3):
        warm_up = first_question(trainer, mapwatch)
        if not warm_up["failed"]:
            break
        notes.append(f"the warm-up start showed no window within 30 s: {warm_up['failed'][:500]}")
    else:
        row("12. first question at a cold start", "not measured", f"every attack within {FIRST_GOAL_MS:.0f} ms",
            "three warm-up starts showed no window", False)
        return
    ask_at = warm_up["ask_at"]
    at_map = first_series(trainer, mapwatch, ask_at, [0.0] * FIRST_STARTS, "start")
    loads.append(os.getloadavg()[0])
    # The soundfont loads for about 40 ms after the map: "?" 0 to 95 ms after it, 5 ms apart,
    # falls before, during and after the end of the loading.
    swept = first_series(trainer, mapwatch, ask_at, [0.005 * i for i in range(FIRST_STARTS)], "swept")
    loads.append(os.getloadavg()[0])
    # Where this process may grant real-time priority (root), the trainer without it too, as
    # a desktop user runs it: CAP_SYS_NICE dropped (RLIMIT_RTPRIO is 0 here).
    unprivileged = []
    if os.geteuid() == 0 and shutil.which("setpriv"):
        unprivileged = first_series(trainer, mapwatch, ask_at, [0.0] * FIRST_STARTS, "unprivileged",
                                    ["setpriv", "--bounding-set=-sys_nice", "--inh-caps=-sys_nice"])
        loads.append(os.getloadavg()[0])
    note_delays = onset_check.note_delays(sorted({n for r in at_map + swept + unprivileged for n in r["notes"]}))
    first_series_row(row, notes, "12. first question at a cold start, ? at the map: an attack's deviation from its "
                     "500 ms step, worst / median of the starts' worst", at_map, note_delays, loads)
    first_series_row(row, notes, "12s. the same, ? 0 to 95 ms after the map (5 ms apart)", swept, note_delays, loads)
    if unprivileged:
        first_series_row(row, notes, "12u. the same, ? at the map, the trainer denied real-time priority (CAP_SYS_NICE "
                         "dropped, as a desktop user runs it)", unprivileged, note_delays, loads)


# ---------------------------------------------------------------- notes on the synth's clock

def keyboard_latencies(build, realtime, rounds=50):
    """A keyboard's chord (sent at once) to its first sound at the sink, `rounds` times, at the
    period the synth starts with: (median, worst, dropouts in the held chords) in ms."""
    tool = os.path.join(ROOT, "tests", "midi", "sound", "measure_latency.py")
    result = subprocess.run(["/usr/bin/python3", tool, build.path("tests", "midi", "accords_midi_play"), "--busy", "0",
                             "--rounds", str(rounds), "--keys", "--realtime-server"]
                            + ([] if realtime else ["--no-realtime"]) + ["auto"],
                            capture_output=True, text=True, timeout=rounds * 10 + 60,
                            env=dict(os.environ, PYTHONDONTWRITEBYTECODE="1"))
    latencies = [float(m.group(1)) for m in re.finditer(r"latency\s+([\d.]+) ms", result.stdout)]
    dropouts = sum(int(m.group(1)) for m in re.finditer(r"(\d+) dropout", result.stdout))
    periods = sorted(set(re.findall(r"period\s+(\d+)", result.stdout)))
    if not latencies:
        return None
    return statistics.median(latencies), max(latencies), dropouts, len(latencies), "/".join(periods)


def steps_rows(build, row, notes):
    """Timed notes on the synth's clock, in steady state; a keyboard's latency; dropouts of a
    held chord: without real-time priority (a desktop user's case) and with it where granted."""
    import note_steps
    helper = build.path("tests", "midi", "accords_midi_play")
    print("run_bench: 200 arpeggiated notes, a keyboard's 50 chords, 60 s held (about twelve minutes)",
          file=sys.stderr)
    for realtime, label in ((False, "no real-time priority"), (True, "real-time priority")):
        wood = note_steps.run(helper, 200, realtime, woodblock=True)
        piano = note_steps.run(helper, 200, realtime)
        row(f"13. 200 arpeggiated notes in steady state, attack against its chord's first + k × 500 ms, {label}: "
            "woodblock (exact) worst / median", f"{wood['worst']:.2f} / {wood['median']:.2f} ms",
            "every attack within 2 ms",
            f"{wood['period']}-frame periods; steps against the attack before worst {wood['step_worst']:.2f}, median "
            f"{wood['step_median']:.2f} ms; the piano through the onset finder worst {piano['worst']:.1f}, median "
            f"{piano['median']:.1f} ms ({piano['found']} of {piano['steps']} found), {piano['dropouts']} dropouts; "
            f"load {os.getloadavg()[0]:.1f}", wood["worst"] <= 2.0)
        keys = keyboard_latencies(build, realtime)
        if keys:
            median, worst, dropouts, count, periods = keys
            row(f"13k. A keyboard's chord to first sound, {label}, median / worst of {count}",
                f"{median:.1f} / {worst:.1f} ms", "≤ 10 ms / ≤ 15 ms",
                f"{periods}-frame periods; {dropouts} dropouts in the {count} held 3 s chords",
                median <= 10 and worst <= 15)
        held = note_steps.hold(helper, 60, realtime)
        row(f"13h. Dropouts over 60 s of a held chord, {label}", f"{held['dropouts']}", "0",
            f"{held['period']}-frame periods; seen by the synth's clock: {held['seen']}; lengths {held['lengths']}",
            held["dropouts"] == 0)
    notes.append("rows 13: the embedded synth through a private PulseAudio daemon at real-time priority; "
                 "bench/note_steps.py, tests/midi/sound/measure_latency.py --keys")


# ---------------------------------------------------------------- the table

def machine():
    cpu = "?"
    with open("/proc/cpuinfo") as f:
        for line in f:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as f:
        mem = int(f.readline().split()[1]) // 1024
    return f"{cpu}, {os.cpu_count()} cores, {mem} MB, Linux {platform.release()}, load {os.getloadavg()[0]:.1f}"


def verdict(ok):
    return "met" if ok else "MISSED"


SECTIONS = ("startup", "memory", "idle", "resume", "timing", "latency", "micro", "history", "first", "steps")


def main():
    build = Build(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release-bench"))
    wanted = set(sys.argv[2:]) or set(SECTIONS)
    if wanted - set(SECTIONS):
        sys.exit(f"run_bench: sections are {', '.join(SECTIONS)}")
    rows = []
    notes = []

    def row(figure, measured, goal, against, ok):
        rows.append((figure, measured, goal, against, verdict(ok) if ok is not None else "-"))
        print(f"  {figure}: {measured}", file=sys.stderr, flush=True)

    if wanted <= {"history", "first", "steps"}:
        if "first" in wanted:
            first_rows(build, row, notes)
        if "steps" in wanted:
            steps_rows(build, row, notes)
        if "history" in wanted:
            history_rows(build, row)
        print_table(rows, notes)
        return

    helper = build.path("tests", "midi", "accords_midi_play")
    trainer = build.path("src", "app", "accords")
    mapwatch = build.path("bench", "accords_bench_mapwatch")
    floor_window = build.path("bench", "accords_floor_window")
    floor_synth = build.path("bench", "accords_floor_synth_window")
    fastsleep = build.path("bench", "libaccords_bench_fastsleep.so")
    variant = build.path("bench", "accords_bench_startup_variant")
    synth_startup = build.path("bench", "accords_bench_synth_startup")

    print("run_bench: start-up and memory under Xvfb with a private PulseAudio null sink", file=sys.stderr)
    try:
        pulse = private_pulse.PrivatePulse().__enter__()
        pulse_env = {"PULSE_SERVER": pulse.env["PULSE_SERVER"]}
    except private_pulse.DaemonUnavailable as error:
        pulse = None
        pulse_env = {}
        notes.append(f"PulseAudio could not start ({error}); the trainer started without sound")
    try:
        with harness.Session(trainer, sound=True, extra_env=pulse_env) as session:
            if "startup" in wanted:
                startup_rows(session, mapwatch, trainer, floor_window, floor_synth, variant, synth_startup, pulse_env,
                             row, notes)
            if "memory" in wanted:
                floor_mb, started, after20, after200, asked = memory(session, mapwatch, trainer, floor_synth,
                                                                     fastsleep)
                row("2. peak RSS after start-up", f"{started:.1f} MB", "<= floor 2 + 10 MB",
                    f"floor 2 {floor_mb:.1f} MB (+{started - floor_mb:.1f} MB)", started <= floor_mb + 10)
                row("2. peak RSS after 20 / 200 questions", f"{after20:.1f} / {after200:.1f} MB",
                    "no growth 20 -> 200 (< 0.5 MB)",
                    f"growth {after200 - after20:+.2f} MB; the results file logged {asked} questions",
                    after200 - after20 < 0.5)
            if "idle" in wanted and pulse is not None:
                print(f"run_bench: CPU while idle ({4 * IDLE_SECONDS + TAIL_SECONDS + 10} s)", file=sys.stderr)
                cpu = idle_cpu(session, mapwatch, trainer, floor_window, helper, pulse.daemon.pid, pulse_env)
                base = sum(cpu["bare"])

                def added(case):
                    return sum(cpu[case]) - base
                row(f"8. CPU over {IDLE_SECONDS} s idle, trainer + sound server, after start-up / after a question",
                    f"{added('started'):.0f} / {added('question'):.0f} ms", "<= 40 ms",
                    f"beyond a bare Qt window and the same server ({cpu['bare'][0]:.0f} + {cpu['bare'][1]:.0f} ms); "
                    f"trainer + server: {cpu['started'][0]:.0f} + {cpu['started'][1]:.0f} / "
                    f"{cpu['question'][0]:.0f} + {cpu['question'][1]:.0f} ms, the question's "
                    f"{TAIL_SECONDS} s tail before them (release, quiet time, stop) {sum(cpu['tail']):.0f} ms; "
                    f"a synth whose output never stops: {cpu['never'][0]:.0f} + {cpu['never'][1]:.0f} ms",
                    max(added("started"), added("question")) <= 40)
            if "resume" in wanted and pulse is not None:
                print("run_bench: note on to sound after 30 s idle (about two minutes)", file=sys.stderr)
                resumed = latency_after_idle(pulse, helper)
                idle, running = resumed["idle"], resumed["running"]
                if idle and running:
                    idle_ms = statistics.median(r[0] for r in idle)
                    running_ms = statistics.median(r[0] for r in running)
                    row("9. note on to first sound after 30 s idle / output running (PulseAudio null sink)",
                        f"{idle_ms:.1f} / {running_ms:.1f} ms", "<= running + 10 ms",
                        f"{len(idle)} runs each, worst {max(r[0] for r in idle):.1f} / "
                        f"{max(r[0] for r in running):.1f} ms; output when the chord began: "
                        + ", ".join(sorted({r[2] for r in idle})) + " / " + ", ".join(sorted({r[2] for r in running}))
                        + f"; dropouts {sum(r[1] for r in idle)} / {sum(r[1] for r in running)}",
                        idle_ms <= running_ms + 10)
    finally:
        if pulse is not None:
            pulse.__exit__(None, None, None)
    if not wanted & {"timing", "latency", "micro", "history", "first", "steps"}:
        print_table(rows, notes)
        return

    if "timing" in wanted:
        timing_rows(build, row)
    if "latency" in wanted:
        latency_rows(build, row, notes)
    if "micro" in wanted:
        micro_rows(build, row)
    if "history" in wanted:
        history_rows(build, row)
    if "first" in wanted:
        first_rows(build, row, notes)
    if "steps" in wanted:
        steps_rows(build, row, notes)
    print_table(rows, notes)


def sound_stack(module):
    """The libraries that the sound module links directly (FluidSynth, RtMidi): preloaded, they
    put the whole sound stack back at exec, as the trainer had it before the module."""
    listed = subprocess.run(["ldd", module], capture_output=True, text=True).stdout
    return [line.split("=>")[1].split()[0] for line in listed.splitlines()
            if "=>" in line and re.search(r"lib(fluidsynth|rtmidi)\.so", line)]


def libraries_at_exec(program, extra_env=None):
    """How many shared libraries the dynamic loader maps at exec (the vDSO not counted)."""
    env = dict(os.environ, LD_TRACE_LOADED_OBJECTS="1", **(extra_env or {}))
    listed = subprocess.run([program], env=env, capture_output=True, text=True).stdout
    return sum(1 for line in listed.splitlines() if line.strip() and "linux-vdso" not in line)


def exit_times(command, extra_env=None, runs=20):
    """Median and all times in ms from exec to exit of a command that prints and stops, and
    the median CPU time (user + system) it took, which a busy machine disturbs far less."""
    import resource
    env = dict(os.environ, **(extra_env or {}))
    subprocess.run(command, env=env, stdout=subprocess.DEVNULL)  # warm-up
    times, cpu = [], []
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        started = time.monotonic()
        subprocess.run(command, env=env, stdout=subprocess.DEVNULL)
        times.append((time.monotonic() - started) * 1000)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu.append((after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) * 1000)
    return statistics.median(times), times, statistics.median(cpu)


def startup_rows(session, mapwatch, trainer, floor_window, floor_synth, variant, synth_startup, pulse_env, row, notes):
    bare, bare_all = startup_times(session, mapwatch, floor_window)
    synth, synth_all = startup_times(session, mapwatch, floor_synth)
    mine, mine_all = startup_times(session, mapwatch, trainer)
    row("1. start-up, exec to window mapped (median of 7)", f"{mine:.1f} ms",
        "<= 1.2 x floor 2", f"floor 1 (bare Qt) {bare:.1f} ms, floor 2 (+synth, soundfont) {synth:.1f} ms; "
        f"ratio {mine / synth:.2f}", mine <= 1.2 * synth)
    row("1m. moonshot: within 10 ms of floor 1", f"{mine - bare:+.1f} ms", "<= +10 ms",
        f"floor 1 {bare:.1f} ms", mine - bare <= 10)
    notes.append("start-up runs (ms): bare " + ", ".join(f"{t:.0f}" for t in bare_all)
                 + "; synth " + ", ".join(f"{t:.0f}" for t in synth_all)
                 + "; trainer " + ", ".join(f"{t:.0f}" for t in mine_all))
    module = os.path.join(os.path.dirname(trainer), "accords_sound.so")
    preload = {"LD_PRELOAD": " ".join(sound_stack(module))}
    steps = startup_steps(session, mapwatch, variant, module)
    row("1s. start-up steps, ms from exec (median of 7)", "; ".join(f"{what} {t:.1f}" for what, t in steps), "-",
        "the trainer's order, traced (bench/StartupVariants.cpp): the output's thread opens the sound module, "
        "answers once the synth and its audio driver are open, then loads the soundfont", None)
    parts = startup_steps(session, mapwatch, variant, module, flags=["--window-parts"])
    row("1w. building the window, in parts (ms from exec, median of 7)",
        "; ".join(f"{what} {t:.1f}" for what, t in parts if what.startswith(("QApplication", "icon", "window"))),
        "-", "the same variant with --window-parts: fonts and glyphs, the pictures, a popup menu, then the window", None)
    version, version_all, version_cpu = exit_times([trainer, "--version"])
    before, _, before_cpu = exit_times([trainer, "--version"], preload)
    true, _, true_cpu = exit_times(["/bin/true"])
    row("1v. accords --version, exec to exit / CPU time (medians of 20)", f"{version:.1f} / {version_cpu:.1f} ms", "-",
        f"with the sound stack loaded at exec, as before the sound module: {before:.1f} / {before_cpu:.1f} ms; "
        f"/bin/true {true:.1f} / {true_cpu:.1f} ms; runs " + ", ".join(f"{t:.0f}" for t in version_all), None)
    row("1l. shared libraries loaded at exec", f"{libraries_at_exec(trainer)}", "-",
        f"with the sound stack at exec, as before: {libraries_at_exec(trainer, preload)}; "
        f"bare Qt window (floor 1): {libraries_at_exec(floor_window)}", None)
    # What was tried, each timed in this run like the trainer.
    tried, _ = startup_times(session, mapwatch, trainer, extra_env=preload)
    row("1t. tried: the sound stack loaded at exec (as before the module)", f"{tried:.1f} ms", "-",
        f"{tried - bare:+.1f} ms from floor 1, {tried - mine:+.1f} ms against the trainer", None)
    variant_env = {"ACCORDS_SOUND_MODULE": module}
    ordered, _ = startup_times(session, mapwatch, variant, extra_env=variant_env)
    tried, _ = startup_times(session, mapwatch, [variant, "--history-first"], extra_env=variant_env)
    row("1t. tried: the history opened before the window (as before)", f"{tried:.1f} ms", "-",
        f"{tried - ordered:+.1f} ms against the same variant in the trainer's order ({ordered:.1f} ms)", None)
    tried, _ = startup_times(session, mapwatch, [variant, "--output-before-qt"], extra_env=variant_env)
    row("1t. tried: the output's thread started before QApplication (as before)", f"{tried:.1f} ms", "-",
        f"{tried - ordered:+.1f} ms against the same variant in the trainer's order ({ordered:.1f} ms)", None)
    silent, _ = startup_times(session, mapwatch, [variant, "--no-sound-stack"], extra_env=variant_env)
    row("1g. the gap, split: the trainer's window without any sound stack", f"{silent:.1f} ms", "-",
        f"window and Qt {silent - bare:+.1f} ms from floor 1 (bare window {bare:.1f} ms); the sound stack's share "
        f"{ordered - silent:+.1f} ms (the variant in the trainer's order, {ordered:.1f} ms)", None)
    phases = subprocess.run([synth_startup], env=dict(os.environ, **pulse_env), capture_output=True,
                            text=True).stdout.split("\n")
    phase = {tuple(p.split()[:2]): p.split()[2] for p in phases if len(p.split()) == 3}
    if phase:
        row("1p. FluidSynth phases, all samples / on demand", " / ".join(
            phase.get((mode, "soundfont"), "?") for mode in ("preloaded", "on-demand")) + " ms soundfont",
            "-", "synth " + phase.get(("preloaded", "synth"), "?") + " ms, audio driver "
            + phase.get(("preloaded", "driver"), "?") + " ms, first note "
            + phase.get(("on-demand", "first-note"), "?") + " ms (on demand); medians of 7", None)


def timing_rows(build, row):
    print("run_bench: note timing (about a minute)", file=sys.stderr)
    timing = note_timing(build)
    for what in ("arpeggio", "block"):
        idle, busy = timing[(what, "idle")], timing[(what, "busy")]
        label = "PlayArpeggio (5 x 500 ms)" if what == "arpeggio" else "PlayBlock (1000 ms)"
        row(f"3. {label}, worst deviation idle / cores busy", f"{idle[0]:.2f} / {busy[0]:.2f} ms", "<= 2 ms",
            f"ideal instants from the call; medians {idle[1]:.2f} / {busy[1]:.2f} ms",
            max(idle[0], busy[0]) <= 2)
    thru = keyboard_thru(build)
    idle, busy = thru["idle"], thru["busy"]
    row("3k. keyboard note on, input callback to synth, worst idle / cores busy",
        f"{idle[0]:.3f} / {busy[0]:.3f} ms", "<= 2 ms",
        f"medians {idle[1]:.3f} / {busy[1]:.3f} ms; while TMidi plays on the same port",
        max(idle[0], busy[0]) <= 2)
    for what, label in (("arpeggio-deadline", "waits to deadlines"),
                        ("arpeggio-deadline-spin", "deadlines, last 1 ms spun")):
        idle, busy = timing[(what, "idle")], timing[(what, "busy")]
        row(f"3t. tried: arpeggio with {label}", f"{idle[0]:.2f} / {busy[0]:.2f} ms", "<= 2 ms",
            f"medians {idle[1]:.2f} / {busy[1]:.2f} ms", max(idle[0], busy[0]) <= 2)



def latency_rows(build, row, notes):
    print("run_bench: sound latency (about two minutes)", file=sys.stderr)
    for realtime in (True, False):
        latency, failure, period, priority = sound_latency(build, realtime)
        if latency is not None:
            median, worst, dropouts, runs = latency
            granted = f"real-time priority {priority}" if priority != "0" else "no real-time priority"
            row(f"4. note on to first sound, cores busy, {granted} (PulseAudio null sink)",
                f"{median:.1f} ms (worst {worst:.1f})", "<= 25 ms" if priority != "0" else "-",
                f"{runs} runs, period {period} frames chosen by the synth; read with 10 ms recorder fragments",
                worst <= 25 if priority != "0" else None)
            row(f"4. dropouts in a held 3 s chord, cores busy, {granted}", f"{dropouts}", "0", f"{runs} runs",
                dropouts == 0)
            continue
        notes.append("PulseAudio could not start for the latency tool: " + failure.strip()[-300:])
        latency = file_driver_latency(build, period)
        if latency is None:
            row("4. sound latency and dropouts", "not measured", "<= 25 ms, no dropout", "no sound", None)
        else:
            median, worst, dropouts, runs = latency
            row("4. note-on to first sound, cores busy (FluidSynth file driver: no PulseAudio here)",
                f"{median:.1f} ms (worst {worst:.1f})", "<= 25 ms",
                f"{runs} runs, period {period} frames; timed back from the recording's end, to one period", worst <= 25)
            row("4. dropouts in a held 3 s chord, cores busy", f"{dropouts}", "0", f"{runs} runs", dropouts == 0)
        break


def micro_rows(build, row):
    print("run_bench: results log and drawing", file=sys.stderr)
    medians, cold, cold_appends = micro(build)
    sizes = [1000, 10000, 100000]
    appends = [medians[f"appendRecord/{n}/iterations:10/repeats:5/real_time"]
               if f"appendRecord/{n}/iterations:10/repeats:5/real_time" in medians
               else next(v for k, v in medians.items() if k.startswith(f"appendRecord/{n}/"))
               for n in sizes]
    row("5. append one record (flushed), first in a process, 1k / 10k / 100k lines",
        " / ".join(f"{a:.1f}" for a in cold_appends) + " ms", "<= 50 ms at 100k",
        f"growth x{cold_appends[1] / cold_appends[0]:.1f}, x{cold_appends[2] / cold_appends[1]:.1f} per x10 lines; "
        "median of 3 fresh processes", cold_appends[2] <= 50)
    row("5. the same, repeated in one process (warm allocator)",
        " / ".join(f"{a:.1f}" for a in appends) + " ms", "<= 50 ms at 100k",
        f"growth x{appends[1] / appends[0]:.1f}, x{appends[2] / appends[1]:.1f} per x10 lines; "
        "median of 5 x 10 appends", appends[2] <= 50)
    rewrites, races = results_log_stress(build)
    row("5r. one record on a log with LF line ends (whole rewrite), 1 / 10 / 50 MB",
        " / ".join(f"{r[0]:.0f}" for r in rewrites) + " ms", "memory flat: < 2 MB more at 50 MB",
        "peak RSS " + " / ".join(f"{r[1]:.1f}" for r in rewrites) + " MB, raised by "
        + " / ".join(f"{r[2]:.1f}" for r in rewrites) + " MB; median of 3 fresh processes", rewrites[2][2] < 2)
    row("5c. trainers closing at once on a 100k-line log, 2 / 5 / 10 of them",
        " / ".join(f"{f} of {n}" for _, f, n, _, _ in races) + " failed", "none fails, whole lines",
        "5 rounds each; rounds with every record whole: " + " / ".join(f"{w} of {r}" for _, _, _, w, r in races),
        all(f == 0 and w == r for _, f, _, w, r in races))
    steady = sum(v for k, v in medians.items() if k.split("/")[0] in ("drawGrid", "drawGlyphs", "drawIcon"))
    cold_total = sum(cold.values())
    row("6. draw grid + glyphs + icon, first time in a process",
        f"{cold_total:.2f} ms", "<= 10 ms",
        f"grid {cold['grid']:.2f}, glyphs {cold['glyphs']:.2f}, icon {cold['icon']:.2f} ms; "
        f"warm {steady:.2f} ms", cold_total <= 10)


    print("run_bench: progressions", file=sys.stderr)
    draw_median, draw_worst = progression(build)
    row("10. draw and realise one progression in four voices (median of 1,000)", f"{draw_median:.2f} ms", "<= 5 ms",
        f"worst {draw_worst:.2f} ms; level 4, both modes, the key's cadence included", draw_median <= 5)
    key_median, key_worst = progression_keys(build)
    row("10. Escape during an eight-chord arpeggiated progression to its effect (median of 10)",
        f"{key_median:.1f} ms", "<= 50 ms", f"worst {key_worst:.1f} ms; silent and the written answer painted",
        key_median <= 50)


def print_table(rows, notes):
    print()
    print(f"Machine: {machine()}")
    print()
    header = ("Figure", "Measured", "Goal", "Against / detail", "")
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(5)]
    print("| " + " | ".join(h.ljust(w) for h, w in zip(header, widths)) + " |")
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows:
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |")
    for n in notes:
        print(f"\nNote: {n}")


if __name__ == "__main__":
    main()
