# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's statistics screenshots: `accords --stats` on a made-up year of answers
(written by the history benchmark's fixture), its "Confusions" tab shown, or with a fourth
argument "progres" its "Progrès" tab.

    /usr/bin/python3 tools/statistics_screenshot.py build/release-bench/src/app/accords \\
        build/release-bench/bench/accords_bench_history docs/statistics.png
    /usr/bin/python3 tools/statistics_screenshot.py build/release-bench/src/app/accords \\
        build/release-bench/bench/accords_bench_history docs/statistics-progress.png progres
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402

TABS = {"confusions": (143, 52), "progres": (222, 52)}  # window coordinates of the tabs' captions
ANSWERS = 3000


def main(program, fixture_tool, output, tab="confusions"):
    with Session(program) as session:
        folder = os.path.join(session.env["XDG_DATA_HOME"], "accords")
        os.makedirs(folder)
        subprocess.run([fixture_tool, "--fixture", os.path.join(folder, "history.sqlite"), str(ANSWERS)], check=True)
        session.start(["--stats"])
        session.window = session.find_window(f"Statistiques des r\u00e9ponses \u2014 {ANSWERS} r\u00e9ponses")
        session.click(*TABS[tab])
        time.sleep(0.5)  # the tab's first paint
        subprocess.run(["import", "-window", session.window, output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), *sys.argv[3:5])
