// SPDX-License-Identifier: GPL-3.0-or-later
// How the notes of a chord in a key are written: letter, accidental, place on the staff; the key signature.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/Key.h"

namespace accords {

struct WrittenNote {
    int letter = 0;     // 0 C, 1 D, ... 6 B
    int accidental = 0; // -2 .. 2: flats below 0, sharps above
    int octave = 4;     // scientific: C4 is MIDI 60
    // Diatonic steps from C0: octave * 7 + letter. A line or space a step on the staff.
    int staffStep() const { return octave * 7 + letter; }

    friend bool operator==(const WrittenNote &, const WrittenNote &) = default;
};

// Sharps (above 0) or flats (below 0) of the key signature: +2 for D major, -1 for D minor.
int keySignature(const Key &key);

// The accidental that the key signature gives letter (-1, 0 or 1).
int signatureAccidental(const Key &key, int letter);

// The letter of the key's tonic as its name spells it (ré♭: D, do♯: C).
int tonicLetter(const Key &key);

// note (MIDI) as a member of chord in key: the root on its degree's letter, the third two
// letters above, the fifth four, the seventh six (F♯ in D F♯ A C, not G♭).
WrittenNote spellChordNote(const Key &key, const ChordInKey &chord, int note);

// Whether the written note needs an accidental drawn: the signature does not give it.
bool needsAccidental(const Key &key, const WrittenNote &written);

} // namespace accords
