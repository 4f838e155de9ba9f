// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ReviewWeights.h"

#include "base/RandomSource.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace accords {

namespace {

// How many of each type a systematic draw of `count` picks: points spaced total / count
// apart on the circle of tickets, from a uniform start, so that each ticket is picked with
// probability count / total.
std::vector<int> systematicCounts(const std::vector<int> &tickets, int count, RandomSource &random)
{
    std::int64_t total = 0;
    for (int t : tickets)
        total += t;
    const std::int64_t start = random.uniform(0, static_cast<int>(total - 1));
    std::vector<int> counts(tickets.size(), 0);
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t point = (start + i * total / count) % total;
        std::size_t k = 0;
        while (point >= tickets[k]) {
            point -= tickets[k];
            ++k;
        }
        ++counts[k];
    }
    return counts;
}

// Whether the counts left, after `previous`, can still be set with no type twice in a row:
// no type more than every other place, and `previous` not in the first of them.
bool canAlternate(const std::vector<int> &counts, int left, std::size_t previous)
{
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const int most = k == previous ? left / 2 : (left + 1) / 2;
        if (counts[k] > most)
            return false;
    }
    return true;
}

} // namespace

double reviewWeight(const ReviewEvidence &evidence)
{
    const double missRate = (1.0 + evidence.missed + evidence.slow / 2.0) / (2.0 + evidence.questions);
    const double takenForOthers =
        (evidence.pressedInstead / 2.0) / (2.0 + evidence.questions + evidence.pressedInstead);
    return std::max(ReviewFloor, 2.0 * missRate * missRate + takenForOthers);
}

std::vector<int> drawReviewQuestions(const std::vector<double> &weights, int count, int previous,
                                     RandomSource &random)
{
    std::vector<int> drawn;
    if (weights.empty() || count <= 0)
        return drawn;
    std::vector<int> tickets;
    tickets.reserve(weights.size());
    for (double weight : weights)
        tickets.push_back(std::max(1, static_cast<int>(std::lround(weight * 1000))));
    std::vector<int> counts = systematicCounts(tickets, count, random);

    // The order: each place drawn among the types left, in proportion to how many of each
    // are left, from those that keep the rest free of repeats. When the counts leave no such
    // choice (one type holds more than every other place), the one left most of those that
    // differ from the one before, so that the repeats are as few as they can be; failing
    // that, the one left.
    const std::size_t none = weights.size();
    std::size_t last = previous >= 1 && previous <= static_cast<int>(weights.size())
                           ? static_cast<std::size_t>(previous - 1)
                           : none;
    drawn.reserve(static_cast<std::size_t>(count));
    std::vector<int> eligible(counts.size());
    for (int left = count; left > 0; --left) {
        int total = 0;
        for (std::size_t k = 0; k < counts.size(); ++k) {
            eligible[k] = 0;
            if (counts[k] > 0 && k != last) {
                --counts[k];
                eligible[k] = canAlternate(counts, left - 1, k) ? counts[k] + 1 : 0;
                ++counts[k];
            }
            total += eligible[k];
        }
        if (total == 0) {
            int most = 0;
            for (std::size_t k = 0; k < counts.size(); ++k) {
                if (k != last)
                    most = std::max(most, counts[k]);
            }
            for (std::size_t k = 0; k < counts.size(); ++k) {
                eligible[k] = most > 0 ? (k != last && counts[k] == most ? 1 : 0) : counts[k];
                total += eligible[k];
            }
        }
        int ticket = random.uniform(1, total);
        std::size_t chosen = 0;
        while (ticket > eligible[chosen]) {
            ticket -= eligible[chosen];
            ++chosen;
        }
        --counts[chosen];
        drawn.push_back(static_cast<int>(chosen) + 1);
        last = chosen;
    }
    return drawn;
}

} // namespace accords
