# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's screenshot: the window, under the French locale, after one question
answered right at a press that gives a mark with a decimal comma.

    /usr/bin/python3 tools/readme_screenshot.py build/release/src/app/accords docs/screenshot.png
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402
from test_question_cycle import ask_and_press_every_cell  # noqa: E402


def main(program, output):
    # The cells are pressed in order: the mark is 20 / (the right cell's number).
    whole_marks = {1, 2, 4, 5}
    for _ in range(20):
        with Session(program) as session:
            session.open_trainer()
            if ask_and_press_every_cell(session) in whole_marks:
                continue
            x, y, width, height = session.window_geometry()
            subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", output],
                           env=session.env, check=True)
            return
    raise RuntimeError("no question gave a mark with decimals")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
