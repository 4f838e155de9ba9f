// SPDX-License-Identifier: GPL-3.0-or-later
// The review's weights and draws on plain values: the formula case by case, what a history
// of confusions gives as shares, and seeded draws that follow them round by round.
#include "base/RandomSource.h"
#include "review/ReviewWeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>

using namespace accords;

namespace {

struct WeightCase {
    const char *what;
    ReviewEvidence evidence;
    double weight;
};

class ReviewWeightCases : public ::testing::TestWithParam<WeightCase> {};

TEST_P(ReviewWeightCases, FollowTheFormula)
{
    const WeightCase &c = GetParam();
    EXPECT_NEAR(reviewWeight(c.evidence), c.weight, 1e-9) << c.what;
}

// 2 x missRate^2 + taken for others, missRate = (1 + missed + slow / 2) / (2 + questions).
INSTANTIATE_TEST_SUITE_P(
    Table, ReviewWeightCases,
    ::testing::Values(WeightCase{"no history", {0, 0, 0, 0}, 0.5},
                      WeightCase{"one miss", {1, 1, 0, 0}, 2 * (2.0 / 3) * (2.0 / 3)},
                      WeightCase{"one right, fast", {1, 0, 0, 0}, 2 * (1.0 / 3) * (1.0 / 3)},
                      WeightCase{"missed in its last five", {5, 5, 0, 0}, 2 * (6.0 / 7) * (6.0 / 7)},
                      WeightCase{"missed five, then right once", {6, 5, 0, 0}, 2 * 0.75 * 0.75},
                      WeightCase{"always missed", {10, 10, 0, 0}, 2 * (11.0 / 12) * (11.0 / 12)},
                      WeightCase{"half missed", {10, 5, 0, 0}, 0.5},
                      WeightCase{"right but slow", {10, 0, 10, 0}, 0.5},
                      WeightCase{"taken for others", {4, 0, 0, 4}, 2 * (1.0 / 6) * (1.0 / 6) + 2.0 / 10},
                      WeightCase{"right and fast, five times: the floor", {5, 0, 0, 0}, ReviewFloor},
                      WeightCase{"right and fast, forty times: the floor", {40, 0, 0, 0}, ReviewFloor},
                      WeightCase{"missed and taken for others", {2, 2, 0, 6}, 2 * 0.75 * 0.75 + 3.0 / 10},
                      WeightCase{"taken for others, never asked", {0, 0, 0, 8}, 0.5 + 0.4}));

TEST(ReviewWeights, ConfusedTypesOutweighMasteredOnes)
{
    const double mastered = reviewWeight({10, 0, 0, 0});
    EXPECT_LT(mastered, reviewWeight({10, 0, 3, 0}));                    // slower
    EXPECT_LT(reviewWeight({10, 0, 3, 0}), reviewWeight({10, 3, 0, 0})); // missed
    EXPECT_LT(mastered, reviewWeight({10, 0, 0, 3}));                    // pressed in place of others
    EXPECT_GT(mastered, 0.0);
    // Each right answer lowers the pull of a confused type; only a miss keeps it.
    double before = reviewWeight({5, 5, 0, 0});
    for (int right = 1; right <= 10; ++right) {
        const int questions = std::min(10, 5 + right);
        const int missed = 5 - std::max(0, 5 + right - 10); // the window keeps the last ten
        const double now = reviewWeight({questions, missed, 0, 0});
        EXPECT_LT(now, before) << right << " right";
        before = now;
    }
}

// Chord type 4 missed in all of its last five questions among seven others answered right
// at once, five times each, and taken twice (or so) for each of them: what its weight
// makes of a review series' first round, against the mean of the others.
struct ShareCase {
    const char *what;
    std::vector<ReviewEvidence> evidence; // types 1 .. 8
    double confusedShare;                 // type 4's share of the weights
    double timesTheOthers;                // its share over the mean of the others'
};

class ReviewShares : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ReviewShares, TheConfusedTypeIsAskedAtLeastTwiceAsOftenAsTheOthers)
{
    const ShareCase &c = GetParam();
    std::vector<double> weights;
    for (const ReviewEvidence &e : c.evidence)
        weights.push_back(reviewWeight(e));
    const double total = std::accumulate(weights.begin(), weights.end(), 0.0);
    const double share = weights[3] / total;
    EXPECT_NEAR(share, c.confusedShare, 0.001) << c.what;
    EXPECT_NEAR(share / ((1 - share) / 7), c.timesTheOthers, 0.01) << c.what;
    EXPECT_GE(share / ((1 - share) / 7), 2.0) << c.what;

    // Every 40 drawn questions hold each type the floor or the ceiling of 40 x its share.
    RandomSource random(4);
    for (int series = 0; series < 20; ++series) {
        std::map<int, int> counts;
        for (int type : drawReviewQuestions(weights, 40, 0, random))
            ++counts[type];
        for (std::size_t k = 0; k < weights.size(); ++k) {
            const double expected = 40 * weights[k] / total;
            const int n = counts[static_cast<int>(k) + 1];
            EXPECT_TRUE(n == static_cast<int>(std::floor(expected)) || n == static_cast<int>(std::ceil(expected)))
                << c.what << ": type " << k + 1 << " drawn " << n << " times for " << expected;
        }
    }
}

std::vector<ReviewEvidence> typeFourConfused(std::vector<ReviewEvidence> others)
{
    others.insert(others.begin() + 3, ReviewEvidence{5, 5, 0, 0});
    return others;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReviewShares,
    ::testing::Values(
        // 1.469 against 0.152 each (2/49 + 1/9).
        ShareCase{"the others right and fast", typeFourConfused(std::vector<ReviewEvidence>(7, {5, 0, 0, 2})),
                  0.580, 9.67},
        // Slow as a learner is, about half the time: 0.203 to 0.478.
        ShareCase{"the others sometimes slow",
                  typeFourConfused({{5, 0, 2, 2}, {5, 0, 3, 1}, {5, 0, 1, 3}, {5, 0, 4, 2}, {5, 0, 2, 2}, {5, 0, 3, 3},
                                    {5, 0, 1, 2}}),
                  0.401, 4.69},
        // The most the others can weigh when right at once: always slow, 0.611 each.
        ShareCase{"the others always slow", typeFourConfused(std::vector<ReviewEvidence>(7, {5, 0, 5, 2})), 0.256,
                  2.40}));

TEST(ReviewDraw, EqualWeightsAskEveryTypeAlikeAndNeverTwiceInARow)
{
    RandomSource random(20261216);
    const std::vector<int> drawn = drawReviewQuestions(std::vector<double>(8, 0.5), 8000, 0, random);
    std::map<int, int> counts;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        ++counts[drawn[i]];
        if (i > 0) {
            ASSERT_NE(drawn[i], drawn[i - 1]);
        }
    }
    ASSERT_EQ(counts.size(), 8u);
    for (const auto &[type, n] : counts)
        EXPECT_EQ(n, 1000) << "type " << type;
}

// Rounds of eight as a review series draws them: a heavy type under half the weight never
// comes twice in a row, nor right after the round before; over half, it repeats only as
// often as it must (a type with c of n places needs at least 2c - n - 1 repeats, one more
// when it ended the round before). Rounds of seven where it holds four places exactly: the
// one order left (first, then every other place) when the round before ended elsewhere.
TEST(ReviewDraw, RoundsRepeatATypeOnlyWhenTheCountsLeaveNoOtherWay)
{
    struct Case {
        double heavy;      // type 3's weight, the seven others 0.1 each
        bool repeatsAllowed;
        int places = 8;
        int others = 7;
    };
    for (const Case c : {Case{0.6, false}, Case{2.0, true}, Case{0.8, true, 7, 6}}) {
        std::vector<double> weights(static_cast<std::size_t>(c.others) + 1, 0.1);
        weights[2] = c.heavy;
        RandomSource random(11);
        int previous = 3;
        int heavyCount = 0;
        for (int round = 0; round < 500; ++round) {
            const std::vector<int> drawn = drawReviewQuestions(weights, c.places, previous, random);
            ASSERT_EQ(drawn.size(), static_cast<std::size_t>(c.places));
            const int inRound = static_cast<int>(std::count(drawn.begin(), drawn.end(), 3));
            heavyCount += inRound;
            int repeats = drawn.front() == previous ? 1 : 0;
            for (std::size_t i = 1; i < drawn.size(); ++i)
                repeats += drawn[i] == drawn[i - 1] ? 1 : 0;
            if (!c.repeatsAllowed) {
                ASSERT_EQ(repeats, 0) << "round " << round;
            } else {
                const int least = std::max(0, 2 * inRound - c.places - 1 + (previous == 3 ? 1 : 0));
                ASSERT_EQ(repeats, least) << "round " << round << ", " << inRound << " of " << c.places;
            }
            // Every other round ends elsewhere than on the heavy type.
            previous = round % 2 == 0 ? drawn.back() : (drawn.back() == 3 ? 1 : drawn.back());
        }
        EXPECT_NEAR(heavyCount / (500.0 * c.places), c.heavy / (c.heavy + 0.1 * c.others), 0.002) << c.heavy;
    }
}

TEST(ReviewDraw, ASingleTypeRepeats)
{
    RandomSource random(1);
    EXPECT_EQ(drawReviewQuestions({0.3}, 3, 1, random), (std::vector<int>{1, 1, 1}));
}

} // namespace
