// SPDX-License-Identifier: GPL-3.0-or-later
// The library of progression formulas by level and mode, and the chords each level asks.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/Key.h"

#include <string_view>
#include <vector>

namespace accords {

class RandomSource;

inline constexpr int ProgressionLevels = 4;
inline constexpr int ShortestFormula = 4;
inline constexpr int LongestFormula = 8;

// Which modes a series asks.
enum class ModeChoice { Major, Minor, Both };

// A marche (sequence) in a formula: from chord `first`, a model of `modelLength` chords
// repeated `links` times in all, each copy a step lower, every voice repeating the model's
// motion. links 0: no marche.
struct Marche {
    int first = 0;
    int modelLength = 0;
    int links = 0;
};

struct ProgressionFormula {
    std::string_view name; // "Cadence parfaite", for the reader of the library
    int level = 1;         // the first level that asks it
    Mode mode = Mode::Major;
    std::vector<ChordInKey> chords;
    Marche marche;
};

// Every formula, the simplest first. A formula keeps its index for good (the history's
// dictations keep it), renamed or rewritten where its name asked it.
const std::vector<ProgressionFormula> &progressionFormulas();

// The first level (1 .. 4) whose vocabulary has chord in mode, or 0 when no level has it.
// 1: I, IV, V in root position and first inversion; 2: also II and VI, the six-four chords of
// I, IV and V, VII in first inversion; 3: the dominant seventh in its four positions; 4: the
// seventh on II in its four positions, VII7, the major seventh on IV, the dominant sevenths of
// V and of IV, and in major the marche's VII in root position and seventh on III.
int chordLevel(Mode mode, const ChordInKey &chord);

// Whether chord is a secondary dominant: a dominant seventh on another degree than V.
bool isSecondaryDominant(const ChordInKey &chord);

// The indexes in progressionFormulas() of the formulas a series at level asks in modes.
std::vector<int> formulasFor(int level, ModeChoice modes);

// One of formulasFor(level, modes), uniform.
int drawFormula(int level, ModeChoice modes, RandomSource &random);

// The cadence that sets the key: I, IV, V, I in root position.
std::vector<ChordInKey> keyCadence(Mode mode);

// The rows of the answer grid (1 .. 10) the chords of level use: the last one's number.
int lastGridRowOfLevel(int level);

} // namespace accords
