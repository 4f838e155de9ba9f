// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of four-part writing, checked on a written progression: each fault in words.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"

#include <string>
#include <vector>

namespace accords {

// The faults of voices as the writing of chords in key: voices out of their ranges, crossed,
// too far apart; a chord incomplete or with notes of another; the leading tone doubled, or
// not rising to the tonic from the soprano on V-I; consecutive fifths or octaves (unisons
// too) between any two voices, in parallel or contrary motion; a seventh that does not fall
// by step to the next chord when that chord holds the note below it. Empty when none.
std::vector<std::string> voiceLeadingFaults(const Key &key, const std::vector<ChordInKey> &chords,
                                            const std::vector<FourVoices> &voices);

} // namespace accords
