// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a chord progression in four voices: a search over voicings that draws among the best.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"
#include "theory/progression/ProgressionFormulas.h"

#include <vector>

namespace accords {

class RandomSource;

// The voices of chords in key that keep every rule of VoiceLeadingRules.h (the checker's),
// drawn among the realisations whose cost (motion of the upper voices, leaps beyond a third,
// common tones left, large bass leaps, doublings) is within a small margin of the least.
// With a marche, each copy repeats its model a step lower in every voice. Empty when no
// realisation keeps the rules.
std::vector<FourVoices> realiseInFourVoices(const Key &key, const std::vector<ChordInKey> &chords,
                                            RandomSource &random, const Marche &marche = {});

} // namespace accords
