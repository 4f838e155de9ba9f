// SPDX-License-Identifier: GPL-3.0-or-later
// One progression to ask: a key, a formula of the level and their four voices, with the cadence.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"
#include "theory/progression/ProgressionFormulas.h"

#include <vector>

namespace accords {

class RandomSource;

struct Progression {
    Key key;
    int formula = 0; // index in progressionFormulas()
    std::vector<ChordInKey> chords;
    std::vector<FourVoices> voices;
    std::vector<FourVoices> cadence; // I, IV, V, I in root position, in the same key
};

// A formula drawn among the level's, a tonic among the 12 (the formula's mode), and both the
// formula and the key's cadence realised in four voices.
Progression drawProgression(int level, ModeChoice modes, RandomSource &random);

// The progression of formula in key, realised with random.
Progression realiseProgression(const Key &key, int formula, RandomSource &random);

} // namespace accords
