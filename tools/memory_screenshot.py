# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's picture of the statistics' "Mémoire" tab: `accords --stats` on two
months of made-up answers written through the program's own store (accords_fill_history,
built with the tests).

    /usr/bin/python3 tools/memory_screenshot.py build/test/src/app/accords \\
        build/test/tests/e2e/accords_fill_history docs/memory.png
"""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

MEMORY_TAB = (402, 52)  # window coordinates of the tab's caption


def made_up_answers(seed=14):
    """The first 24 types learnt over two months, the later ones less often and less well."""
    rng = random.Random(seed)
    lines = []
    for days_ago in range(60, -1, -1):
        for chord_type in range(1, 25):
            started = 60 - chord_type * 2
            if days_ago > started or rng.random() > 0.25 + 0.5 * (chord_type <= 8):
                continue
            missed = rng.random() < 0.1 + chord_type / 60
            lines.append(f"{days_ago} {chord_type} {'missed' if missed else 'right'}")
    return "\n".join(lines) + "\n"


def main(program, fill_tool, output):
    with Session(program) as session:
        folder = os.path.join(session.env["XDG_DATA_HOME"], "accords")
        os.makedirs(folder)
        subprocess.run([fill_tool, os.path.join(folder, "history.sqlite"), str(int(time.time() * 1000))],
                       input=made_up_answers(), text=True, check=True, env=session.env)
        session.start(["--stats"])
        session.window = session.find_window("Statistiques des r\u00e9ponses \u2014 .*")
        session.click(*MEMORY_TAB)
        time.sleep(0.5)  # the tab's first paint
        subprocess.run(["import", "-window", session.window, output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3])
