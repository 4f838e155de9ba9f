// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryRecords.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace accords {

class HistoryStore;

enum class HistoryPeriod { LastSevenDays, LastThirtyDays, Everything };

// Which answers the statistics count.
struct HistoryFilter {
    HistoryPeriod period = HistoryPeriod::Everything;
    int category = 0;                 // 0: every category
    int positionMode = 0;             // 0: every voicing width
    std::optional<bool> arpeggiated;  // none: both styles
    std::int64_t nowUtcMs = 0;        // the period ends here

    // The earliest instant counted.
    std::int64_t sinceUtcMs() const;
};

struct ChordTypeStatistics {
    int chordType = 0;
    int questions = 0;
    int rightAtFirstPress = 0;
    int givenUp = 0;
    double rightAtFirstPressPercent = 0;
    double givenUpPercent = 0;
    // Of the questions answered right; over everything, to the tenth of a second below.
    std::optional<std::int64_t> medianReflectionMs;
    // The change of rightAtFirstPressPercent, in points, from the earlier to the latest
    // answers (see firstPressTrend); none with too few answers.
    std::optional<double> trendPoints;

    bool operator==(const ChordTypeStatistics &) const = default;
};

// How often a chord type's first wrong press was on another cell. Pressed 0 stands for a
// press on no chord type in play (the strip below the grid's last row).
struct Confusion {
    int asked = 0;
    int pressed = 0;
    int count = 0;

    bool operator==(const Confusion &) const = default;
};

struct SeriesPoint {
    std::int64_t seriesId = 0;
    std::int64_t startedAtUtcMs = 0;
    int questions = 0;
    std::optional<double> mark; // out of 20
    double meanReflectionSeconds = 0;
    bool review = false;        // its questions were drawn by the review weights

    bool operator==(const SeriesPoint &) const = default;
};

// One point of the progress plots: a series, or, when the series are too many to draw one
// each, the mean of a stretch of days (one day, or more when even the days are too many)
// with the lowest and highest value of its series.
struct ProgressPoint {
    std::int64_t startedAtUtcMs = 0; // the series' start, or its stretch's first series'
    int seriesCount = 1;
    int questions = 0;          // of all its series
    std::optional<double> mark; // out of 20; the mean of the series that have one
    double markLow = 0;
    double markHigh = 0;
    double meanReflectionSeconds = 0;
    double reflectionLow = 0;
    double reflectionHigh = 0;
    bool review = false; // one of its series at least was a review series

    bool operator==(const ProgressPoint &) const = default;
};

// The series as at most maxPoints points: one a series while they fit; otherwise one for each
// stretch of days (dayOf: a day's number, from a UTC time), of one day or of as many as it
// takes. The series come oldest first, as HistoryQueries::series gives them.
std::vector<ProgressPoint> progressPoints(const std::vector<SeriesPoint> &series, std::size_t maxPoints,
                                          const std::function<std::int64_t(std::int64_t utcMs)> &dayOf);
// The local day (the process's time zone, not its locale) of a UTC time: a day's number.
std::int64_t localDayNumber(std::int64_t utcMs);

// HistoryQueries::series from a read-only connection of its own on `file`, for a thread other
// than the store's; what was read before a failure (which it does not report).
std::vector<SeriesPoint> readSeries(const std::filesystem::path &file, const HistoryFilter &filter);

struct AnswerRow {
    std::int64_t seriesId = 0;
    QuestionRecord question;
};

struct HistorySummary {
    std::vector<ChordTypeStatistics> chordTypes;
    std::vector<Confusion> confusions;
};

// Right-at-first-press answers of one chord type in the order asked: the latest
// min(n / 2, 20) against as many before them, in points; none under 10 answers.
std::optional<double> firstPressTrend(const std::vector<bool> &rightAtFirstPressInOrder);

// The statistics of the history, as plain values. A failed read reports through the store
// and gives what was read.
class HistoryQueries {
public:
    explicit HistoryQueries(HistoryStore &store) : m_store(store) {}

    // True when not one question is kept, whatever the filter.
    bool empty() const;
    // The two below from one reading of the answers.
    HistorySummary summary(const HistoryFilter &filter) const;
    // One entry per chord type asked, by chord type.
    std::vector<ChordTypeStatistics> chordTypes(const HistoryFilter &filter) const;
    // Asked type x first wrong press, the most frequent first (then by asked, pressed).
    std::vector<Confusion> confusions(const HistoryFilter &filter) const;
    // Series with at least one question, the oldest first.
    std::vector<SeriesPoint> series(const HistoryFilter &filter) const;
    // Every answer with its presses, the oldest first.
    std::vector<AnswerRow> answers(const HistoryFilter &filter) const;

private:
    HistorySummary summaryFromTotals(const HistoryFilter &filter) const;
    HistorySummary summaryOfPeriod(const HistoryFilter &filter) const;

    HistoryStore &m_store;
};

} // namespace accords
