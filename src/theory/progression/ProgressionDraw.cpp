// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/ProgressionDraw.h"

#include "base/RandomSource.h"
#include "theory/progression/FourVoiceRealiser.h"

namespace accords {

// Realises the formula's chords first, then the key's cadence, both from the one random source;
// formula indexes the library unchecked, so it must come from that list.
Progression realiseProgression(const Key &key, int formula, RandomSource &random)
{
    Progression p;
    p.key = key;
    p.formula = formula;
    const ProgressionFormula &f = progressionFormulas()[static_cast<std::size_t>(formula)];
    p.chords = f.chords;
    p.voices = realiseInFourVoices(key, p.chords, random, f.marche);
    p.cadence = realiseInFourVoices(key, keyCadence(key.mode), random);
    return p;
}

Progression drawProgression(int level, ModeChoice modes, RandomSource &random)
{
    const int formula = drawFormula(level, modes, random);
    // The tonic is drawn after the formula, whose mode the key takes so that chords and key agree.
    const Key key = {random.uniform(0, 11), progressionFormulas()[static_cast<std::size_t>(formula)].mode};
    return realiseProgression(key, formula, random);
}

} // namespace accords
