# SPDX-License-Identifier: GPL-3.0-or-later
"""A personal chord set through the real program: with --full and the set "2,7" kept in
Accords.conf, "Choix des accords…" (the menu's 19th entry) opens its dialog; then 20
questions, each answered by pressing every cell of the two rows in order: the greyed cells
answer nothing, only 2 and 7 are asked, never the same twice in a row, and the record line
and the history say so."""
import os
import sqlite3

from harness import Session, run
from test_full_mode import BITBTN1, BITBTN5, CHORD_SET_ENTRY, cell_centre, choose_entry, inverted_cell, records, \
    settings_path, wait_for, wait_for_rows

QUESTIONS = 20
ROWS = 2


def ask_and_press_every_cell(session):
    """Asks a question; once the last answer's highlight is gone, presses the cells in order
    (those after the right one do nothing) and waits for the answer's highlight."""
    session.click(*BITBTN1)

    def highlight_gone():
        """the previous answer's cell is no longer inverse"""
        return inverted_cell(session, ROWS) is None
    wait_for(highlight_gone)
    for chord_type in range(1, 4 * ROWS + 1):
        session.click(*cell_centre(chord_type, ROWS))
    shown = []

    def resolved():
        """a cell turns inverse"""
        shown.append(inverted_cell(session, ROWS))
        return shown[-1] is not None
    wait_for(resolved)
    return shown[-1]


def personal_set_asks_only_its_types(program):
    with Session(program, fast_clock=True) as session:
        session.env.pop("XDG_CONFIG_HOME", None)
        os.makedirs(os.path.dirname(settings_path(session)))
        with open(settings_path(session), "w", encoding="utf-8") as f:
            f.write("[General]\ncategory=3\narpeggiated=false\nchordSet=2,7\n")
        session.open_trainer(["--full"])
        wait_for_rows(session, 2)  # the rows down to the one of 7

        # The dialog opens from the menu's last entry; cancelled, it changes nothing.
        choose_entry(session, CHORD_SET_ENTRY)
        dialog = session.find_window("Choix des accords")
        session.xdotool("windowfocus", "--sync", dialog)
        session.xdotool("key", "Escape")
        wait_for(lambda: not session.xdotool("search", "--onlyvisible", "--name", "Choix des accords",
                                             check=False).split())

        asked = [ask_and_press_every_cell(session) for _ in range(QUESTIONS)]
        assert set(asked) <= {2, 7}, asked
        assert all(a != b for a, b in zip(asked, asked[1:])), asked
        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0

        lines = records(session)
        assert len(lines) == 1, lines
        # Pressed in order, only 2 before 7 can be wrong: the greyed cells never count.
        sevens = asked.count(7)
        assert (f", Choix personnel, Positions réduites, Accords plaqués, Questions: {QUESTIONS}, "
                f"Justes: {QUESTIONS}, Fausses: {sevens}, Abandons: 0") in lines[0], lines[0]

        history = sqlite3.connect(os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite"))
        kept = history.execute("SELECT DISTINCT chord_set FROM series").fetchall()
        assert kept == [("2,7",)], kept
        types = [t for (t,) in history.execute("SELECT asked_type FROM questions ORDER BY id")]
        assert types == asked, (types, asked)
        pressed = {c for (c,) in history.execute("SELECT DISTINCT cell FROM presses")}
        assert pressed <= {2, 7}, pressed


if __name__ == "__main__":
    run(personal_set_asks_only_its_types)
