# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window under a real X server: place, size, colours, the close button; without
sound, the line on standard error that says why; --list-midi-ports where there is no port."""
import os
import subprocess

from harness import Session, run

BACKGROUND = (153, 180, 209)
BLUE = (0, 0, 255)


# Whatever the environment asks of Qt's scaling, the window keeps its pixels.
SCALING_ENVIRONMENTS = [
    {"QT_SCREEN_SCALE_FACTORS": "2"},
    {"QT_SCALE_FACTOR": "2", "QT_SCALE_FACTOR_ROUNDING_POLICY": "PassThrough"},
    {"QT_ENABLE_HIGHDPI_SCALING": "1", "QT_FONT_DPI": "192", "QT_USE_PHYSICAL_DPI": "1"},
]


def window_appears_centred_and_closes_without_record(program):
    for environment in SCALING_ENVIRONMENTS:
        with Session(program, extra_env=environment) as session:
            session.open_trainer()
            assert session.window_geometry() == (192, 144, 640, 480), (environment, session.window_geometry())
            session.click(607 + 12, 9 + 12)
            assert session.wait_exit() == 0

    with Session(program) as session:
        session.open_trainer()
        assert session.window_geometry() == (192, 144, 640, 480), session.window_geometry()

        shot = session.screenshot()
        assert shot.pixel(192 + 300, 144 + 200 - 150) == BACKGROUND, shot.pixel(492, 194)
        assert shot.pixel(192 + 195, 144 + 15) == BLUE, shot.pixel(387, 159)  # Label11's margin

        session.click(607 + 12, 9 + 12)  # the close button
        assert session.wait_exit() == 0
        assert not os.path.exists(session.results_file())
        # A run without options says on standard error why nothing sounds (no audio output
        # opens: PulseAudio's server is missing here), once, after its box.
        said = session.app.stderr.read().decode()
        assert said.count("accords : aucune sortie audio ne s'ouvre (") == 1, said

        # No ALSA sequencer (an empty ALSA configuration), no JACK server of that name.
        empty = os.path.join(session.home, "alsa.conf")
        open(empty, "w").close()
        listed = subprocess.run([program, "--list-midi-ports"], capture_output=True, text=True,
                                env=dict(session.env, ALSA_CONFIG_PATH=empty, JACK_NO_START_SERVER="1",
                                         JACK_DEFAULT_SERVER=f"accords-none-{os.getpid()}"))
        assert (listed.returncode, listed.stdout) == (0, "Aucun port MIDI\n"), listed


if __name__ == "__main__":
    run(window_appears_centred_and_closes_without_record)
