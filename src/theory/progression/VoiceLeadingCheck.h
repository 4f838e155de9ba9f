// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of four-part writing, checked on a written progression: each fault in French words.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"
#include "theory/progression/ProgressionFormulas.h"

#include <string>
#include <vector>

namespace accords {

// The faults of voices as the writing of chords in key, every rule of VoiceLeadingRules.h,
// each as "accord N : " and the fault in words ("accord 3 : quinte directe basse/soprano"),
// N counted from 1, a move's fault at the chord it reaches. Empty when none. With a marche,
// each copy must repeat its model a step lower in every voice.
std::vector<std::string> voiceLeadingFaults(const Key &key, const std::vector<ChordInKey> &chords,
                                            const std::vector<FourVoices> &voices, const Marche &marche = {});

} // namespace accords
