// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/RandomSource.h"
#include "review/ReviewWeights.h"

#include <gtest/gtest.h>

#include <map>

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

INSTANTIATE_TEST_SUITE_P(
    Table, ReviewWeightCases,
    ::testing::Values(WeightCase{"no history", {0, 0, 0, 0}, 0.5},
                      WeightCase{"one miss", {1, 1, 0, 0}, 2.0 / 3},
                      WeightCase{"one right, fast", {1, 0, 0, 0}, 1.0 / 3},
                      WeightCase{"always missed", {10, 10, 0, 0}, 11.0 / 12},
                      WeightCase{"half missed", {10, 5, 0, 0}, 0.5},
                      WeightCase{"right but slow", {10, 0, 10, 0}, 0.5},
                      WeightCase{"taken for others", {4, 0, 0, 4}, 1.0 / 6 + 2.0 / 10},
                      WeightCase{"right and fast, ten times", {10, 0, 0, 0}, 1.0 / 12},
                      WeightCase{"right and fast, forty times: the floor", {40, 0, 0, 0}, ReviewFloor},
                      WeightCase{"missed and taken for others", {2, 2, 0, 6}, 3.0 / 4 + 3.0 / 10},
                      WeightCase{"taken for others, never asked", {0, 0, 0, 8}, 0.5 + 0.4}));

TEST(ReviewWeights, ConfusedTypesOutweighMasteredOnes)
{
    const double mastered = reviewWeight({10, 0, 0, 0});
    EXPECT_LT(mastered, reviewWeight({10, 0, 3, 0}));           // slower
    EXPECT_LT(reviewWeight({10, 0, 3, 0}), reviewWeight({10, 3, 0, 0})); // missed
    EXPECT_LT(mastered, reviewWeight({10, 0, 0, 3}));           // pressed in place of others
    EXPECT_GT(mastered, 0.0);
}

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
        EXPECT_NEAR(n, 1000, 120) << "type " << type; // about 4 standard deviations
}

// A seeded run follows the weights: with repeats excluded, type k is drawn in proportion to
// w_k over the draws where it may be drawn. One heavy type among light ones: it comes up
// about every other question, the others share the rest evenly.
TEST(ReviewDraw, SeededDrawsFollowTheWeights)
{
    std::vector<double> weights(8, reviewWeight({10, 0, 0, 0})); // 1/12 each
    weights[2] = reviewWeight({10, 10, 0, 0});                     // type 3: 11/12
    RandomSource random(7);
    const std::vector<int> drawn = drawReviewQuestions(weights, 10000, 3, random);
    EXPECT_NE(drawn.front(), 3);
    std::map<int, int> counts;
    for (int type : drawn)
        ++counts[type];
    // After a light type, type 3 has 917 of 917 + 6 x 83 tickets: 0.648; after type 3 it
    // sits out. Its share p solves p = (1 - p) x 0.648: p = 0.393.
    EXPECT_NEAR(counts[3] / 10000.0, 0.393, 0.02);
    for (int type : {1, 2, 4, 5, 6, 7, 8})
        EXPECT_NEAR(counts[type] / 10000.0, (1 - 0.393) / 7, 0.015) << "type " << type;
}

TEST(ReviewDraw, ASingleTypeRepeats)
{
    RandomSource random(1);
    EXPECT_EQ(drawReviewQuestions({0.3}, 3, 1, random), (std::vector<int>{1, 1, 1}));
}

} // namespace
