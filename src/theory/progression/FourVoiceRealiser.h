// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a chord progression in four voices: a search over voicings that draws among the best.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"

#include <vector>

namespace accords {

class RandomSource;

// The voices of chords in key that keep every rule of the checker (ranges, no crossing,
// spacing, complete chords, leading tone single and resolved in the soprano on V-I, no
// consecutive fifths or octaves, sevenths resolved down), drawn among the realisations whose
// cost (motion, common tones left, doublings) is within a small margin of the least.
// Empty when no realisation keeps the rules.
std::vector<FourVoices> realiseInFourVoices(const Key &key, const std::vector<ChordInKey> &chords,
                                            RandomSource &random);

} // namespace accords
