// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ReviewWeights.h"

#include "base/RandomSource.h"

#include <algorithm>
#include <cmath>

namespace accords {

double reviewWeight(const ReviewEvidence &evidence)
{
    const double missRate = (1.0 + evidence.missed + evidence.slow / 2.0) / (2.0 + evidence.questions);
    const double takenForOthers =
        (evidence.pressedInstead / 2.0) / (2.0 + evidence.questions + evidence.pressedInstead);
    return std::max(ReviewFloor, missRate + takenForOthers);
}

std::vector<int> drawReviewQuestions(const std::vector<double> &weights, int count, int previous,
                                     RandomSource &random)
{
    std::vector<int> tickets;
    tickets.reserve(weights.size());
    for (double weight : weights)
        tickets.push_back(std::max(1, static_cast<int>(std::lround(weight * 1000))));

    std::vector<int> drawn;
    drawn.reserve(count);
    const bool canAvoidRepeats = weights.size() > 1;
    for (int i = 0; i < count; ++i) {
        // The previous type sits out this draw.
        int total = 0;
        for (std::size_t k = 0; k < tickets.size(); ++k) {
            if (!(canAvoidRepeats && static_cast<int>(k) + 1 == previous))
                total += tickets[k];
        }
        int ticket = random.uniform(1, total);
        int chosen = 0;
        for (std::size_t k = 0; k < tickets.size(); ++k) {
            if (canAvoidRepeats && static_cast<int>(k) + 1 == previous)
                continue;
            ticket -= tickets[k];
            if (ticket <= 0) {
                chosen = static_cast<int>(k) + 1;
                break;
            }
        }
        drawn.push_back(chosen);
        previous = chosen;
    }
    return drawn;
}

} // namespace accords
