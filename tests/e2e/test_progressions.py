# SPDX-License-Identifier: GPL-3.0-or-later
"""The progression exercise end to end.

1. Without sound: `accords --progressions` opens "Enchaînements" after the no-device box, Space
   on "?" asks, Escape pressed while the arpeggios still sound gives up at once: the written
   answer is on the staff within a second, and the history then holds the progressions'
   chords, in four voices within their ranges, whose pitch classes over the bass are those of
   the chord type asked.
2. Heard, through a private PulseAudio daemon's null sink, arpeggiated at 60 to the crotchet:
   each half second of the progression sounds the note that the history's chord has in that
   voice (bass, tenor, alto, soprano in turn), the chord's other voices well under it (FFT)."""
import os
import sqlite3
import sys
import time

from harness import Session, run

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "tests", "midi", "sound"))
import pitches  # noqa: E402
import private_pulse  # noqa: E402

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
    """The progression chords kept so far; none while the history is not made yet."""
    path = os.path.join(session.env["XDG_DATA_HOME"], "accords", "history.sqlite")
    if not os.path.exists(path):
        return []
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("SELECT progression_id, position, tonic, mode, degree, chord_type, chord_notes,"
                          " outcome FROM progression_chords ORDER BY progression_id, position").fetchall()
    except sqlite3.OperationalError:  # its tables not yet made
        return []
    finally:
        db.close()


STAFF = (20, 478, 600, 230)  # the written answer's place in the window: left, top, width, height
ANSWER_SHOWN_WITHIN = 1.0  # seconds from Escape


def ink_on_staff(session):
    """How many dark pixels the staff holds now."""
    x, y, _, _ = session.window_geometry()
    picture = session.screenshot()
    left, top, width, height = STAFF
    return sum(1 for j in range(top, top + height) for i in range(left, left + width)
               if sum(picture.pixel(x + i, y + j)) < 200)


def given_up_progressions_are_kept(program):
    with Session(program) as session:
        os.makedirs(os.path.join(session.home, ".config", "Vellarinde"))
        with open(os.path.join(session.home, ".config", "Vellarinde", "Accords.conf"), "w") as f:
            f.write("[progressions]\nlevel=4\ntempo=60\narpeggiated=true\n")
        session.start(["--progressions"])
        session.dismiss_no_device_box()
        session.window = session.find_window(WINDOW)
        session.xdotool("windowfocus", "--sync", session.window)
        empty = ink_on_staff(session)
        for _ in range(PROGRESSIONS):
            session.xdotool("key", "space")  # "?" has the focus: asks (eight seconds of cadence)
            asked = time.monotonic()
            while ink_on_staff(session) >= empty + 100:  # the last answer cleared
                assert time.monotonic() - asked < 10, "the staff still holds the last answer"
            time.sleep(0.3)
            session.xdotool("key", "Escape")  # gives up at once: the chords go to the history
            pressed = time.monotonic()
            while True:
                taken = time.monotonic()  # a screenshot is judged by when it was asked for
                if ink_on_staff(session) >= empty + 100:
                    break
                assert taken - pressed < ANSWER_SHOWN_WITHIN, f"no written answer a second after Escape"
            assert taken - pressed < ANSWER_SHOWN_WITHIN, "no written answer a second after Escape"
            print(f"e2e progressions: the written answer seen {taken - pressed:.2f} s after Escape")
        deadline = time.monotonic() + 30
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
                heard = {(n - voices[0]) % 12 for n in voices}
                full = TYPE_PITCH_CLASSES[chord_type]
                # A seventh chord in root position may leave out its fifth and double its root.
                assert heard == full or (len(full) == 4 and 7 in full and heard == full - {7}), (notes, chord_type)
        print(f"e2e progressions: {PROGRESSIONS} progressions given up, their chords kept in four voices")


RATE = private_pulse.RATE
QUIET = 1e-3
HALF_BEAT = 0.5  # seconds at 60 to the crotchet
CADENCE_NOTES = 16


def notes_heard_are_the_history_s(program):
    try:
        pulse = private_pulse.PrivatePulse().__enter__()
    except private_pulse.DaemonUnavailable as reason:
        print(f"the progression's sound is not checked: {reason}")
        return
    try:
        with Session(program, sound=True, extra_env={"PULSE_SERVER": pulse.env["PULSE_SERVER"]}) as session:
            folder = os.path.join(session.home, ".config", "Vellarinde")
            os.makedirs(folder)
            with open(os.path.join(folder, "Accords.conf"), "w") as f:
                f.write("[progressions]\nlevel=1\ntempo=60\narpeggiated=true\n")
            session.start(["--progressions"])
            session.window = session.find_window(WINDOW)
            session.xdotool("windowfocus", "--sync", session.window)
            start = len(pulse.recorder.recording()[0]) // 4
            session.xdotool("key", "space")
            # Escape silences at once: it waits until the progression has sounded, that is
            # until the sound falls quiet after the shortest progression's length.
            shortest = (CADENCE_NOTES + 2 + 4 * 4) * HALF_BEAT
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                samples = pitches.mono(pitches.read_raw_s16_stereo(pulse.recorder.recording()[0])[start:])
                onset = pitches.first_sound(samples, QUIET)
                if onset is not None and len(samples) - onset > shortest * RATE \
                        and pitches.first_sound(samples[-int(0.6 * RATE):], QUIET) is None:
                    break
                time.sleep(0.1)
            session.xdotool("key", "Escape")
            deadline = time.monotonic() + 60
            kept = []
            while time.monotonic() < deadline and not kept:
                kept = rows(session)
                time.sleep(0.2)
            assert kept, "the progression never reached the history"
            time.sleep(1.0)  # the abandon jingle, after the last note
            data, _ = pulse.recorder.recording()
            samples = pitches.mono(pitches.read_raw_s16_stereo(data)[start:])
            onset = pitches.first_sound(samples, QUIET)
            assert onset is not None, "nothing sounded"
            voices = []
            for *_, notes, _ in kept:
                chord = [int(notes[i:i + 2]) for i in range(0, 8, 2)]
                for note, (low, high) in zip(chord, RANGES):
                    assert low <= note <= high, notes
                voices += chord
            # Each half second: its note sounds, and the chord's other voices (those that are
            # no partial of it nor of the note just released) stay well under it. Notes next
            # to it are not judged: in half a second the FFT window leaks over a few semitones
            # around a low note.
            problems = []
            previous = None
            for j, note in enumerate(voices):
                begin = onset + int((CADENCE_NOTES + 2 + j) * HALF_BEAT * RATE)
                stretch = samples[begin + int(0.05 * RATE): begin + int(0.45 * RATE)]
                fading = [previous] if previous else []
                levels = pitches.note_levels(stretch, RATE)
                if levels[note] < -20:
                    problems.append(f"note {j + 1} ({note}) is missing ({levels[note]:.1f} dB)")
                chord = voices[j - j % 4: j - j % 4 + 4]
                explained = {note, *fading} | pitches.harmonic_notes([note, *fading])
                for other in chord:
                    if other not in explained and levels[other] > levels[note] - 6:
                        problems.append(f"note {j + 1} ({note}): {other} of the same chord at {levels[other]:.1f} dB")
                previous = note
            assert not problems, problems
            print(f"e2e progressions: {len(voices)} notes of {len(kept)} chords heard as the history has them")
    finally:
        pulse.__exit__(None, None, None)


if __name__ == "__main__":
    run({"given_up": given_up_progressions_are_kept, "heard": notes_heard_are_the_history_s})
