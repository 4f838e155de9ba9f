# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's picture of a corrected dictation: `accords --progressions --dictee` with a
fixed progression seed, given up once to learn its corrigé from the history, then written again
through the keys with one wrong bass note, and corrected: the wrong note in red, the right one
beside it in green.

    /usr/bin/python3 tools/dictation_screenshot.py build/test/src/app/accords docs/dictee.png
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402
import test_dictation as dictation  # noqa: E402


def main(program, output):
    with Session(program, extra_env={"ACCORDS_PROGRESSION_SEED": dictation.SEED}) as session:
        folder = os.path.join(session.home, ".config", "Vellarinde")
        os.makedirs(folder)
        with open(os.path.join(folder, "Accords.conf"), "w") as f:
            f.write("[progressions]\nlevel=2\ntempo=160\narpeggiated=false\n")
        dictation.start(session)
        session.xdotool("key", "space", "Escape")
        dictations, measures = dictation.wait_for_dictations(session, 1)
        _, tonic, mode, *_ = dictations[0]
        corrige = [(m[2], [int(m[3][i:i + 2]) for i in range(0, 8, 2)]) for m in measures if m[0] == 1]
        bass = corrige[2][1][0]
        wrong = {("bass", 3): bass + 2 if bass + 2 <= 62 else bass - 2}
        dictation.start(session)
        session.xdotool("key", "space")
        dictation.write_dictation(session, tonic, mode, corrige, wrong)
        dictation.wait_for_dictations(session, 2)
        time.sleep(0.5)  # the last paint
        subprocess.run(["import", "-window", session.window, output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
