// SPDX-License-Identifier: GPL-3.0-or-later
// The one recogniser of notes played together: the chord type whose voicings in the chord
// table sound them (the trainer's keyboard answers, the progression's, the tests), and the
// French names of the notes heard. A chord's root in a key is ChordInKey's rootOffset.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace accords {

// The pitch classes of the notes over the lowest one (0 .. 11, 0 = the lowest note),
// ascending, each once.
std::vector<int> pitchClassesOverBass(const std::vector<int> &notes);

// The chord type (1 .. 40) whose voicings in the chord table sound exactly the pitch classes
// of the notes (MIDI note numbers, any order, octave and doubling) over the lowest one.
// Nothing for a set that no chord type sounds, and for a single pitch class.
std::optional<int> recogniseChordType(const std::vector<int> &notes);

// The French name of a note's pitch class: "do", "do♯", "ré", ... "si" (sharps, UTF-8).
std::string frenchNoteName(int note);

// The notes' names, lowest first, each pitch class once in the order it first sounds from
// the bass up, a blank between two: "do mi fa♯".
std::string frenchNoteNames(const std::vector<int> &notes);

} // namespace accords
