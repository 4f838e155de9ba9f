# SPDX-License-Identifier: GPL-3.0-or-later
"""Takes the README's screenshot of "Choix des accords…": `accords --full` with the set
"3,6,10,14" kept, its dialog opened from the settings menu.

    /usr/bin/python3 tools/chord_set_screenshot.py build/release/src/app/accords docs/chord-set.png
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from harness import Session  # noqa: E402
from test_full_mode import CHORD_SET_ENTRY, choose_entry, settings_path  # noqa: E402


def main(program, output):
    with Session(program) as session:
        session.env.pop("XDG_CONFIG_HOME", None)
        os.makedirs(os.path.dirname(settings_path(session)))
        with open(settings_path(session), "w", encoding="utf-8") as f:
            f.write("[General]\ncategory=3\nchordSet=3,6,10,14\n")
        session.open_trainer(["--full"])
        choose_entry(session, CHORD_SET_ENTRY)
        dialog = session.find_window("Choix des accords")
        time.sleep(0.5)  # the dialog's first paint
        subprocess.run(["import", "-window", dialog, output], env=session.env, check=True)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), sys.argv[2])
