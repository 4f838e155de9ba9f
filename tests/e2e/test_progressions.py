# SPDX-License-Identifier: GPL-3.0-or-later
"""The progression exercise end to end, without sound: `accords --progressions` opens
"Enchaînements" after the no-device box, Space on "?" asks, Escape gives up; the history then
holds the progressions' chords, in four voices within their ranges, whose pitch classes over
the bass are those of the chord type asked. Silent or not, the cadence and the progression
take their time (the window answers afterwards, in order): the fastest tempo is kept."""
import os
import sqlite3
import sys
import time

from harness import Session, run

WINDOW = "Encha\u00eenements"
PROGRESSIONS = 2
RANGES = [(40, 62), (48, 67), (55, 74), (60, 79)]  # bass, tenor, alto, soprano
# Pitch classes over the bass of the chord types the exercise asks (from the chord table).
TYPE_PITCH_CLASSES = {
    1: {0, 4, 7}, 2: {0, 3, 8}, 3: {0, 5, 9}, 5: {0, 3, 7}, 6: {0, 4, 9}, 7: {0, 5, 8},
    9: {0, 4, 7, 10}, 10: {0, 3, 6, 8}, 11: {0, 3, 5, 9}, 12: {0, 2, 6, 9},
    13: {0, 3, 7, 10}, 14: {0, 4, 7, 9}, 15: {0, 3, 5, 8}, 16: {0, 2, 5, 9},
    17: {0, 3, 6, 10}, 18: {0, 3, 7, 9}, 19: {0, 4, 6, 9}, 20: {0, 2, 5, 8},
    21: {0, 4, 7, 11}, 26: {0, 3, 9}, 28: {0, 3, 6, 9},
}


def rows(session):
    db = sqlite3.connect(os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite"))
    try:
        return db.execute("SELECT progression_id, position, tonic, mode, degree, chord_type, chord_notes,"
                          " outcome FROM progression_chords ORDER BY progression_id, position").fetchall()
    finally:
        db.close()


def scenario(program):
    with Session(program) as session:
        os.makedirs(os.path.join(session.home, ".config", "Vellarinde"))
        with open(os.path.join(session.home, ".config", "Vellarinde", "Accords.conf"), "w") as f:
            f.write("[progressions]\nlevel=4\ntempo=160\narpeggiated=false\n")
        session.start(["--progressions"])
        session.dismiss_no_device_box()
        session.window = session.find_window(WINDOW)
        session.xdotool("windowfocus", "--sync", session.window)
        for _ in range(PROGRESSIONS):
            session.xdotool("key", "space")  # "?" has the focus: asks
            time.sleep(0.3)
            session.xdotool("key", "Escape")  # gives up: the chords go to the history
            time.sleep(0.3)
        deadline = time.monotonic() + 90
        kept = []
        while time.monotonic() < deadline:
            kept = rows(session)
            if len({r[0] for r in kept}) == PROGRESSIONS:
                break
            time.sleep(0.1)
        assert len({r[0] for r in kept}) == PROGRESSIONS, kept
        for progression_id in range(1, PROGRESSIONS + 1):
            chords = [r for r in kept if r[0] == progression_id]
            assert 4 <= len(chords) <= 8, chords
            assert [r[1] for r in chords] == list(range(1, len(chords) + 1)), chords
            for _, _, tonic, mode, degree, chord_type, notes, outcome in chords:
                assert outcome == 2, chords
                assert mode in ("major", "minor") and 0 <= tonic <= 11 and 1 <= degree <= 7
                voices = [int(notes[i:i + 2]) for i in range(0, len(notes), 2)]
                assert len(voices) == 4, notes
                for note, (low, high) in zip(voices, RANGES):
                    assert low <= note <= high, (notes, chord_type)
                assert voices == sorted(voices), notes
                assert {(n - voices[0]) % 12 for n in voices} == TYPE_PITCH_CLASSES[chord_type], (notes, chord_type)
        print(f"e2e progressions: {PROGRESSIONS} progressions given up, their chords kept in four voices")


if __name__ == "__main__":
    run(scenario)
