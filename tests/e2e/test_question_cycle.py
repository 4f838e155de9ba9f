# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole question cycle through real clicks: ask, press cells until the right one,
ask again and give up, replay, close; the results file then tells what was clicked."""
import time

from harness import Session, run

IMAGE_LEFT, IMAGE_TOP_8 = 29, 317  # the grid block with 8 chord types
BITBTN1 = (534 + 18, 417 + 18)
BITBTN3 = (482 + 18, 418 + 18)
BITBTN4 = (437 + 18, 418 + 18)
BITBTN5 = (607 + 12, 9 + 12)


def cell_centre(chord_type):
    index = chord_type - 1
    return IMAGE_LEFT + 307 + 70 * (index % 4) + 35, IMAGE_TOP_8 + 35 * (index // 4) + 17


def inverted_cell(session):
    """The cell (1..8) shown in inverse video, or None."""
    shot = session.screenshot()
    wx, wy, _, _ = session.window_geometry()
    for chord_type in range(1, 9):
        x, y = cell_centre(chord_type)
        # Near the cell's corner the picture is white; inverted it is black.
        if shot.pixel(wx + x - 30, wy + y - 12) == (0, 0, 0):
            return chord_type
    return None


def wait_for_inverted_cell(session, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        cell = inverted_cell(session)
        if cell is not None:
            return cell
        time.sleep(0.05)
    raise TimeoutError("no cell turned inverse")


def ask_and_press_every_cell(session):
    """Asks a question and presses the cells in order until the right one; returns it.

    Presses made while the chord plays wait and are judged in their order once the
    question is pending: every cell is pressed at once, left to right, top to bottom."""
    session.click(*BITBTN1)
    for chord_type in range(1, 9):
        session.click(*cell_centre(chord_type))
    return wait_for_inverted_cell(session)


def answer_abandon_replay_and_close(program):
    with Session(program) as session:
        session.open_trainer()
        right = ask_and_press_every_cell(session)

        session.click(*BITBTN1)
        session.click(*BITBTN3)
        session.click(*BITBTN4)
        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0

        lines = session.results_lines()
        assert len(lines) == 2, lines
        assert lines[0] == "R\u00e9sultat des tests".encode("cp1252")
        record = lines[1].decode("cp1252")
        wrong = right - 1
        expected = (f"Questions: 2, Justes: 1, Fausses: {wrong}, Abandons: 1")
        assert expected in record, (expected, record)
        # The mark 20 x 1 / (presses + abandons), as the French desktop writes it.
        marks = {0: "10", 1: "6,666", 2: "5", 3: "4", 4: "3,333", 5: "2,857", 6: "2,5", 7: "2,222"}
        assert record.endswith(", Note: " + marks[wrong]), (record, marks[wrong])


if __name__ == "__main__":
    run(answer_abandon_replay_and_close)
