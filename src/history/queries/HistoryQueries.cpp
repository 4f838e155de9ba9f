// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/queries/HistoryQueries.h"

#include "history/HistoryStore.h"
#include "history/SqliteStatement.h"
#include "theory/ChordTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <array>
#include <limits>
#include <map>
#include <string>

namespace accords {

namespace {

// Reads the answer history from SQLite and turns it into statistics, confusions, series, plot
// points and full answers. One filter is bound to the same four numbered parameters throughout. A
// summary takes one of two paths that fill the same result: over everything it reads running
// totals, over a period it tallies the questions themselves. HistoryQueries reads through the
// store's connection and reports failures there, while readSeries opens its own connection and
// shares the series query with it. The plot points are computed from series already read, without
// touching the database.
constexpr std::int64_t MillisecondsPerDay = 24LL * 3600 * 1000;

// Binds ?1 .. ?4; `prefix` names the table's columns ("" or "q.").
std::string filterClause(const char *timeColumn, const std::string &prefix = "")
{
    return std::string(" WHERE ") + prefix + timeColumn + " >= ?1 AND (?2 = 0 OR " + prefix + "category = ?2) AND (?3 = 0 OR "
           + prefix + "position_mode = ?3) AND (?4 < 0 OR " + prefix + "arpeggiated = ?4)";
}

void bindFilter(SqliteStatement &statement, const HistoryFilter &filter)
{
    statement.bind(1, filter.sinceUtcMs());
    statement.bind(2, filter.category);
    statement.bind(3, filter.positionMode);
    // The optional style becomes three values: -1 for none, which the clause reads as both styles,
    // 0 for false and 1 for true.
    statement.bind(4, filter.arpeggiated ? (*filter.arpeggiated ? 1 : 0) : -1);
}

// 100.0 comes first so that the division is done in floating point: 3 of 8 gives 37.5. A whole of
// 0 gives 0 instead of dividing by zero.
double percent(int part, int whole)
{
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

// Takes its values by copy because nth_element reorders them. No value gives none, not 0, so that
// a missing time cannot pass for an instant answer.
std::optional<std::int64_t> median(std::vector<std::int64_t> values)
{
    if (values.empty())
        return std::nullopt;
    const std::size_t middle = values.size() / 2;
    // Partial ordering is enough: the middle value lands in its place with nothing greater before
    // it. For an even count the other middle value is then the greatest of the first half. With
    // 1200, 1500, 1900 and 2400, upper is 1900, lower is 1500 and the median 1700.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    if (values.size() % 2 == 1)
        return values[middle];
    const std::int64_t upper = values[middle];
    const std::int64_t lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2;
}

} // namespace

// The periods are multiples of 24 hours counted back from nowUtcMs, not calendar days.
std::int64_t HistoryFilter::sinceUtcMs() const
{
    switch (period) {
    case HistoryPeriod::LastSevenDays: return nowUtcMs - 7 * MillisecondsPerDay;
    case HistoryPeriod::LastThirtyDays: return nowUtcMs - 30 * MillisecondsPerDay;
    case HistoryPeriod::Everything: break;
    }
    // The smallest 64-bit integer lets the condition on the time column hold for any stored
    // integer, so the same SQL serves with and without a period.
    return std::numeric_limits<std::int64_t>::min();
}

std::optional<double> firstPressTrend(const std::vector<bool> &rightAtFirstPressInOrder)
{
    const std::size_t n = rightAtFirstPressInOrder.size();
    if (n < 10)
        return std::nullopt;
    // Two windows of this size must fit in n, hence n / 2. With 11 answers it is 5: answers 6 to
    // 10 (from 0) are set against 1 to 5, and the oldest is left out. From 40 answers on it stays
    // at 20.
    const std::size_t window = std::min<std::size_t>(n / 2, 20);
    const auto rightIn = [&](std::size_t from) {
        return static_cast<int>(std::count(rightAtFirstPressInOrder.begin() + static_cast<std::ptrdiff_t>(from),
                                           rightAtFirstPressInOrder.begin() + static_cast<std::ptrdiff_t>(from + window),
                                           true));
    };
    const int latest = rightIn(n - window);
    const int before = rightIn(n - 2 * window);
    // A difference of two percentages, so it is in points and negative when the latest answers are
    // worse: 15 of 20 after 12 of 20 gives 75 - 60 = 15.
    return percent(latest, static_cast<int>(window)) - percent(before, static_cast<int>(window));
}

// An unavailable store and a failed read both give true, so a caller sees them as an empty
// history; the failed read is also reported to the store.
bool HistoryQueries::empty() const
{
    if (!m_store.available())
        return true;
    SqliteStatement query(m_store.connection(), "SELECT 1 FROM questions LIMIT 1");
    const int step = query.step();
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        m_store.fail("lecture");
    return step != SQLITE_ROW;
}

HistorySummary HistoryQueries::summary(const HistoryFilter &filter) const
{
    if (!m_store.available())
        return {};
    // The totals carry no condition on time, so they can answer for the whole history alone; a
    // period has to read its questions.
    if (filter.period == HistoryPeriod::Everything)
        return summaryFromTotals(filter);
    return summaryOfPeriod(filter);
}

// Everything: from the totals the triggers keep, and each chord type's latest questions for
// its trend, so that the rows read do not grow with the history.
HistorySummary HistoryQueries::summaryFromTotals(const HistoryFilter &filter) const
{
    HistorySummary result;
    // ?1 is missing because the totals have no time column to compare. The numbering is kept all
    // the same, so bindFilter can serve these statements too.
    const std::string settings =
        " WHERE (?2 = 0 OR category = ?2) AND (?3 = 0 OR position_mode = ?3) AND (?4 < 0 OR arpeggiated = ?4)";
    // Ends a read: a step other than SQLITE_DONE means the loop stopped on an error. The reset
    // then ends the statement's run, so that no read stays open while the next statement works.
    const auto finish = [this](SqliteStatement &query, int step) {
        if (step != SQLITE_DONE)
            m_store.fail("lecture");
        query.reset();
    };

    // The totals are split by settings, so a filter that leaves a setting open matches several
    // rows per type, which SUM and GROUP BY join. Types outside 1 to ChordTypeTotal are kept out,
    // as in summaryOfPeriod.
    SqliteStatement types(m_store.connection(),
                          "SELECT asked_type, SUM(questions), SUM(right_first), SUM(given_up) FROM type_totals"
                              + settings + " AND asked_type BETWEEN 1 AND " + std::to_string(ChordTypeTotal)
                              + " GROUP BY asked_type ORDER BY asked_type");
    bindFilter(types, filter);
    int step;
    while ((step = types.step()) == SQLITE_ROW) {
        ChordTypeStatistics statistics;
        statistics.chordType = types.integer32(0);
        statistics.questions = types.integer32(1);
        statistics.rightAtFirstPress = types.integer32(2);
        statistics.givenUp = types.integer32(3);
        statistics.rightAtFirstPressPercent = percent(statistics.rightAtFirstPress, statistics.questions);
        statistics.givenUpPercent = percent(statistics.givenUp, statistics.questions);
        result.chordTypes.push_back(statistics);
    }
    finish(types, step);

    // The median from counts by time: the middle one, or the mean of the two middle ones.
    // The counts of the settings are added up here: a GROUP BY would sort them, at ten times
    // the cost of reading them.
    SqliteStatement reflections(m_store.connection(),
                                "SELECT reflection_ms, count FROM right_reflection_totals WHERE asked_type = ?5"
                                " AND (?2 = 0 OR category = ?2) AND (?3 = 0 OR position_mode = ?3)"
                                " AND (?4 < 0 OR arpeggiated = ?4)");
    // The latest questions of a type, newest first: as many as the trend looks at.
    SqliteStatement latest(m_store.connection(),
                           "SELECT first_press IS NOT NULL AND first_press = asked_type FROM questions"
                           " INDEXED BY questions_latest_of_type WHERE asked_type = ?5"
                           " AND (?2 = 0 OR category = ?2) AND (?3 = 0 OR position_mode = ?3)"
                           " AND (?4 < 0 OR arpeggiated = ?4) ORDER BY asked_at DESC, id DESC LIMIT ?6");
    // Both statements are prepared once and run again for each type. SQLite refuses new bindings
    // on a statement still running, hence the reset before the filter is bound.
    for (ChordTypeStatistics &statistics : result.chordTypes) {
        reflections.reset();
        bindFilter(reflections, filter);
        reflections.bind(5, statistics.chordType);
        std::map<std::int64_t, std::int64_t> counts;
        std::int64_t total = 0;
        while ((step = reflections.step()) == SQLITE_ROW) {
            // The same time can come from several settings, so its counts are added. The map keeps
            // the times in ascending order, which nth relies on.
            counts[reflections.integer(0)] += reflections.integer(1);
            total += reflections.integer(1);
        }
        finish(reflections, step);
        if (total > 0) {
            // Finds the value at a 0-based index of the sorted times without expanding the counts.
            // With 1200 twice, 1500 once and 2000 once, index 2 passes the two 1200s and lands on
            // 1500.
            const auto nth = [&counts](std::int64_t index) {
                for (const auto &[ms, count] : counts) {
                    if (index < count)
                        return ms;
                    index -= count;
                }
                return counts.rbegin()->first;
            };
            // For an even total the two middle values are averaged: with the four times 1200,
            // 1200, 1500 and 2000, indexes 1 and 2 give (1200 + 1500) / 2 = 1350. For an odd
            // total, total / 2 is the middle itself.
            const std::int64_t upper = nth(total / 2);
            statistics.medianReflectionMs = total % 2 == 1 ? upper : (nth(total / 2 - 1) + upper) / 2;
        }

        // Must stay the same formula as in firstPressTrend, and the limit of 10 below as well, or
        // the trend would differ between this path and summaryOfPeriod. 11 questions give a window
        // of 5, so 10 rows are read.
        const std::size_t window = std::min<std::size_t>(static_cast<std::size_t>(statistics.questions) / 2, 20);
        if (statistics.questions >= 10) {
            latest.reset();
            bindFilter(latest, filter);
            latest.bind(5, statistics.chordType);
            latest.bind(6, static_cast<std::int64_t>(2 * window));
            std::vector<bool> flags;
            while ((step = latest.step()) == SQLITE_ROW)
                flags.push_back(latest.integer(0) != 0);
            finish(latest, step);
            // The query gives the newest first so that LIMIT keeps the latest; firstPressTrend
            // expects the oldest first.
            std::reverse(flags.begin(), flags.end());
            // The latest 2 x window in order: firstPressTrend takes the same window of them.
            if (flags.size() == 2 * window)
                statistics.trendPoints = firstPressTrend(flags);
        }
    }

    SqliteStatement confusions(m_store.connection(),
                               "SELECT asked_type, pressed, count FROM confusion_totals" + settings
                                   + " AND asked_type BETWEEN 1 AND " + std::to_string(ChordTypeTotal));
    bindFilter(confusions, filter);
    // Adds up the rows of different settings for one pair. Its key order, asked then pressed, is
    // also the order that pairs with equal counts keep through the stable sort below.
    std::map<std::pair<int, int>, int> pairs; // by asked, pressed
    while ((step = confusions.step()) == SQLITE_ROW)
        pairs[{confusions.integer32(0), confusions.integer32(1)}] += confusions.integer32(2);
    finish(confusions, step);
    for (const auto &[pair, count] : pairs)
        result.confusions.push_back({pair.first, pair.second, count});
    std::stable_sort(result.confusions.begin(), result.confusions.end(),
                     [](const Confusion &a, const Confusion &b) { return a.count > b.count; });
    return result;
}

// A period: its questions, read in the order asked.
HistorySummary HistoryQueries::summaryOfPeriod(const HistoryFilter &filter) const
{
    HistorySummary result;
    // In the order asked, through the covering index: no sorting, no grouping in SQL.
    SqliteStatement query(m_store.connection(),
                          "SELECT asked_type, outcome, first_press, reflection_ms, chord_type_count FROM questions"
                              + filterClause("asked_at") + " ORDER BY asked_at");
    bindFilter(query, filter);

    struct Tally {
        ChordTypeStatistics statistics;
        std::vector<bool> rightAtFirstPress;
        std::vector<std::int64_t> rightReflections;
    };
    // Indexed by chord type (1 .. 40) and, for confusions, by the cell pressed (0 .. 40).
    std::array<Tally, ChordTypeTotal + 1> tallies{};
    std::array<std::array<int, ChordTypeTotal + 1>, ChordTypeTotal + 1> confusions{};
    int step;
    while ((step = query.step()) == SQLITE_ROW) {
        const int asked = query.integer32(0);
        if (asked < 1 || asked > ChordTypeTotal)
            continue;
        const auto outcome = static_cast<Outcome>(query.integer32(1));
        Tally &tally = tallies[static_cast<std::size_t>(asked)];
        ++tally.statistics.questions;
        const bool pressed = !query.isNull(2);
        const int firstPress = pressed ? query.integer32(2) : 0;
        const bool rightFirst = pressed && firstPress == asked;
        // Pushed for every counted question, pressed or not, so that the vector is as long as the
        // question count and in the order asked, which the trend depends on.
        tally.rightAtFirstPress.push_back(rightFirst);
        tally.statistics.rightAtFirstPress += rightFirst ? 1 : 0;
        if (outcome == Outcome::GivenUp)
            ++tally.statistics.givenUp;
        // Times of questions given up or left open stay out of the median.
        if (outcome == Outcome::Right && !query.isNull(3))
            tally.rightReflections.push_back(query.integer(3));
        if (pressed && !rightFirst) {
            // What is in play depends on the question's own chord_type_count: with 12 types in
            // play a press on cell 15 counts as 0, with 20 it counts as 15. This also keeps the
            // index within the array for any stored cell up to ChordTypeTotal.
            const bool inPlay = firstPress >= 1 && firstPress <= query.integer32(4);
            ++confusions[static_cast<std::size_t>(asked)][static_cast<std::size_t>(inPlay ? firstPress : 0)];
        }
    }
    if (step != SQLITE_DONE)
        m_store.fail("lecture");
    for (int chordType = 1; chordType <= ChordTypeTotal; ++chordType) {
        Tally &tally = tallies[static_cast<std::size_t>(chordType)];
        if (tally.statistics.questions == 0)
            continue;
        ChordTypeStatistics statistics = tally.statistics;
        statistics.chordType = chordType;
        statistics.rightAtFirstPressPercent = percent(statistics.rightAtFirstPress, statistics.questions);
        statistics.givenUpPercent = percent(statistics.givenUp, statistics.questions);
        // The tally is not read again for its times, so the vector is moved into median's by-value
        // parameter instead of copied.
        statistics.medianReflectionMs = median(std::move(tally.rightReflections));
        statistics.trendPoints = firstPressTrend(tally.rightAtFirstPress);
        result.chordTypes.push_back(statistics);
    }
    for (int asked = 1; asked <= ChordTypeTotal; ++asked) {
        for (int pressed = 0; pressed <= ChordTypeTotal; ++pressed) {
            if (const int count = confusions[static_cast<std::size_t>(asked)][static_cast<std::size_t>(pressed)])
                result.confusions.push_back({asked, pressed, count});
        }
    }
    // The pairs were added by asked, then pressed; a stable sort keeps that order among equal
    // counts, as in summaryFromTotals.
    std::stable_sort(result.confusions.begin(), result.confusions.end(),
                     [](const Confusion &a, const Confusion &b) { return a.count > b.count; });
    return result;
}

// Computes the whole summary and drops the confusions. A caller that needs both lists does better
// with one call of summary, which reads the history once.
std::vector<ChordTypeStatistics> HistoryQueries::chordTypes(const HistoryFilter &filter) const
{
    return summary(filter).chordTypes;
}

std::vector<Confusion> HistoryQueries::confusions(const HistoryFilter &filter) const
{
    return summary(filter).confusions;
}

namespace {

// The series' query on `connection`; SQLITE_DONE in `step` when read to the end.
std::vector<SeriesPoint> seriesFrom(sqlite3 *connection, const HistoryFilter &filter, int &step)
{
    std::vector<SeriesPoint> result;
    SqliteStatement query(connection,
                          "SELECT id, started_at, question_count, mark, mean_reflection_s,"
                          " EXISTS (SELECT 1 FROM questions q WHERE q.series_id = series.id AND q.review = 1)"
                          " FROM series"
                              + filterClause("started_at") + " AND question_count > 0 ORDER BY started_at, id");
    bindFilter(query, filter);
    while ((step = query.step()) == SQLITE_ROW) {
        SeriesPoint point;
        point.seriesId = query.integer(0);
        point.startedAtUtcMs = query.integer(1);
        point.questions = query.integer32(2);
        // A series without a mark keeps none, which must stay distinct from a mark of 0: the plot
        // points leave it out of their mean.
        if (!query.isNull(3))
            point.mark = query.real(3);
        point.meanReflectionSeconds = query.real(4);
        point.review = query.integer(5) != 0;
        result.push_back(point);
    }
    return result;
}

// A point for a single series: the lowest, highest and mean values coincide. Without a mark the
// bounds are 0 and mean nothing, so mark has to be tested before they are read.
ProgressPoint pointOf(const SeriesPoint &series)
{
    ProgressPoint point;
    point.startedAtUtcMs = series.startedAtUtcMs;
    point.questions = series.questions;
    point.mark = series.mark;
    point.markLow = point.markHigh = series.mark.value_or(0);
    point.meanReflectionSeconds = point.reflectionLow = point.reflectionHigh = series.meanReflectionSeconds;
    point.review = series.review;
    return point;
}

// The series of days [first, first + days) as points, one a stretch of `days` days.
std::vector<ProgressPoint> pointsByStretch(const std::vector<SeriesPoint> &series, const std::vector<std::int64_t> &day,
                                           std::int64_t days)
{
    std::vector<ProgressPoint> points;
    const std::int64_t first = day.front();
    std::int64_t stretch = 0;
    double markSum = 0;
    int marks = 0;
    double reflectionSum = 0;
    // Closes the last point, as the means are known once its stretch is over. Both weigh each
    // series alike, whatever its number of questions: mean times of 2 s and 4 s give 3 s.
    const auto finish = [&] {
        ProgressPoint &point = points.back();
        if (marks > 0)
            point.mark = markSum / marks;
        point.meanReflectionSeconds = reflectionSum / point.seriesCount;
    };
    for (std::size_t i = 0; i < series.size(); ++i) {
        const SeriesPoint &s = series[i];
        // Stretches are counted from the first series' day, not from a calendar week or month:
        // with a first day of 100 and 7 days a stretch, day 113 falls in 13 / 7 = 1, the second
        // one.
        const std::int64_t at = (day[i] - first) / days;
        if (points.empty() || at != stretch) {
            if (!points.empty())
                finish();
            stretch = at;
            points.push_back(pointOf(s));
            // The first series' mark moves into markSum, and the point gets its mean in finish. It
            // stays none if no series of the stretch has a mark.
            points.back().mark.reset();
            markSum = reflectionSum = 0;
            marks = 0;
            if (s.mark) {
                markSum = *s.mark;
                marks = 1;
            }
            reflectionSum = s.meanReflectionSeconds;
            continue;
        }
        ProgressPoint &point = points.back();
        ++point.seriesCount;
        point.questions += s.questions;
        point.review = point.review || s.review;
        if (s.mark) {
            // The first mark replaces both bounds, because they hold the 0 of pointOf when the
            // stretch opened with a series without a mark. Marks none, 12 and 15 give 12 and 15 as
            // bounds and 13.5 as the mean.
            point.markLow = marks == 0 ? *s.mark : std::min(point.markLow, *s.mark);
            point.markHigh = marks == 0 ? *s.mark : std::max(point.markHigh, *s.mark);
            markSum += *s.mark;
            ++marks;
        }
        reflectionSum += s.meanReflectionSeconds;
        point.reflectionLow = std::min(point.reflectionLow, s.meanReflectionSeconds);
        point.reflectionHigh = std::max(point.reflectionHigh, s.meanReflectionSeconds);
    }
    if (!points.empty())
        finish();
    return points;
}

} // namespace

std::vector<SeriesPoint> HistoryQueries::series(const HistoryFilter &filter) const
{
    if (!m_store.available())
        return {};
    int step = SQLITE_DONE;
    std::vector<SeriesPoint> result = seriesFrom(m_store.connection(), filter, step);
    if (step != SQLITE_DONE)
        m_store.fail("lecture");
    return result;
}

std::vector<SeriesPoint> readSeries(const std::filesystem::path &file, const HistoryFilter &filter)
{
    sqlite3 *connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails, and it has to be closed too;
        // closing a null one does nothing.
        sqlite3_close_v2(connection);
        return {};
    }
    // Waits for a lock held by another connection, such as the store's while it writes, instead of
    // failing at once.
    sqlite3_busy_timeout(connection, HistoryStore::BusyTimeoutMs);
    int step = SQLITE_DONE;
    std::vector<SeriesPoint> result = seriesFrom(connection, filter, step);
    sqlite3_close_v2(connection);
    return result;
}

std::int64_t localDayNumber(std::int64_t utcMs)
{
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Days from a civil date (Howard Hinnant's algorithm), so that a day has one number
    // whatever its length across a change of daylight saving time.
    int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    // The year is taken to begin in March, so that a leap day comes last and does not shift the
    // months after it. January and February belong to the year before.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // With March as month 0, this gives the days before the month: 1 March gives 0, 1 January
    // gives (153 * 10 + 2) / 5 = 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years always have 146097 days. 1 January 2024 gives 5 * 146097 + 8706 = 739191 and 1
    // March 2024 gives 739251, 60 days later with the leap day.
    return std::int64_t{era} * 146097 + dayOfEra;
}

std::vector<ProgressPoint> progressPoints(const std::vector<SeriesPoint> &series, std::size_t maxPoints,
                                          const std::function<std::int64_t(std::int64_t utcMs)> &dayOf)
{
    std::vector<ProgressPoint> points;
    // Few enough series keep one point each. An empty list also leaves here when maxPoints is 0,
    // so front() and back() below have a value.
    if (series.size() <= maxPoints) {
        points.reserve(series.size());
        for (const SeriesPoint &s : series)
            points.push_back(pointOf(s));
        return points;
    }
    std::vector<std::int64_t> day;
    day.reserve(series.size());
    for (const SeriesPoint &s : series)
        day.push_back(dayOf(s.startedAtUtcMs));
    // Stretches of one day, or of as many as keep the points within maxPoints.
    const std::int64_t span = day.back() - day.front() + 1;
    // The span divided by maxPoints, rounded up: 100 days in at most 30 points need (100 + 29) /
    // 30 = 4 days, which makes 25 stretches.
    std::int64_t days = std::max<std::int64_t>(1, (span + static_cast<std::int64_t>(maxPoints) - 1)
                                                      / static_cast<std::int64_t>(std::max<std::size_t>(maxPoints, 1)));
    // The days are counted again from the result, since day numbers that step back in the list
    // open additional points; stretches then grow by a day until the points fit.
    for (;; ++days) {
        points = pointsByStretch(series, day, days);
        if (points.size() <= maxPoints)
            return points;
    }
}

std::vector<AnswerRow> HistoryQueries::answers(const HistoryFilter &filter) const
{
    std::vector<AnswerRow> result;
    if (!m_store.available())
        return result;
    // The left join gives a row per press and still one row for a question without a press.
    // Ordering by time, then id, keeps a question's rows together, and the ordinal puts its first
    // press in front, where historyCsv looks for it.
    SqliteStatement query(m_store.connection(),
                          "SELECT q.id, q.series_id, q.asked_at, q.category, q.chord_type_count, q.position_mode,"
                          " q.arpeggiated, q.instrument, q.asked_type, q.chord_notes, q.outcome, q.reflection_ms,"
                          " q.replays, q.review, p.cell, p.ms_after_asked, q.comparisons, p.played_notes,"
                          " (SELECT s.chord_set FROM series s WHERE s.id = q.series_id)"
                          " FROM questions q LEFT JOIN presses p ON p.question_id = q.id"
                              + filterClause("asked_at", "q.") + " ORDER BY q.asked_at, q.id, p.ordinal");
    bindFilter(query, filter);
    std::int64_t lastId = 0;
    int step;
    while ((step = query.step()) == SQLITE_ROW) {
        const std::int64_t id = query.integer(0);
        // A change of id starts a new answer; further rows of the same question add their press
        // alone. The test for empty lets the first row through whatever its id, even the initial
        // 0.
        if (result.empty() || id != lastId) {
            lastId = id;
            AnswerRow row;
            row.seriesId = query.integer(1);
            QuestionRecord &q = row.question;
            q.askedAtUtcMs = query.integer(2);
            q.settings = {query.integer32(3), query.integer32(4), query.integer32(5), query.integer(6) != 0,
                          query.integer32(7)};
            q.askedType = query.integer32(8);
            q.chordNotes = query.text(9);
            q.outcome = static_cast<Outcome>(query.integer32(10));
            if (!query.isNull(11))
                q.reflectionMs = query.integer(11);
            q.replays = query.integer32(12);
            q.review = query.integer(13) != 0;
            q.comparisons = query.integer32(16);
            if (!query.isNull(18))
                q.settings.chordSet = query.text(18); // a personal set is kept with its series
            result.push_back(std::move(row));
        }
        // A null cell is the left join's row for a question without a press, so its list of
        // presses stays empty.
        if (!query.isNull(14))
            result.back().question.presses.push_back(
                {query.integer32(14), query.integer(15), query.isNull(17) ? std::string() : query.text(17)});
    }
    if (step != SQLITE_DONE)
        m_store.fail("lecture");
    return result;
}

} // namespace accords
