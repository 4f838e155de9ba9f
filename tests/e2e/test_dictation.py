# SPDX-License-Identifier: GPL-3.0-or-later
"""The dictation end to end, without sound, with the keyboard alone.

`accords --progressions --dictee` three times with one progression seed (the same progression
each time): the first dictation is given up at once (STOP), which puts its corrigé in the
history; the second writes that corrigé through the keys (letters, Up/Down, Ctrl+Up/Down,
Left/Right, Tab, the grid's arrows and Enter, Enter to correct) and is marked 20 / 20; the
third writes it with a wrong bass, a soprano in the wrong octave and a wrong figure, and is
marked accordingly. The history's rows say the same, measure by measure. A fourth dictation,
killed after two basses are typed, is in the history unmarked with those two basses: each note
is kept as it is written."""
import os
import sqlite3
import time

from harness import Session, run

WINDOW = "Encha\u00eenements"
SEED = "2718"
RANGES = {"bass": (40, 62), "soprano": (60, 79)}
NATURAL = [0, 2, 4, 5, 7, 9, 11]
SHARP_ORDER = [3, 0, 4, 1, 5, 2, 6]  # F C G D A E B
FLAT_ORDER = [6, 2, 5, 1, 4, 0, 3]
# Sharps (above 0) or flats of each key signature, by tonic.
MAJOR_SIGNATURES = [0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5]
MINOR_SIGNATURES = [-3, 4, -1, -6, 1, -4, 3, -2, 5, 0, -5, 2]
LETTER_KEYS = "cdefgab"
MAJOR_SCALE = [0, 2, 4, 5, 7, 9, 11]
MINOR_SCALE = [0, 2, 3, 5, 7, 8, 11]
TONIC_LETTER_MAJOR = [0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6]
TONIC_LETTER_MINOR = [0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6]


def history(session, marked=1):
    path = os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite")
    if not os.path.exists(path):
        return [], []
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        dictations = db.execute("SELECT id, tonic, mode, given_up, bass_right, bass_count, soprano_right,"
                                " soprano_count, figures_right, figure_count, mark, hearings_used"
                                " FROM dictations WHERE marked = ? ORDER BY id", (marked,)).fetchall()
        measures = db.execute("SELECT m.dictation_id, m.position, m.chord_type, m.chord_notes, m.bass_note,"
                              " m.soprano_note, m.figure, m.bass_right, m.soprano_right, m.figure_right"
                              " FROM dictation_measures AS m JOIN dictations AS d ON d.id = m.dictation_id"
                              " WHERE d.marked = ? ORDER BY m.dictation_id, m.position", (marked,)).fetchall()
        return dictations, measures
    except sqlite3.OperationalError:  # not made yet
        return [], []
    finally:
        db.close()


def wait_for_dictations(session, count):
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        dictations, measures = history(session)
        if len(dictations) >= count:
            return dictations, measures
        time.sleep(0.1)
    raise AssertionError(f"{count} dictations never reached the history")


def signature_accidental(tonic, mode, letter):
    signature = (MAJOR_SIGNATURES if mode == "major" else MINOR_SIGNATURES)[tonic]
    order = SHARP_ORDER if signature > 0 else FLAT_ORDER
    return (1 if signature > 0 else -1) if letter in order[:abs(signature)] else 0


def spelt_step(pitch, tonic, mode, upwards):
    """The staff step of `pitch` as the program spells it after Up (upwards) or Down: on its
    degree's letter when the key's scale (harmonic minor) holds it, else a natural, else a
    sharp going up or a flat going down."""
    scale = MAJOR_SCALE if mode == "major" else MINOR_SCALE
    tonic_letter = (TONIC_LETTER_MAJOR if mode == "major" else TONIC_LETTER_MINOR)[tonic]
    pc = pitch % 12
    degrees = [d for d, offset in enumerate(scale) if (tonic + offset) % 12 == pc]
    if degrees:
        letter = (tonic_letter + degrees[0]) % 7
    elif pc in NATURAL:
        letter = NATURAL.index(pc)
    else:
        letter = next(l for l in range(7) if (NATURAL[l] + (1 if upwards else -1)) % 12 == pc)
    accidental = (pc - NATURAL[letter]) % 12
    accidental = accidental - 12 if accidental > 6 else accidental
    return ((pitch - accidental) // 12 - 1) * 7 + letter


def keys_for(target, reference_step, voice, tonic, mode):
    """The keys that write MIDI note `target` as the program takes them: a letter lands
    within a fourth (on the staff) of the voice's previous note, with the signature's
    accidental; Ctrl+Up/Down then move it by octaves, Up/Down by semitones. The letter is
    one whose note lands in the voice's range. The keys, and the staff step written."""
    low, high = RANGES[voice]
    for letter in sorted(range(7), key=lambda l: abs(NATURAL[l] - target % 12)):
        octave = 0
        while octave * 7 + letter + 7 <= reference_step + 3:
            octave += 1
        pitch = (octave + 1) * 12 + NATURAL[letter] + signature_accidental(tonic, mode, letter)
        if low <= pitch <= high:
            break
    keys = [LETTER_KEYS[letter]]
    while target - pitch >= 12:
        keys.append("ctrl+Up")
        pitch += 12
        octave += 1
    while pitch - target >= 12:
        keys.append("ctrl+Down")
        pitch -= 12
        octave -= 1
    if target == pitch:
        return keys, octave * 7 + letter
    keys += ["Up"] * max(0, target - pitch) + ["Down"] * max(0, pitch - target)
    return keys, spelt_step(target, tonic, mode, target > pitch)


def write_dictation(session, tonic, mode, corrige, wrong=None):
    """Types the dictation: the basses from the second measure on, the sopranos, the figures,
    then Enter. `wrong` maps (voice, position) to the note or figure to write instead."""
    wrong = wrong or {}
    count = len(corrige)
    keys = []
    for voice, index in (("bass", 0), ("soprano", 3)):
        if voice == "soprano":
            keys += ["Left"] * (count - 2) + ["Tab"]
        # The given note is spelt as its chord spells it: for the diatonic chords of the
        # levels used here, as the scale spells it.
        previous = spelt_step(corrige[0][1][index], tonic, mode, True)
        for position in range(2, count + 1):
            target = wrong.get((voice, position), corrige[position - 1][1][index])
            typed, previous = keys_for(target, previous, voice, tonic, mode)
            keys += typed + ["Right"]
    # The figures: from the first measure's soprano Tab leads to the grid; a figure chosen, the
    # cursor is on the next measure's bass, from where Tab, Tab leads to the grid again.
    keys += ["Left"] * count
    for position in range(1, count + 1):
        cell = wrong.get(("figure", position), corrige[position - 1][0])
        row, column = divmod(cell - 1, 4)
        keys += ["Tab"] * (1 if position == 1 else 2) + ["Down"] * row + ["Right"] * column + ["Return"]
    keys.append("Return")
    session.xdotool("key", "--delay", "15", *keys)


def start(session):
    if session.app is not None and session.app.poll() is None:
        session.app.kill()
        session.app.wait()
    session.start(["--progressions", "--dictee"])
    session.dismiss_no_device_box()
    session.window = session.find_window(WINDOW)
    session.xdotool("windowfocus", "--sync", session.window)


def expected_mark(bass, soprano, figures, count):
    return round(200 * (bass / (count - 1) + soprano / (count - 1) + figures / count) / 3) / 10


def scenario(program):
    with Session(program, extra_env={"ACCORDS_PROGRESSION_SEED": SEED}) as session:
        folder = os.path.join(session.home, ".config", "Vellarinde")
        os.makedirs(folder)
        with open(os.path.join(folder, "Accords.conf"), "w") as f:
            f.write("[progressions]\nlevel=1\ntempo=160\narpeggiated=false\n")

        start(session)
        session.xdotool("key", "space", "Escape")  # "?" then STOP: the corrigé is kept
        dictations, measures = wait_for_dictations(session, 1)
        _, tonic, mode, given_up, *_ = dictations[0]
        assert given_up == 1, dictations
        corrige = [(m[2], [int(m[3][i:i + 2]) for i in range(0, 8, 2)]) for m in measures if m[0] == 1]
        count = len(corrige)
        assert count >= 4, corrige

        start(session)
        session.xdotool("key", "space")
        write_dictation(session, tonic, mode, corrige)
        dictations, measures = wait_for_dictations(session, 2)
        right = dictations[1]
        assert right[3:11] == (0, count - 1, count - 1, count - 1, count - 1, count, count, 20.0), right
        assert right[11] == 1, right  # one hearing: "?"

        # Wrong: the second measure's bass a semitone off; the third's soprano an octave off
        # where that stays in the soprano's range (C4-G5), else a semitone off (the marking's
        # own table holds the octave); the last figure another cell.
        bass = corrige[1][1][0]
        sp = 3
        soprano = corrige[sp - 1][1][3]
        soprano_wrong = next(n for n in (soprano + 12, soprano - 12, soprano + 1, soprano - 1) if 60 <= n <= 79)
        wrong = {("bass", 2): bass + 1 if bass + 1 <= 62 else bass - 1,
                 ("soprano", sp): soprano_wrong,
                 ("figure", count): corrige[-1][0] % 4 + 1 if corrige[-1][0] != 1 else 2}
        start(session)
        session.xdotool("key", "space")
        write_dictation(session, tonic, mode, corrige, wrong)
        dictations, measures = wait_for_dictations(session, 3)
        marked = dictations[2]
        assert marked[3:10] == (0, count - 2, count - 1, count - 2, count - 1, count - 1, count), marked
        assert abs(marked[10] - expected_mark(count - 2, count - 2, count - 1, count)) < 1e-9, marked
        rows = [m for m in measures if m[0] == 3]
        assert [(m[7], m[8], m[9]) for m in rows] == [
            (int(p != 2), int(p != sp), int(p != count)) for p in range(1, count + 1)], rows
        assert rows[1][4] == wrong[("bass", 2)] and rows[sp - 1][5] == wrong[("soprano", sp)], rows

        # Two basses typed, then the program killed: both are in the history already.
        start(session)
        session.xdotool("key", "space")
        previous = spelt_step(corrige[0][1][0], tonic, mode, True)
        keys = []
        for position in (2, 3):
            typed, previous = keys_for(corrige[position - 1][1][0], previous, "bass", tonic, mode)
            keys += typed + ["Right"]
        session.xdotool("key", "--delay", "15", *keys)
        expected = [c[1][0] for c in corrige[:3]] + [None]
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and [m[4] for m in history(session, marked=0)[1]][:4] != expected:
            time.sleep(0.05)
        session.app.kill()
        session.app.wait()
        unmarked, written = history(session, marked=0)
        assert len(unmarked) == 1 and [m[4] for m in written][:4] == expected, written
        print(f"e2e dictation: {count} measures written right (20 / 20) and with three faults"
              f" ({marked[10]} / 20), as the history keeps them; a kill keeps the notes written")


if __name__ == "__main__":
    run(scenario)
