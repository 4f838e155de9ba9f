// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace accords {

class RandomSource;

// What the history says of one chord type in the current category, over its last questions.
struct ReviewEvidence {
    int questions = 0;      // its last questions (resolved or left open)
    int missed = 0;         // of those: first press wrong, or given up
    int slow = 0;           // of those: right at the first press, but slower than the user's
                            // median reflection time in the category
    int pressedInstead = 0; // first wrong presses on this type when another one was asked

    bool operator==(const ReviewEvidence &) const = default;
};

// How many of a type's last questions the evidence covers: recent practice counts, an old
// habit that has been mended does not.
constexpr int ReviewWindowQuestions = 10;

// The weight of a chord type in a review series:
//
//     weight = max(ReviewFloor, (1 + missed + slow / 2) / (2 + questions)
//                               + (pressedInstead / 2) / (2 + questions + pressedInstead))
//
// a miss rate smoothed towards 1/2 (so every type without history weighs 1/2 and a few
// answers move it only a little), where a slow right answer is half a miss; plus at most
// 1/2 for being taken for other types, as a share of how often it came up either way, so
// that the type a confused one is taken for is asked more too, but less than the confused
// one itself. Types answered right, first time and fast, tend towards 1 / (2 + questions);
// the floor keeps every type in the series. Weights lie between ReviewFloor and 1.5.
double reviewWeight(const ReviewEvidence &evidence);
constexpr double ReviewFloor = 0.05;

// `count` chord types drawn with the given weights (weights[k] for type k + 1), never the
// same type twice in a row when there is another, the first one different from `previous`
// (0: none). Draws are made on the program's generator with whole tickets (a thousandth of
// a weight each) so that a seed gives the same series everywhere.
std::vector<int> drawReviewQuestions(const std::vector<double> &weights, int count, int previous,
                                     RandomSource &random);

} // namespace accords
