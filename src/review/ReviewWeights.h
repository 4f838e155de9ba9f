// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace accords {

class RandomSource;

// What the history says of one chord type in the current category, over its last questions.
struct ReviewEvidence {
    int questions = 0;      // its last questions that ended (answered right or given up)
    int missed = 0;         // of those: first press wrong, or given up
    int slow = 0;           // of those: right at the first press, but slower than the median
                            // of the category's right first presses before it
    int pressedInstead = 0; // first wrong presses on this type when another one was asked

    bool operator==(const ReviewEvidence &) const = default;
};

// How many of a type's last questions the evidence covers: recent practice counts, an old
// habit that has been mended does not.
constexpr int ReviewWindowQuestions = 10;

// The weight of a chord type in a review series:
//
//     missRate = (1 + missed + slow / 2) / (2 + questions)
//     weight   = max(ReviewFloor, 2 x missRate^2
//                                 + (pressedInstead / 2) / (2 + questions + pressedInstead))
//
// The miss rate is smoothed towards 1/2, so that a type without history weighs 1/2 and a few
// answers move it only a little; a slow right answer is half a miss. Squared, it pulls
// hard: a type missed in all of its last five questions (miss rate 6/7) weighs 1.47, seven
// times a type answered right and fast five times (0.04, then the floor). Each right answer
// lowers its miss rate, so the pull fades as the type is answered right, and only so. Being
// taken for other types adds at most 1/2, as a share of how often it came up either way, so
// that the type a confused one is taken for is asked more too, but less than the confused
// one itself. The floor keeps every type in the series. Weights lie between ReviewFloor
// and 2.5.
double reviewWeight(const ReviewEvidence &evidence);
constexpr double ReviewFloor = 0.05;

// `count` chord types drawn with the given weights (weights[k] for type k + 1). Each type
// comes the floor or the ceiling of count x its share of the weights: a systematic draw over
// whole tickets (a thousandth of a weight each, at least one) from a random start, so that
// the draws follow the weights in every round, not only on average. They are then set in a
// random order that never asks the same type twice in a row, nor `previous` (0: none)
// first, unless the counts leave no other way. Draws are made on the program's generator,
// so that a seed gives the same series everywhere.
std::vector<int> drawReviewQuestions(const std::vector<double> &weights, int count, int previous,
                                     RandomSource &random);

} // namespace accords
