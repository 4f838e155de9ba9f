// SPDX-License-Identifier: GPL-3.0-or-later
// A chord of a progression (degree and chord type) and what the chord table says of its notes.
#pragma once

#include "theory/PitchClass.h"
#include "theory/progression/Key.h"

#include <vector>

namespace accords {

// One chord of a progression: the degree of its root in the key (1 .. 7) and its chord type
// (1 .. 40), which names its figures. A secondary dominant's root is a degree too.
struct ChordInKey {
    int degree = 1;
    int chordType = 1;

    friend bool operator==(const ChordInKey &, const ChordInKey &) = default;
};

// The pitch classes of chordType over a bass on pitch class 0, from its first voicing.
PitchClassSet chordTypePitchClasses(int chordType);

// How far above the bass the chord type's root lies (0 .. 11): the pitch class from which the
// others stack in thirds (third, fifth, seventh); the bass itself when several could be.
// -1 when the type is no stack of thirds (suspensions, ninths without their root...).
int rootOffset(int chordType);

// The seventh's distance above the root (9, 10 or 11) for a seventh chord, else 0.
int seventhInterval(int chordType);

// The pitch class of the root, of the bass, and all pitch classes of chord in key.
int rootPitchClass(const Key &key, const ChordInKey &chord);
int bassPitchClass(const Key &key, const ChordInKey &chord);
PitchClassSet chordPitchClasses(const Key &key, const ChordInKey &chord);

// The seventh's pitch class of chord in key, or -1 when it has none.
int seventhPitchClass(const Key &key, const ChordInKey &chord);

// The degree (1 .. 7) and chord type that notes make in key: what a listener names. The type
// is the one recogniser's (recogniseChordType), 0 when it names none; the degree 0 when the
// type has no root or its root is no degree of the key. A seventh chord in root position
// without its perfect fifth (root doubled, as four voices may write it) is heard as that chord.
ChordInKey chordOfNotes(const Key &key, const std::vector<int> &notes);

} // namespace accords
