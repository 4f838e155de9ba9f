// SPDX-License-Identifier: GPL-3.0-or-later
// What a chord played on a MIDI keyboard answers in the progression exercise: its degree in the key and its figure.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/Key.h"

#include <optional>
#include <vector>

namespace accords {

// The degree and figure (chord type) that notes played together (MIDI note numbers, any
// order, octave and doubling) answer in key at level: the chord type as the trainer's grid
// recognises it, the degree of its root as the exercise places roots (the root's pitch class
// among the key's seven, the harmonic minor's in minor). Nothing when the notes name no chord
// type, a type that is no stack of thirds, a root outside the key's scale, or a type whose
// row of the grid the level does not show: those the degree buttons and the grid could not
// press either.
std::optional<ChordInKey> playedChordInKey(const Key &key, int level, const std::vector<int> &notes);

} // namespace accords
