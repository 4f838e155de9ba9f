// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/MemoryForecast.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace accords {

// Turns a run of answers into recall forecasts, then scores those forecasts.
// ForecastReplay::review takes the recall from an item's memory before the answer moves that
// memory on, so answers must come in the order they were made. The recorded list then goes to
// memoryForecast, which sums it in one pass, with weekStart giving the key that groups days into
// weeks.
void ForecastReplay::review(std::size_t item, std::int64_t day, bool right)
{
    if (item >= m_items.size())
        m_items.resize(item + 1);
    CellMemory &memory = m_items[item];
    if (memory.reviews > 0 && day > memory.lastDay)
        m_reviews.push_back({day, retrievabilityOn(memory, day), right, day >= dueDay(memory)});
    memory = afterReview(memory, day, right);
}

std::int64_t weekStart(std::int64_t day)
{
    // Day 0, 1970-01-01, was a Thursday: day 4 a Monday.
    const std::int64_t sinceMonday = ((day - 4) % 7 + 7) % 7;
    // Day 3, a Sunday, is 6 days past its Monday and gives day -3.
    return day - sinceMonday;
}

MemoryForecast memoryForecast(const std::vector<ForecastReview> &reviews, std::int64_t fromDay)
{
    MemoryForecast forecast;
    std::map<std::int64_t, WeekRetention> weeks;
    double loss = 0;
    for (const ForecastReview &r : reviews) {
        if (r.day < fromDay)
            continue;
        // A recall of 0.87 goes to bin 8; 1.0 would give 10, so the clamp puts it in bin 9.
        const int bin = std::clamp(static_cast<int>(std::floor(r.predicted * MemoryForecast::BinCount)), 0,
                                   MemoryForecast::BinCount - 1);
        ForecastBin &b = forecast.bins[static_cast<std::size_t>(bin)];
        ++b.count;
        b.right += r.right ? 1 : 0;
        b.predictedSum += r.predicted;
        // Keeps both logarithms finite: a wrong answer at recall 1.0 costs about 9.2, not
        // infinity.
        const double p = std::clamp(r.predicted, 0.0001, 0.9999);
        loss -= r.right ? std::log(p) : std::log(1 - p);
        ++forecast.reviews;
        if (r.due) {
            WeekRetention &week = weeks[weekStart(r.day)];
            week.firstDay = weekStart(r.day);
            ++week.due;
            week.right += r.right ? 1 : 0;
        }
    }
    if (forecast.reviews > 0) {
        forecast.logLoss = loss / forecast.reviews;
        double squares = 0;
        for (const ForecastBin &b : forecast.bins) {
            const double gap = b.predictedMean() - b.rightShare();
            squares += b.count * gap * gap;
        }
        forecast.rmseBins = std::sqrt(squares / forecast.reviews);
    }
    // The map is ordered by Monday, so the weeks come out oldest first.
    for (const auto &[day, week] : weeks)
        forecast.weeks.push_back(week);
    return forecast;
}

} // namespace accords
