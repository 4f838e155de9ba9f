# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's screenshot of the answer grid's focus frame: the full trainer after one
question answered from the keyboard, the focus moved on to another cell.

    /usr/bin/python3 tools/readme_focus_screenshot.py build/release/src/app/accords docs/focus-frame.png
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402
from test_full_mode import inverted_cell, wait_for, wait_for_rows  # noqa: E402

# From the grid's first cell: along the top row, answering each cell, then down to cell 6.
KEYS = ["Return", "Right", "Return", "Right", "Return", "Right", "Return", "Down", "Return",
        "Left", "Return", "Left", "Return", "Left", "Return"]


def main(program, output):
    with Session(program) as session:
        session.env.pop("XDG_CONFIG_HOME", None)
        window = session.open_trainer(["--full"])
        wait_for_rows(session, 2)
        session.xdotool("windowfocus", "--sync", window)
        session.xdotool("key", "space", "Tab")
        session.xdotool("key", "--delay", "20", *KEYS)
        answered = []

        def shows_the_answer():
            """the answer turns inverse"""
            answered.append(inverted_cell(session, 2))
            return answered[-1] is not None
        wait_for(shows_the_answer)
        # The path ends on cell 5; the frame moves on to 6, or to 2 when 6 is the answer.
        session.xdotool("key", *(["Right"] if answered[-1] != 6 else ["Up", "Right"]))
        time.sleep(0.3)  # one repaint of the frame
        x, y, width, height = session.window_geometry()
        subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", output],
                       env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
