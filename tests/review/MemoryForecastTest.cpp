// SPDX-License-Identifier: GPL-3.0-or-later
// What the memory predicted against what happened: the figures of a few reviews worked by
// hand, then learners simulated with a seeded generator: one whose answers are drawn from the
// FSRS model itself (its bins on the diagonal within their noise, its log-loss the model's
// own) and one who forgets twice as fast (its bins below the diagonal).
#include "review/MemoryForecast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

namespace accords {
namespace {

constexpr std::int64_t Monday = 20003; // 2024-10-07, a Monday

TEST(MemoryForecast, BinsLogLossRmseAndWeeksOfAFewReviews)
{
    EXPECT_EQ(weekStart(4), 4); // 1970-01-05, a Monday
    EXPECT_EQ(weekStart(Monday + 6), Monday);
    EXPECT_EQ(weekStart(Monday + 7), Monday + 7);
    EXPECT_EQ(weekStart(-1), -3);

    const std::vector<ForecastReview> reviews = {
        {Monday - 1, 0.95, false, true}, // before the period
        {Monday, 0.95, true, true},      {Monday + 1, 0.95, false, false}, {Monday + 2, 0.91, true, true},
        {Monday + 8, 0.35, false, true}, {Monday + 9, 1.0, true, false},
    };
    const MemoryForecast f = memoryForecast(reviews, Monday);
    EXPECT_EQ(f.reviews, 5);
    EXPECT_EQ(f.bins[9].count, 4);
    EXPECT_EQ(f.bins[9].right, 3);
    EXPECT_NEAR(f.bins[9].predictedMean(), (0.95 + 0.95 + 0.91 + 1.0) / 4, 1e-12);
    EXPECT_EQ(f.bins[3].count, 1);
    EXPECT_EQ(f.bins[3].right, 0);
    const double loss = -(std::log(0.95) + std::log(0.05) + std::log(0.91) + std::log(0.65) + std::log(0.9999)) / 5;
    EXPECT_NEAR(f.logLoss, loss, 1e-12);
    const double gap9 = (0.95 + 0.95 + 0.91 + 1.0) / 4 - 0.75;
    EXPECT_NEAR(f.rmseBins, std::sqrt((4 * gap9 * gap9 + 0.35 * 0.35) / 5), 1e-12);
    EXPECT_EQ(f.weeks, (std::vector<WeekRetention>{{Monday, 2, 2}, {Monday + 7, 1, 0}}));

    EXPECT_EQ(memoryForecast({}, 0).reviews, 0);
    EXPECT_EQ(memoryForecast({}, 0).logLoss, 0);
}

TEST(MemoryForecast, ReplayForecastsOnlyReviewsOnALaterDay)
{
    ForecastReplay replay;
    replay.review(3, 100, true);
    replay.review(3, 100, false); // the same day: no forecast
    replay.review(0, 101, true);  // a first review: none
    replay.review(3, 103, true);
    CellMemory cell = afterReview(afterReview({}, 100, true), 100, false);
    ASSERT_EQ(replay.reviews().size(), 1U);
    EXPECT_EQ(replay.reviews()[0], (ForecastReview{103, retrievabilityOn(cell, 103), true, 103 >= dueDay(cell)}));
}

// A learner over a year: items reviewed at a random fraction of FSRS's interval (so that
// the forecasts spread over the bins), each answer drawn with the learner's true recall.
// forgetting: how many times faster than the model the learner forgets.
std::vector<ForecastReview> simulate(double forgetting, std::uint64_t seed)
{
    std::mt19937_64 engine(seed);
    const auto uniform = [&engine] { return static_cast<double>(engine() >> 11) * 0x1.0p-53; };
    constexpr int Items = 1000;
    ForecastReplay replay;
    std::vector<CellMemory> items(Items);
    std::vector<std::int64_t> next(Items, 0);
    for (std::int64_t day = 0; day < 365; ++day) {
        for (int i = 0; i < Items; ++i) {
            if (next[static_cast<std::size_t>(i)] != day)
                continue;
            CellMemory &memory = items[static_cast<std::size_t>(i)];
            bool right = uniform() < 0.7;
            if (memory.reviews > 0) {
                const auto elapsed = static_cast<std::int64_t>(std::llround(static_cast<double>(day - memory.lastDay) * forgetting));
                right = uniform() < retrievabilityOn(memory, memory.lastDay + elapsed);
            }
            replay.review(static_cast<std::size_t>(i), day, right);
            memory = afterReview(memory, day, right);
            const auto interval = static_cast<double>(dueDay(memory) - day);
            next[static_cast<std::size_t>(i)] = day + std::max<std::int64_t>(1, std::llround(interval * (0.2 + 4.8 * uniform())));
        }
    }
    return replay.takeReviews();
}

TEST(MemoryForecast, ALearnerDrawnFromTheModelLiesOnTheDiagonal)
{
    const std::vector<ForecastReview> reviews = simulate(1.0, 20240314);
    const MemoryForecast f = memoryForecast(reviews, 0);
    ASSERT_GT(f.reviews, 5000);
    int binsChecked = 0;
    for (const ForecastBin &b : f.bins) {
        if (b.count < 100)
            continue;
        const double p = b.predictedMean();
        const double noise = std::sqrt(p * (1 - p) / b.count);
        EXPECT_NEAR(b.rightShare(), p, 3.5 * noise + 0.005) << "bin of " << b.count << " reviews";
        ++binsChecked;
    }
    EXPECT_GE(binsChecked, 4);
    // Its log-loss is the model's own: the mean entropy of its forecasts.
    double entropy = 0;
    for (const ForecastReview &r : reviews)
        entropy -= r.predicted * std::log(std::max(r.predicted, 1e-4))
                   + (1 - r.predicted) * std::log(std::max(1 - r.predicted, 1e-4));
    entropy /= static_cast<double>(reviews.size());
    EXPECT_NEAR(f.logLoss, entropy, 0.01);
    EXPECT_LT(f.rmseBins, 0.02);
}

TEST(MemoryForecast, ALearnerWhoForgetsTwiceAsFastFallsBelowIt)
{
    const MemoryForecast model = memoryForecast(simulate(1.0, 77), 0);
    const MemoryForecast f = memoryForecast(simulate(2.0, 77), 0);
    ASSERT_GT(f.reviews, 5000);
    int binsChecked = 0;
    for (const ForecastBin &b : f.bins) {
        if (b.count < 100 || b.predictedMean() > 0.97)
            continue;
        EXPECT_LT(b.rightShare(), b.predictedMean() - 0.04) << "bin of " << b.count << " reviews";
        ++binsChecked;
    }
    EXPECT_GE(binsChecked, 4);
    EXPECT_GT(f.rmseBins, 0.05);
    EXPECT_GT(f.logLoss, model.logLoss + 0.05);
    // Its due reviews are right less often than the desired 0.90.
    int due = 0;
    int right = 0;
    for (const WeekRetention &w : f.weeks) {
        due += w.due;
        right += w.right;
    }
    ASSERT_GT(due, 500);
    EXPECT_LT(static_cast<double>(right) / due, 0.80);
}

} // namespace
} // namespace accords
