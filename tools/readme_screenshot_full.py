# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's screenshot of the full trainer: ten rows of the grid, after one
question answered right.

    /usr/bin/python3 tools/readme_screenshot_full.py build/release/src/app/accords docs/screenshot-full.png
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402
from test_full_mode import RETARDS, ask_and_press_until_right, choose_entry, wait_for_rows  # noqa: E402


def main(program, output):
    with Session(program) as session:
        session.env.pop("XDG_CONFIG_HOME", None)
        session.open_trainer(["--full"])
        choose_entry(session, RETARDS)
        wait_for_rows(session, 10)
        ask_and_press_until_right(session, 10)
        x, y, width, height = session.window_geometry()
        subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", output],
                       env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
