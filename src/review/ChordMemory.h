// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of each chord in a key across days: a degree, a chord type and the mode it was
// heard in (V+6 in minor, II6 in major...), with the same FSRS state as a cell of the grid
// (review/CellMemory.h), moved by the progression exercise's chords and the dictation's
// figures.
#pragma once

#include "review/CellMemory.h"

#include <compare>
#include <map>

namespace accords {

struct ChordInMode {
    int degree = 1;    // 1 .. 7
    int chordType = 1; // 1 .. 40
    bool minor = false;

    auto operator<=>(const ChordInMode &) const = default;
};

// Every chord in a key asked at least once, with its memory.
using ChordMemories = std::map<ChordInMode, CellMemory>;

} // namespace accords
