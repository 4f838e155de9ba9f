# SPDX-License-Identifier: GPL-3.0-or-later
"""The full trainer through real clicks: with --full, "+ Retards et divers" chosen in the menu
shows ten rows; a question answered by pressing cells until the right one; "Accords plaqués"
and "Positions larges" chosen, one more question; the records name the settings. A second
run with --full starts with them; a run without --full keeps the specified menu and neither
reads nor writes the settings file."""
import os
import time

from harness import SCREEN_HEIGHT, Session, run

IMAGE_LEFT = 29
GRID_BOTTOM = 390
BITBTN1 = (534 + 18, 417 + 18)
BITBTN5 = (607 + 12, 9 + 12)
BUTTON25 = (20 + 60, 401 + 9)
MENU_CORNER = (202, 335)  # screen point for a window at (192, 144)
MENU_ENTRIES = 16
# With --full: "Statistiques…" and "Révision des confusions", then the round's four at the
# end: "Enchaînements…", "Choix des accords…", "Clavier MIDI…" and "Séance du jour"; last the
# devoirs' two, "Créer un devoir…" and "Corriger une classe…".
FULL_MENU_ENTRIES = 24
REVISION_ENTRY = 18
PROGRESSIONS_ENTRY = 19
CHORD_SET_ENTRY = 20
KEYBOARD_ENTRY = 21
DAY_SESSION_ENTRY = 22
# Menu entries, counted from 1.
RETARDS, LARGES, PLAQUES = 6, 10, 12


def wait_for(predicate, timeout=60.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.02)
    raise TimeoutError(predicate.__doc__)


def image_top(rows):
    return GRID_BOTTOM - (35 * rows + 3)


def cell_centre(chord_type, rows):
    index = chord_type - 1
    return IMAGE_LEFT + 307 + 70 * (index % 4) + 35, image_top(rows) + 35 * (index // 4) + 17


def grid_rows(session):
    """How many rows of the grid show: the top rule of the block is black at (129, top + 1)."""
    shot = session.screenshot()
    wx, wy, _, _ = session.window_geometry()
    shown = [rows for rows in range(2, 11) if shot.pixel(wx + IMAGE_LEFT + 100, wy + image_top(rows) + 1) == (0, 0, 0)]
    return max(shown) if shown else 0


def wait_for_rows(session, rows):
    def shows_the_rows():
        """the grid shows the expected number of rows"""
        return grid_rows(session) == rows
    wait_for(shows_the_rows)


def menu_geometry(session):
    """The open settings menu's top and height: at its corner, or shifted up by the platform
    where it would leave the screen (twenty entries of --full do); None when closed."""
    for window in session.xdotool("search", "--onlyvisible", "--name", "", check=False).split():
        try:
            x, y, _, height = session.window_geometry(window)
        except RuntimeError:
            continue
        if x == MENU_CORNER[0] and y <= MENU_CORNER[1] and height > 100:
            return y, height
    return None


def open_menu(session):
    """Opens the settings menu and returns its top and height."""
    session.click(*BUTTON25)
    found = []

    def menu_is_open():
        """the settings menu opens at its corner, or above it"""
        found.append(menu_geometry(session))
        return found[-1] is not None

    wait_for(menu_is_open)
    return found[-1]


def choose_entry(session, entry, entries=FULL_MENU_ENTRIES, stays_open=False):
    """Clicks a menu entry and, unless it is a disabled one (stays_open), waits until the menu
    has closed: a menu still mapped would be taken for the next one opened, and a click meant
    for the window would only close it."""
    top, height = open_menu(session)
    y = top + int(height / entries * (entry - 0.5))
    session.click_screen(MENU_CORNER[0] + 40, y)
    if not stays_open:
        wait_for(lambda: menu_is_closed(session))


def menu_is_closed(session):
    """the settings menu closes"""
    return menu_geometry(session) is None


def press_escape_in_menu(session):
    session.xdotool("key", "Escape")
    wait_for(lambda: menu_is_closed(session))


def inverted_cell(session, rows):
    shot = session.screenshot()
    wx, wy, _, _ = session.window_geometry()
    for chord_type in range(1, 4 * rows + 1):
        x, y = cell_centre(chord_type, rows)
        # Near the cell's corner the picture is white; inverted it is black.
        if shot.pixel(wx + x - 30, wy + y - 12) == (0, 0, 0):
            return chord_type
    return None


def ask_and_press_until_right(session, rows):
    """Asks a question and presses every cell in order (presses wait while the chord plays
    and are judged in their order; those after the right one do nothing); returns the cell
    that turned inverse."""
    session.click(*BITBTN1)
    for chord_type in range(1, 4 * rows + 1):
        session.click(*cell_centre(chord_type, rows))
    cells = []

    def resolved():
        """a cell turns inverse"""
        cells.append(inverted_cell(session, rows))
        return cells[-1] is not None
    wait_for(resolved)
    return cells[-1]


def settings_path(session):
    return os.path.join(session.home, ".config", "Vellarinde", "Accords.conf")


def records(session):
    return [line.decode("cp1252") for line in session.results_lines()[1:]]


def full_mode_keeps_its_settings(program):
    with Session(program, fast_clock=True) as session:
        session.env.pop("XDG_CONFIG_HOME", None)
        session.open_trainer(["--full"])
        wait_for_rows(session, 2)
        choose_entry(session, RETARDS)
        wait_for_rows(session, 10)
        first = ask_and_press_until_right(session, 10)
        choose_entry(session, PLAQUES)
        choose_entry(session, LARGES)
        second = ask_and_press_until_right(session, 10)
        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0

        lines = records(session)
        assert len(lines) == 2, lines
        assert (", + retards et divers, Positions réduites, Accords arpégés, Questions: 1, Justes: 1, "
                f"Fausses: {first - 1}, Abandons: 0") in lines[0], lines[0]
        assert (", + retards et divers, Positions larges, Accords plaqués, Questions: 1, Justes: 1, "
                f"Fausses: {second - 1}, Abandons: 0") in lines[1], lines[1]
        with open(settings_path(session), encoding="utf-8") as f:
            kept = f.read()
        # Only what changed is written: the instrument stayed the piano.
        for line in ("category=6", "positionMode=3", "arpeggiated=false"):
            assert line in kept.splitlines(), kept
        assert "program=" not in kept, kept

        # A second run with --full starts where the first one ended.
        session.open_trainer(["--full"])
        wait_for_rows(session, 10)
        session.click(*BITBTN1)
        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0
        lines = records(session)
        assert len(lines) == 3, lines
        assert ", + retards et divers, Positions larges, Accords plaqués, Questions: 1, Justes: 0" in lines[2], lines[2]

        # Without --full: the specified defaults, the disabled entries stay disabled, and the
        # settings file is neither read nor written.
        kept_stat = os.stat(settings_path(session))
        session.open_trainer()
        wait_for_rows(session, 2)
        for disabled in (RETARDS, LARGES):
            choose_entry(session, disabled, MENU_ENTRIES, stays_open=True)  # and nothing changes
            time.sleep(0.2)
            assert not menu_is_closed(session)
            press_escape_in_menu(session)
            assert grid_rows(session) == 2
        session.click(*BITBTN1)
        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0
        lines = records(session)
        assert len(lines) == 4, lines
        assert ", Accords parfaits, Positions réduites, Accords arpégés, Questions: 1," in lines[3], lines[3]
        after = os.stat(settings_path(session))
        assert (after.st_mtime_ns, after.st_size, after.st_ino) == (kept_stat.st_mtime_ns, kept_stat.st_size,
                                                                    kept_stat.st_ino)

    # A first run without --full in a fresh home makes no settings folder at all.
    with Session(program, fast_clock=True) as session:
        session.env.pop("XDG_CONFIG_HOME", None)
        session.open_trainer()
        choose_entry(session, PLAQUES, MENU_ENTRIES, stays_open=True)
        time.sleep(0.2)
        press_escape_in_menu(session)
        session.click(*BITBTN5)
        assert session.wait_exit(timeout=60) == 0
        assert not os.path.exists(os.path.join(session.home, ".config", "Vellarinde"))


if __name__ == "__main__":
    run(full_mode_keeps_its_settings)
