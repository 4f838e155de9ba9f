# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the real trainer under a private Xvfb and drives it with xdotool.

A scenario: start the program with HOME in a temporary folder, dismiss the start-up box
when there is one, click at window coordinates, read screenshots and the results file.

A session without sound may run the program on a fast clock (fast_clock=True): the
library named by ACCORDS_FAST_SLEEP_LIBRARY (ctest sets it: tests/support/FastSleep.cpp)
is preloaded into the program alone, and its main thread's sleeps (the notes' and jingles'
lengths) return at once. Without that variable the session runs at the chords' pace.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
WINDOW_NAME = "Reconnaissance auditive d'accords"
NO_DEVICE_BOX_NAME = "Accords"
POLL_SECONDS = 0.01
# The users' locale: every scenario runs under it (scripts/install-deps generates it).
USERS_LOCALE = "fr_FR.UTF-8"


def require_users_locale():
    """A scenario without the French locale would hide the faults it is there to find."""
    known = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
    if "fr_FR.utf8" not in known:
        raise RuntimeError(f"the locale {USERS_LOCALE} is missing: run scripts/install-deps")


def fast_clock_preload():
    """The environment that gives the program its fast clock, or {} where none is built."""
    library = os.environ.get("ACCORDS_FAST_SLEEP_LIBRARY")
    if not library:
        print("no ACCORDS_FAST_SLEEP_LIBRARY: the program runs at the chords' pace")
        return {}
    if not os.path.exists(library):
        raise RuntimeError(f"ACCORDS_FAST_SLEEP_LIBRARY names no file: {library}")
    return {"LD_PRELOAD": library}


class Session:
    def __init__(self, program, sound=False, extra_env=None, fast_clock=False):
        require_users_locale()
        if fast_clock and sound:
            raise ValueError("a fast clock cuts the notes short: only for a session without sound")
        self.program = program
        self.home = tempfile.mkdtemp(prefix="accords-e2e-")
        self.runtime = os.path.join(self.home, "xdg-runtime")
        os.mkdir(self.runtime, 0o700)
        self.xvfb = None
        self.app = None
        self._start_xvfb()
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            # The history of answers lands in the temporary home too.
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_RUNTIME_DIR": self.runtime,
            "QT_QPA_PLATFORM": "xcb",
            "LANG": USERS_LOCALE,
            "LC_ALL": USERS_LOCALE,
        })
        self.env.pop("QT_SCALE_FACTOR", None)
        if not sound:
            # No audio server and no ALSA card: the trainer starts without sound.
            self.env["PULSE_SERVER"] = "unix:/nonexistent"
            self.env["ALSA_CONFIG_PATH"] = os.path.join(self.home, "no-alsa.conf")
            open(self.env["ALSA_CONFIG_PATH"], "w").close()
        if extra_env:
            self.env.update(extra_env)
        # For the program alone: xdotool's own delays stay real.
        self.program_env = fast_clock_preload() if fast_clock else {}

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        self._display_pipe = read_end  # kept open until Xvfb exits
        self.display = ":" + number.decode().strip()

    # ---- the program ----
    def start(self, args=()):
        self.app = subprocess.Popen([self.program, *args], env={**self.env, **self.program_env},
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        return self

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                capture_output=True, text=True)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {args} failed: {result.stderr}")
        return result.stdout

    def find_window(self, name, timeout=20.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            out = self.xdotool("search", "--onlyvisible", "--name", "^" + name + "$", check=False).split()
            if out:
                return out[-1]
            if self.app is not None and self.app.poll() is not None:
                raise RuntimeError(f"program ended with {self.app.returncode}: {self.app.stderr.read().decode()}")
            time.sleep(POLL_SECONDS)
        raise TimeoutError(f"no visible window named {name!r}")

    def dismiss_no_device_box(self):
        box = self.find_window(NO_DEVICE_BOX_NAME)
        self.xdotool("windowfocus", "--sync", box)
        self.xdotool("key", "Return")
        return box

    def open_trainer(self, args=()):
        """Starts the program without sound, dismisses its start-up box and finds the window."""
        self.start(args)
        self.dismiss_no_device_box()
        return self.main_window()

    def main_window(self, timeout=20.0):
        self.window = self.find_window(WINDOW_NAME, timeout)
        return self.window

    def window_geometry(self, window=None):
        out = self.xdotool("getwindowgeometry", "--shell", window or self.window)
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, x, y, button=1):
        """A click at window coordinates (the window has no frame): one xdotool run, which
        reads the window's place itself."""
        self.xdotool("mousemove", "--window", self.window, x, y, "click", "--delay", "0", button)

    def click_screen(self, x, y, button=1):
        self.xdotool("mousemove", x, y, "click", "--delay", "0", button)

    def wait_exit(self, timeout=20.0):
        return self.app.wait(timeout=timeout)

    def screenshot(self):
        """The whole screen as rows of (r, g, b) tuples, through a PPM from ImageMagick."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.env,
                              capture_output=True, check=True).stdout
        return Picture(data)

    def results_file(self):
        return os.path.join(self.home, "Vellarinde", "R\u00e9sultats.txt")

    def results_lines(self):
        with open(self.results_file(), "rb") as f:
            data = f.read()
        assert data.endswith(b"\r\n"), data[-20:]
        return data[:-2].split(b"\r\n")

    def close(self):
        if self.app is not None and self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        if self.xvfb is not None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
            os.close(self._display_pipe)
        shutil.rmtree(self.home, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Picture:
    def __init__(self, ppm):
        parts = ppm.split(maxsplit=4)
        assert parts[0] == b"P6", parts[0]
        self.width, self.height, maxval = int(parts[1]), int(parts[2]), int(parts[3])
        assert maxval == 255
        self.pixels = parts[4]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])


def run(scenario):
    """Runs a scenario function with the program path from the command line.

    A scenario may come in parts, {name: function}: the command line's second argument names
    the one to run (ctest runs the parts that judge recorded sound alone, the others beside
    other entries), and without it every part runs in turn."""
    program = os.path.abspath(sys.argv[1])
    parts = scenario if isinstance(scenario, dict) else {scenario.__name__: scenario}
    if len(sys.argv) > 2:
        if sys.argv[2] not in parts:
            sys.exit(f"no part {sys.argv[2]!r}: {', '.join(parts)}")
        parts = {sys.argv[2]: parts[sys.argv[2]]}
    for part in parts.values():
        started = time.monotonic()
        try:
            part(program)
        except Exception:
            import traceback
            traceback.print_exc()
            print("0 passed, 1 failed")
            sys.exit(1)
        print(f"{part.__name__}: ok in {time.monotonic() - started:.2f} s")
