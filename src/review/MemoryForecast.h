// SPDX-License-Identifier: GPL-3.0-or-later
// What the memory predicted against what happened ("Prévisions"): for each review of an item
// (a cell of the grid, a chord in a key) made a day or more after its last one, the recall
// FSRS gave it on that day, and whether the answer was right at the first press. Put in ten
// bins of predicted recall, with the log-loss and the bins' RMSE by which srs-benchmark
// judges a scheduler, and the retention of each week's due reviews beside the desired 0.90.
#pragma once

#include "review/CellMemory.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace accords {

struct ForecastReview {
    std::int64_t day = 0;  // local day number
    double predicted = 0;  // FSRS's recall on that day, before the answer
    bool right = false;    // right at the first press
    bool due = false;      // the day had reached its item's due day

    bool operator==(const ForecastReview &) const = default;
};

// Replays reviews in the order they were made, each item's memory moved as its cell's is
// (afterReview); notes a forecast for each review on a later day than its item's last (on
// the same day FSRS's short-term rule holds, and srs-benchmark leaves those out too).
class ForecastReplay {
public:
    // item: any small number naming the item (a cell, a chord in a key).
    void review(std::size_t item, std::int64_t day, bool right);
    const std::vector<ForecastReview> &reviews() const { return m_reviews; }
    std::vector<ForecastReview> takeReviews() { return std::move(m_reviews); }

private:
    std::vector<CellMemory> m_items;
    std::vector<ForecastReview> m_reviews;
};

struct ForecastBin {
    int count = 0;
    int right = 0;
    double predictedSum = 0;

    double predictedMean() const { return count ? predictedSum / count : 0; }
    double rightShare() const { return count ? static_cast<double>(right) / count : 0; }
};

struct WeekRetention {
    std::int64_t firstDay = 0; // its Monday
    int due = 0;               // due reviews in it
    int right = 0;             // of them, right at the first press

    bool operator==(const WeekRetention &) const = default;
};

struct MemoryForecast {
    static constexpr int BinCount = 10;
    // A bin of fewer reviews says too little: its share is drawn grey.
    static constexpr int ThinBin = 20;

    std::array<ForecastBin, BinCount> bins{}; // bins[k]: predicted recall in [k/10, (k+1)/10), 1.0 in the last
    int reviews = 0;
    // Mean of -(y ln p + (1 - y) ln(1 - p)), p kept within [0.0001, 0.9999] as srs-benchmark does.
    double logLoss = 0;
    // sqrt(sum over bins of count (mean predicted - share right)^2 / reviews).
    double rmseBins = 0;
    std::vector<WeekRetention> weeks; // oldest first, only weeks with due reviews
};

// The forecast of the reviews made on fromDay or after.
MemoryForecast memoryForecast(const std::vector<ForecastReview> &reviews, std::int64_t fromDay);
// The Monday of the week that holds `day`.
std::int64_t weekStart(std::int64_t day);

} // namespace accords
