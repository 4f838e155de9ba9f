# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings menu through real clicks: two questions, "Barème à zéro" chosen with the
mouse, then the close button writes no second record."""
import time

from harness import Session, run

BITBTN1 = (534 + 18, 417 + 18)
BITBTN3 = (482 + 18, 418 + 18)
BITBTN5 = (607 + 12, 9 + 12)
BUTTON25 = (20 + 60, 401 + 9)
MENU_CORNER = (202, 335)  # screen point for a window at (192, 144)
MENU_ENTRIES = 16
RESET_ENTRY = 15  # "Barème à zéro", counted from 1


def wait_for(predicate, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.02)
    raise TimeoutError(predicate.__doc__)


def score_panel(session):
    """The pixels of the six score labels (window 39..420 x 425..470)."""
    shot = session.screenshot()
    wx, wy, _, _ = session.window_geometry()
    return [shot.pixel(wx + x, wy + y) for y in range(425, 471) for x in range(39, 421)]


def menu_window(session):
    """The popup menu's window id once it is visible at its corner."""
    for window in session.xdotool("search", "--onlyvisible", "--name", "", check=False).split():
        try:
            x, y, width, height = session.window_geometry(window)
        except RuntimeError:
            continue
        if (x, y) == MENU_CORNER and height > 100:
            return window, height
    return None


def reset_score_with_the_mouse(program):
    with Session(program) as session:
        session.open_trainer()
        fresh_panel = score_panel(session)
        for _ in range(2):
            session.click(*BITBTN1)
            session.click(*BITBTN3)

        session.click(*BUTTON25)
        found = []

        def menu_is_open():
            """the settings menu opens at its corner"""
            menu = menu_window(session)
            if menu:
                found.append(menu)
            return bool(menu)

        wait_for(menu_is_open)
        _, height = found[-1]
        entry_height = height / MENU_ENTRIES  # all entries are plain text rows
        y = MENU_CORNER[1] + int(entry_height * (RESET_ENTRY - 0.5))
        session.click_screen(MENU_CORNER[0] + 40, y)

        def record_written():
            """the reset writes the series' record"""
            try:
                return len(session.results_lines()) == 2
            except (FileNotFoundError, AssertionError):
                return False

        wait_for(record_written)
        record = session.results_lines()[1].decode("cp1252")
        assert "Questions: 2, Justes: 0, Fausses: 0, Abandons: 2" in record, record

        def panel_back_at_zero():
            """the score panel reads as at start again"""
            return score_panel(session) == fresh_panel

        wait_for(panel_back_at_zero)

        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0
        assert len(session.results_lines()) == 2


if __name__ == "__main__":
    run(reset_score_with_the_mouse)
