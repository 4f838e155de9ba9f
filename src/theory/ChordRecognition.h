// SPDX-License-Identifier: GPL-3.0-or-later
// Names the chord type of notes played together, and the French names of the notes heard.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace accords {

// A chord type (1 .. 40) and the pitch class (0 = do .. 11 = si) of its root.
struct RecognisedChord {
    int chordType = 0;
    int rootPitchClass = 0;

    bool operator==(const RecognisedChord &) const = default;
};

// The pitch classes of the notes over the lowest one (0 .. 11, 0 = the lowest note),
// ascending, each once.
std::vector<int> pitchClassesOverBass(const std::vector<int> &notes);

// The chord type whose voicings in the chord table sound exactly the pitch classes of the
// notes (MIDI note numbers, any order, octave and doubling) over the lowest one, with its root.
// Nothing for a set that no chord type sounds, and for a single pitch class.
std::optional<RecognisedChord> recogniseChord(const std::vector<int> &notes);

// The chord type alone, as recogniseChord finds it.
std::optional<int> recogniseChordType(const std::vector<int> &notes);

// The pitch class of chordType's root over its bass: 0 in root position, 8 when the bass is
// a major third (first inversion of a major chord), ...
int rootOverBass(int chordType);

// The French name of a note's pitch class: "do", "do♯", "ré", ... "si" (sharps, UTF-8).
std::string frenchNoteName(int note);

// The notes' names, lowest first, each pitch class once in the order it first sounds from
// the bass up, a blank between two: "do mi fa♯".
std::string frenchNoteNames(const std::vector<int> &notes);

} // namespace accords
