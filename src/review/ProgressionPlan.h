// SPDX-License-Identifier: GPL-3.0-or-later
// The progressions of the day's session ("Séance du jour"): after the cells, a few formulas of
// the learner's level chosen so that they hold the most chords in a key that are due (the
// most forgotten first), each in a key not heard today. Pure functions over plain values.
#pragma once

#include "review/ChordMemory.h"

#include <cstdint>
#include <vector>

namespace accords {

// A formula the learner's level asks: its number in the formula library, its mode, its chords.
struct CandidateFormula {
    int formula = 0;
    bool minor = false;
    std::vector<ChordInMode> chords;
};

struct PlannedProgression {
    int formula = 0;
    int tonic = 0; // pitch class, C = 0
    bool minor = false;
    int dueChords = 0; // due chords in a key it asks that no progression before it in the plan does

    bool operator==(const PlannedProgression &) const = default;
};

// A key as heard: its tonic and mode.
struct HeardKey {
    int tonic = 0;
    bool minor = false;
    bool operator==(const HeardKey &) const = default;
};

// At most `count` progressions: each time the formula holding the most due chords that the
// ones chosen before do not (a chord due: asked before, its due day today or earlier), ties
// going to the one whose chords are the most forgotten (the lowest retrievability today among
// them), then to the lower formula number; none once no formula holds a due chord left, so
// none at all when nothing is due or the learner never did the exercise. Each in the first key
// of its mode, by fewest accidentals, neither heard today nor given to another of the plan.
std::vector<PlannedProgression> planProgressions(const ChordMemories &memories,
                                                 const std::vector<CandidateFormula> &formulas,
                                                 const std::vector<HeardKey> &heardToday, std::int64_t today,
                                                 int count);

// The tonics of a mode by their key signature's accidentals, fewest first (C, G, F, D...; a, e, d, b...).
const std::vector<int> &tonicsByAccidentals(bool minor);

} // namespace accords
