# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's picture of the statistics' "Prévisions": `accords --stats` on half a
year of made-up answers written through the program's own store (accords_fill_history, built
with the tests), drawn from a learner who forgets a little faster than the model says.

    /usr/bin/python3 tools/forecast_screenshot.py build/test/src/app/accords \\
        build/test/tests/e2e/accords_fill_history docs/forecast.png
"""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

MEMORY_TAB = (402, 52)   # window coordinates of the tab's caption
VIEW_CHOICE = (130, 92)  # the tab's "Afficher :" list


def made_up_answers(seed=48):
    """The 40 types, each asked on days drawn around a growing interval, right with a recall that
    falls as a power of the days since its last answer (a learner of its own, not the model)."""
    rng = random.Random(seed)
    lines = []
    for chord_type in range(1, 41):
        day, stability = 270, 2.0
        while day > 0:
            gap = max(1, round(stability * rng.uniform(0.3, 3.0)))
            day -= gap
            if day < 0:
                break
            recall = (1 + 19 / 81 * gap / stability) ** -0.5
            right = rng.random() < recall
            lines.append(f"{day} {chord_type} {'right' if right else 'missed'}")
            stability = stability * 2.5 if right else max(1.0, stability * 0.6)
    return "\n".join(sorted(lines, key=lambda line: -int(line.split()[0]))) + "\n"


def main(program, fill_tool, output):
    with Session(program) as session:
        folder = os.path.join(session.env["XDG_DATA_HOME"], "accords")
        os.makedirs(folder)
        subprocess.run([fill_tool, os.path.join(folder, "history.sqlite"), str(int(time.time() * 1000))],
                       input=made_up_answers(), text=True, check=True, env=session.env)
        session.start(["--stats"])
        session.window = session.find_window("Statistiques des r\u00e9ponses \u2014 .*")
        session.click(*MEMORY_TAB)
        time.sleep(0.5)
        session.click(*VIEW_CHOICE)
        time.sleep(0.3)
        session.xdotool("key", "Down", "Return")
        time.sleep(2.0)  # read off the window's thread, then painted
        subprocess.run(["import", "-window", session.window, output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3])
