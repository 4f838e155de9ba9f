// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "review/ReviewWeights.h"
#include "trainer/SeriesSettings.h"

#include <vector>

namespace accords {

class HistoryStore;

// What the history says of each chord type 1 .. chordTypeCount (element k for type k + 1)
// in `category` (the number its rows keep): its last ReviewWindowQuestions questions that ended (review questions as
// any other), the first wrong presses and give-ups among them, its right first presses
// slower than the median of the category's right first presses before them, and the first
// wrong presses on it in the category's last ReviewWindowQuestions x chordTypeCount
// questions. All zero when the history is unavailable or holds nothing of the category.
std::vector<ReviewEvidence> reviewEvidence(const HistoryStore &store, Category category, int chordTypeCount);

// True when at least one chord type has a question behind it.
bool anyEvidence(const std::vector<ReviewEvidence> &evidence);

// The next round of a review series: chordTypeCount questions drawn with the weights the
// history gives now (drawReviewQuestions), the first different from `previous` (0: none).
// Empty when the history holds nothing of the category: the plain shuffle then stands.
std::vector<int> drawReviewRound(const HistoryStore &store, Category category, int chordTypeCount, int previous,
                                 RandomSource &random);

} // namespace accords
