# SPDX-License-Identifier: GPL-3.0-or-later
"""A private PulseAudio daemon with a null sink, and a recorder on the sink's monitor.

Everything started here is stopped on exit, and also when this Python process dies
(the children get SIGTERM from the kernel)."""

import ctypes
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

RATE = 44100
SINK = "accords_test"


class DaemonUnavailable(Exception):
    pass


def _die_with_parent():
    # PR_SET_PDEATHSIG: a killed test leaves no daemon behind.
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)


def _stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=3)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Recorder:
    """parec on the null sink's monitor with a short fragment, kept running throughout:
    without a reader the null sink makes new clients wait up to 2 s. Each chunk read is
    stamped with the monotonic clock at its arrival."""

    def __init__(self, env, latency_msec=10):
        self.chunks = []  # (arrival time, bytes)
        self._lock = threading.Lock()
        self._process = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", "--channels=2", f"--rate={RATE}",
             f"--latency-msec={latency_msec}", f"--device={SINK}.monitor"],
            stdout=subprocess.PIPE, env=env, preexec_fn=_die_with_parent)
        self._thread = threading.Thread(target=self._read, daemon=True)
        self._thread.start()

    def _read(self):
        while True:
            data = os.read(self._process.stdout.fileno(), 4096)
            if not data:
                return
            with self._lock:
                self.chunks.append((time.monotonic(), data))

    def recording(self):
        """All bytes so far, and for each chunk the index of its last frame + 1 and its arrival."""
        with self._lock:
            chunks = list(self.chunks)
        data = b"".join(c for _, c in chunks)
        ends, frames = [], 0
        for arrival, chunk in chunks:
            frames += len(chunk) // 4
            ends.append((frames, arrival))
        return data[: frames * 4], ends

    def stop(self):
        _stop(self._process)
        self._thread.join(timeout=3)


def frame_time(ends, frame):
    """Monotonic time at which a frame reached the monitor, from the arrival of its chunk:
    late by at most the recorder's fragment."""
    for end, arrival in ends:
        if frame < end:
            return arrival - (end - 1 - frame) / RATE
    raise ValueError("frame not recorded")


class PrivatePulse:
    """with PrivatePulse() as pulse: pulse.env is an environment whose clients reach the
    daemon; pulse.recorder records the sink."""

    def __init__(self):
        self.folder = None
        self.daemon = None
        self.recorder = None
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        if shutil.which("pulseaudio") is None or shutil.which("parec") is None:
            raise DaemonUnavailable("pulseaudio or parec is not installed")
        self.folder = tempfile.mkdtemp(prefix="accords-pulse-")
        socket = os.path.join(self.folder, "native")
        self.env = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=self.folder,
                        XDG_CONFIG_HOME=self.folder, PULSE_SERVER=f"unix:{socket}")
        self.env.pop("DISPLAY", None)
        log = open(os.path.join(self.folder, "daemon.log"), "w")
        self.daemon = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disallow-exit", "--log-target=stderr", "--log-level=warning",
             "-L", f"module-null-sink sink_name={SINK} rate={RATE} channels=2",
             "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1"],
            stdout=log, stderr=subprocess.STDOUT, env=self.env, preexec_fn=_die_with_parent)
        log.close()
        deadline = time.monotonic() + 10
        while True:
            if self.daemon.poll() is not None:
                raise DaemonUnavailable("pulseaudio exited at once:\n" + self.daemon_log())
            if os.path.exists(socket) and subprocess.run(
                    ["pactl", "info"], env=self.env, stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL).returncode == 0:
                break
            if time.monotonic() > deadline:
                raise DaemonUnavailable("pulseaudio did not answer within 10 s:\n" + self.daemon_log())
            time.sleep(0.05)
        self.recorder = Recorder(self.env)
        # Wait for the first recorded chunk: the sink is then running.
        deadline = time.monotonic() + 5
        while not self.recorder.chunks:
            if time.monotonic() > deadline:
                raise RuntimeError("the monitor of the null sink records nothing")
            time.sleep(0.01)

    def daemon_log(self):
        try:
            with open(os.path.join(self.folder, "daemon.log")) as f:
                return f.read()
        except OSError:
            return ""

    def __exit__(self, *exc):
        if self.recorder:
            self.recorder.stop()
        _stop(self.daemon)
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        return False
