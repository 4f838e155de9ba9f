# SPDX-License-Identifier: GPL-3.0-or-later
"""A private JACK server on its dummy back end with FluidSynth listening on JACK MIDI and
recording what it plays to a WAV file (its real-time file driver), for the external-port
tests. Everything started is ended on leaving, and JACK's shared memory is removed.

The server is the JACK installed, JACK 2 (jackd2, Debian's default) or JACK 1 (jackd1): the
project never installs one over the other. PipeWire's JACK has no server of its own to
start privately: there the tests are skipped.

    with JackRig(program, folder) as rig:     # raises Skip when JACK cannot start
        ... play to rig.port (as --list-midi-ports shows it) with rig.env ...
        frames, rate = rig.stop_synth()
"""

import os
import shutil
import signal
import subprocess
import time

import pitches

SOUNDFONT = "/usr/share/sounds/sf2/default-GM.sf2"
SKIP = 77


class Skip(Exception):
    """JACK cannot start here."""


class Failure(Exception):
    pass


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


def wait_for(condition, seconds, step=0.02):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


# JACK 1's registry of servers (System V shared memory). Runs that were killed never take
# their names out of it, and after a few of them no new server may start.
JACK_REGISTRY_KEY = "0x00282929"


def forget_dead_servers():
    """Removes JACK 1's registry when no JACK server runs at all and nothing is attached to
    it; the next server makes a new one. True when it was removed."""
    if subprocess.run(["pgrep", "-x", "jackd"], capture_output=True).returncode == 0:
        return False
    listing = subprocess.run(["ipcs", "-m"], capture_output=True, text=True).stdout.split("\n")
    for line in listing:
        fields = line.split()
        if len(fields) >= 6 and fields[0] == JACK_REGISTRY_KEY and fields[5] == "0":
            return subprocess.run(["ipcrm", "-M", JACK_REGISTRY_KEY], capture_output=True).returncode == 0
    return False


class JackRig:
    def __init__(self, program, folder):
        """program: the trainer, whose --list-midi-ports finds the synth's port."""
        self.program = program
        self.folder = folder
        self.server = f"accords-test-{os.getpid()}"
        self.synth_id = f"accords-synth-{os.getpid()}"
        self.env = dict(os.environ, JACK_DEFAULT_SERVER=self.server, JACK_NO_START_SERVER="1")
        # JACK 1 keeps its sockets in /dev/shm/jack-UID/SERVER and its state in System V
        # shared memory: whatever is new after the run and attached to nothing is this server's.
        # JACK 2 keeps its sockets and semaphores as /dev/shm/jack_SERVER_UID_N and
        # /dev/shm/jack_sem.UID_SERVER_*.
        self.server_folder = f"/dev/shm/jack-{os.getuid()}/{self.server}"
        self.jack2_socket = f"/dev/shm/jack_{self.server}_{os.getuid()}_0"
        self.wav = os.path.join(folder, "played.wav")
        self.port = None
        self._processes = []
        self._synth = None

    def _start(self, command, log_name, **options):
        log = open(os.path.join(self.folder, log_name), "w+")
        process = subprocess.Popen(command, start_new_session=True, env=self.env, stdout=log, stderr=log, **options)
        process.log = log
        self._processes.append(process)
        return process

    @staticmethod
    def log_of(process):
        process.log.seek(0)
        return process.log.read()

    def __enter__(self):
        self._segments_before, self._semaphores_before = sysv_ids("shm"), sysv_ids("sem")
        try:
            self._start_server()
            self._start_synth()
        except BaseException:
            self._clean_up()
            raise
        return self

    def __exit__(self, *exc):
        self._clean_up()

    def _listening(self):
        return os.path.exists(f"{self.server_folder}/jack_0") or os.path.exists(self.jack2_socket)

    def _start_server(self):
        jackd = shutil.which("jackd")
        if jackd is None:
            if shutil.which("pw-jack"):
                raise Skip("PipeWire's JACK: no private JACK server can start (jackd2 or jackd1 has one)")
            raise Skip("no jackd (package jackd2 or jackd1), the JACK server cannot start")
        # -r: no real-time scheduling (not allowed everywhere); the dummy back end runs at
        # 44.1 kHz in periods of 512 frames (12 ms).
        server = self._start([jackd, "-n", self.server, "-r", "-d", "dummy", "-r", "44100", "-p", "512"],
                             "jackd.log", stdin=subprocess.DEVNULL)
        wait_for(lambda: self._listening() or server.poll() is not None, 5)
        if server.poll() is not None and "too many servers already active" in self.log_of(server) \
                and forget_dead_servers():
            server = self._start([jackd, "-n", self.server, "-r", "-d", "dummy", "-r", "44100", "-p", "512"],
                                 "jackd-again.log", stdin=subprocess.DEVNULL)
            wait_for(lambda: self._listening() or server.poll() is not None, 5)
        if server.poll() is not None or not self._listening():
            raise Skip(f"the JACK server does not start:\n{self.log_of(server)}")

    def _start_synth(self):
        fluidsynth = shutil.which("fluidsynth")
        if fluidsynth is None:
            raise Failure("the fluidsynth command (package fluidsynth) is missing")
        # The shell reads stdin: "quit" ends the synth cleanly, with a complete WAV header.
        # A short period keeps the file driver on time (one period per timer tick).
        self._synth = self._start(
            [fluidsynth, "-q", "-a", "file", "-m", "jack", "-r", "44100", "-o", f"audio.file.name={self.wav}",
             "-o", "audio.period-size=64", "-o", f"midi.jack.id={self.synth_id}", SOUNDFONT],
            "fluidsynth.log", stdin=subprocess.PIPE, text=True)

        listed = []

        def synth_port_listed():
            result = subprocess.run([self.program, "--list-midi-ports"], env=self.env, capture_output=True, text=True,
                                    timeout=10)
            listed[:] = [line for line in result.stdout.splitlines() if line.startswith(f"jack:{self.synth_id}:")]
            return bool(listed) or self._synth.poll() is not None

        if not wait_for(synth_port_listed, 8, step=0.1) or not listed:
            raise Failure(f"the program does not list the synth's JACK MIDI port jack:{self.synth_id}:...\n"
                          f"{self.log_of(self._synth)}")
        self.port = listed[0]

    def stop_synth(self):
        """Ends the synth and returns its recording: frames and sample rate."""
        self._synth.communicate("quit\n", timeout=5)
        if self._synth.returncode != 0:
            raise Failure(f"fluidsynth ended with {self._synth.returncode}:\n{self.log_of(self._synth)}")
        return pitches.read_wav(self.wav)

    def _clean_up(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
                try:
                    process.wait(timeout=3)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
            process.log.close()
        self._processes = []
        shutil.rmtree(self.server_folder, ignore_errors=True)
        for name in os.listdir("/dev/shm"):
            if name.startswith(f"jack_{self.server}_{os.getuid()}_") \
                    or name.startswith(f"jack_sem.{os.getuid()}_{self.server}_"):
                try:
                    os.remove(os.path.join("/dev/shm", name))
                except OSError:
                    pass
        try:
            os.rmdir(os.path.dirname(self.server_folder))
        except OSError:
            pass  # another server's folder is still there
        for segment in (sysv_ids("shm") - self._segments_before) & unattached_segments():
            subprocess.run(["ipcrm", "-m", str(segment)], check=False)
        for semaphore in sysv_ids("sem") - self._semaphores_before:
            subprocess.run(["ipcrm", "-s", str(semaphore)], check=False)


def run(check):
    """Runs check(folder) -> list of problems in a temporary folder; the exit code."""
    import tempfile
    try:
        with tempfile.TemporaryDirectory(prefix="accords-jack-") as folder:
            problems = check(folder)
    except Skip as skip:
        print(f"SKIP: {skip}")
        return SKIP
    except Failure as failure:
        print(failure)
        return 1
    return pitches.report(problems)
