// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics on a small history whose answers are known one by one.

#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/HistoryStore.h"
#include "history/queries/HistoryCsv.h"
#include "history/queries/HistoryQueries.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

// In order: category, chord types in play, position mode, arpeggiated, instrument. The second
// number decides what a wrong press means: with 8 types in play, cell 10 stands for none of them
// and is counted as type 0.
const HistorySettings Arpeggiated{1, 8, 1, true, 0};
const HistorySettings BlockTwelve{2, 12, 1, false, 0};

// Series A, ten days ago, arpeggiated chords of category 1; series B, yesterday, block
// chords of category 2. The comments give each answer's presses and what it adds.
class HistoryQueriesTest : public ::testing::Test {
protected:
    // Ten days ago lies outside the last 7 days and inside the last 30, so the period filters can
    // tell the two series apart. Series A is written first, which makes series B number 2 in the
    // CSV.
    void SetUp() override
    {
        const std::int64_t a = March14 - 10 * Day;
        const std::vector<QuestionRecord> seriesA = {
            question(a + 1, 3, {6, 3}, Outcome::Right, 4000, Arpeggiated),     // 3 taken for 6
            question(a + 2, 3, {6}, Outcome::GivenUp, 9000, Arpeggiated),      // 3 taken for 6, given up
            question(a + 3, 3, {3}, Outcome::Right, 2000, Arpeggiated),        // right at once
            question(a + 4, 6, {3, 6}, Outcome::Right, 5000, Arpeggiated),     // 6 taken for 3
            question(a + 5, 6, {10, 6}, Outcome::Right, 7000, Arpeggiated),    // the strip (10 not in play)
            question(a + 6, 1, {1}, Outcome::Right, 1000, Arpeggiated),
        };
        const std::int64_t b = March14 - Day;
        const std::vector<QuestionRecord> seriesB = {
            question(b + 1, 3, {6, 3}, Outcome::Right, 3000, BlockTwelve),     // 3 taken for 6
            question(b + 2, 9, {9}, Outcome::Right, 1500, BlockTwelve),
            question(b + 3, 9, {}, Outcome::Open, std::nullopt, BlockTwelve),  // left when the series ended
        };
        // Mark, question count and mean seconds are set by hand and differ from what the questions
        // would give: the times of series A average 28 / 6 = 4.67 s, not 3.5. A test reading 3.5
        // back thus proves that the stored value is used.
        writeSeries(seriesAt(a, Arpeggiated, 12.0, 6, 3.5), seriesA);
        writeSeries(seriesAt(b, BlockTwelve, 16.0, 3, 2.0), seriesB);
    }

    // Key 0 starts a new series; the key returned is passed back in, so that the following
    // questions join the same series. value() throws when a question could not be recorded, which
    // fails the test there instead of leaving a shorter history.
    void writeSeries(const SeriesRecord &series, const std::vector<QuestionRecord> &questions)
    {
        std::int64_t id = 0;
        for (const QuestionRecord &q : questions)
            id = store.record(id, series, &q).value();
    }

    // Category 0 and an empty arpeggiated leave those two unrestricted. The present is fixed at
    // March14, so the periods are counted back from the test data and not from the machine's
    // clock.
    static HistoryFilter filter(HistoryPeriod period, int category = 0, std::optional<bool> arpeggiated = {})
    {
        HistoryFilter f;
        f.period = period;
        f.category = category;
        f.arpeggiated = arpeggiated;
        f.nowUtcMs = March14;
        return f;
    }

    // The order of these three matters: the store needs the folder's path and the queries need the
    // store. Members are destroyed in reverse, so the folder outlives the store that has its file
    // open.
    TemporaryFolder folder;
    HistoryStore store{folder.path() / "history.sqlite", March14, nullptr};
    HistoryQueries queries{store};
};

// The percentages are compared exactly, so they are computed here in floating point from the
// counts: 1 right of 4 gives 25.0. questions must not be 0, as the division would give a value
// that equals nothing.
ChordTypeStatistics row(int type, int questions, int rightFirst, int givenUp, std::optional<std::int64_t> median)
{
    ChordTypeStatistics s;
    s.chordType = type;
    s.questions = questions;
    s.rightAtFirstPress = rightFirst;
    s.givenUp = givenUp;
    s.rightAtFirstPressPercent = 100.0 * rightFirst / questions;
    s.givenUpPercent = 100.0 * givenUp / questions;
    s.medianReflectionMs = median;
    return s;
}

TEST_F(HistoryQueriesTest, PerChordTypeCountsFirstPressesGiveUpsAndMedianTimes)
{
    // Only right answers enter the median: type 3 in the last 30 days, arpeggiated, has 2000 and
    // 4000 ms right and 9000 given up. The expected 3000 is the mean of the two middle times; with
    // the 9000 it would be 4000. A question left open still counts as asked, hence 2 questions for
    // type 9. Types never asked under the filter have no row, and rows go by ascending type.
    const struct {
        const char *what;
        HistoryFilter filter;
        std::vector<ChordTypeStatistics> expected;
    } cases[] = {
        {"everything", filter(HistoryPeriod::Everything),
         {row(1, 1, 1, 0, 1000), row(3, 4, 1, 1, 3000), row(6, 2, 0, 0, 6000), row(9, 2, 1, 0, 1500)}},
        {"last 7 days", filter(HistoryPeriod::LastSevenDays), {row(3, 1, 0, 0, 3000), row(9, 2, 1, 0, 1500)}},
        {"last 30 days, arpeggiated", filter(HistoryPeriod::LastThirtyDays, 0, true),
         {row(1, 1, 1, 0, 1000), row(3, 3, 1, 1, 3000), row(6, 2, 0, 0, 6000)}},
        {"category 2", filter(HistoryPeriod::Everything, 2), {row(3, 1, 0, 0, 3000), row(9, 2, 1, 0, 1500)}},
        {"block chords of category 1: none", filter(HistoryPeriod::Everything, 1, false), {}},
    };
    for (const auto &c : cases) {
        // Names the failing case, since all of them share one expectation in the loop.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(queries.chordTypes(c.filter), c.expected);
    }
}

TEST_F(HistoryQueriesTest, ConfusionsPairTheAskedTypeWithItsFirstWrongPress)
{
    // Each entry is the type asked, the type pressed first and how often. 3 taken for 6 comes from
    // a + 1, a + 2 and b + 1, the given up one included; cell 10 for 6 becomes type 0. The most
    // frequent come first, then by type asked and type pressed.
    EXPECT_EQ(queries.confusions(filter(HistoryPeriod::Everything)),
              (std::vector<Confusion>{{3, 6, 3}, {6, 0, 1}, {6, 3, 1}}));
    EXPECT_EQ(queries.confusions(filter(HistoryPeriod::LastSevenDays)), (std::vector<Confusion>{{3, 6, 1}}));
}

TEST_F(HistoryQueriesTest, APressOnTheLastCellInPlayIsAConfusionWithItsType)
{
    // The limit is inclusive: cell 8 with 8 types in play stays 8, and cell 40 with 40 in play
    // stays 40, where cell 10 among 8 became 0.
    const std::int64_t today = March14 - 1000;
    writeSeries(seriesAt(today, Arpeggiated), {question(today, 3, {8, 3}, Outcome::Right, 2000, Arpeggiated)});
    const HistorySettings allForty{10, 40, 1, true, 0};
    writeSeries(seriesAt(today + 10, allForty), {question(today + 10, 5, {40, 5}, Outcome::Right, 2000, allForty)});
    EXPECT_EQ(queries.confusions(filter(HistoryPeriod::Everything)),
              (std::vector<Confusion>{{3, 6, 3}, {3, 8, 1}, {5, 40, 1}, {6, 0, 1}, {6, 3, 1}}));
}

TEST_F(HistoryQueriesTest, SeriesGiveTheirMarkAndMeanTimeInOrder)
{
    const auto all = queries.series(filter(HistoryPeriod::Everything));
    // The sizes are asserted, not just expected, because the lines below index into the vector and
    // would read past its end.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].mark, 12.0);
    EXPECT_EQ(all[0].meanReflectionSeconds, 3.5);
    EXPECT_EQ(all[0].questions, 6);
    EXPECT_EQ(all[1].mark, 16.0);
    const auto week = queries.series(filter(HistoryPeriod::LastSevenDays));
    ASSERT_EQ(week.size(), 1u);
    // The series' own start, not the time of its first question, which is one millisecond later.
    EXPECT_EQ(week[0].startedAtUtcMs, March14 - Day);
}

TEST(FirstPressTrend, ComparesTheLatestAnswersWithTheOnesBefore)
{
    // Spells out runs of equal answers, oldest first: {{5, false}, {5, true}} gives five wrong and
    // then five right.
    const auto run = [](std::initializer_list<std::pair<int, bool>> parts) {
        std::vector<bool> answers;
        for (const auto &[count, right] : parts)
            answers.insert(answers.end(), static_cast<std::size_t>(count), right);
        return answers;
    };
    // Nine answers are too few for a trend. Ten are split into 5 and 5, and the result is a
    // difference in percentage points: 100 - 0 = 100, negative when the latest answers are worse.
    EXPECT_EQ(firstPressTrend(run({{9, true}})), std::nullopt);
    EXPECT_EQ(firstPressTrend(run({{5, false}, {5, true}})), 100.0);
    EXPECT_EQ(firstPressTrend(run({{5, true}, {5, false}})), -100.0);
    // 60 answers: the last 20 (15 right) against the 20 before (5 right); the first 20 do not count.
    EXPECT_EQ(firstPressTrend(run({{20, true}, {15, false}, {5, true}, {5, false}, {15, true}})), 50.0);
}

// Paris in March: an hour ahead of UTC.
LocalDateTime parisInMarch(std::int64_t utcMs)
{
    // The hour is fixed, so the result does not depend on the machine's time zone, but it holds
    // only for March dates before the change to summer time.
    const std::int64_t local = utcMs + 3600 * 1000;
    const std::int64_t days = local / Day; // days since 1970-01-01, here after 2024-03-01
    const std::int64_t msOfDay = local % Day;
    // Days from 1970-01-01 to 2024-03-01. March 13 is day 19795, and 19795 - 19783 + 1 = 13.
    const int march1 = 19783;
    return {2024, 3, static_cast<int>(days - march1 + 1), static_cast<int>(msOfDay / 3600000),
            static_cast<int>(msOfDay / 60000 % 60), static_cast<int>(msOfDay / 1000 % 60),
            static_cast<int>(msOfDay % 1000)};
}

TEST_F(HistoryQueriesTest, TheCsvOpensInAFrenchSpreadsheet)
{
    // A copy, oldest first: the changes below reach the CSV and not the store. answers[1] is the
    // question on type 9, the one altered so that replays, review and instrument each show a value
    // other than their default.
    auto answers = queries.answers(filter(HistoryPeriod::LastSevenDays));
    ASSERT_EQ(answers.size(), 3u);
    answers[1].question.replays = 2;
    answers[1].question.review = true;
    answers[1].question.settings.instrument = 19;
    const std::string csv = historyCsv(answers, RegionalSettings::french(), parisInMarch);
    // csv_readback.py reads these very bytes back as a spreadsheet would.
    if (const char *sample = std::getenv("ACCORDS_CSV_SAMPLE"))
        std::ofstream(sample, std::ios::binary) << csv;
    // The bytes EF BB BF mark the text as UTF-8, so that a spreadsheet reads the accents rightly.
    // Fields are parted by semicolons because the French decimal sign is the comma. Instruments
    // are shown from 1, so 19 becomes 20. The open question leaves its presses and its time empty,
    // not 0.
    EXPECT_EQ(csv,
              "\xEF\xBB\xBF"
              "date;heure;série;catégorie;positions;style;timbre;accord demandé;famille;chiffrage;notes;clics;"
              "résultat;juste du premier coup;réflexion (s);réécoutes;à revoir\r\n"
              "13/03/2024;15:07:42;2;+ Septièmes de dominante;réduites;Accords plaqués;1 – Piano acoustique;3;"
              "Accord Parfait Majeur;6 4;48 52 55;6 3;juste;non;3,000;0;non\r\n"
              "13/03/2024;15:07:42;2;+ Septièmes de dominante;réduites;Accords plaqués;20 – Orgue d'église;9;"
              "Accord de Septième de Dominante 1 esp.;7 +;48 52 55;9;juste;oui;1,500;2;oui\r\n"
              "13/03/2024;15:07:42;2;+ Septièmes de dominante;réduites;Accords plaqués;1 – Piano acoustique;9;"
              "Accord de Septième de Dominante 1 esp.;7 +;48 52 55;;sans réponse;non;;0;non\r\n");
    // Elsewhere the user's own forms: a point, a 12-hour clock, the month first.
    const std::string us = historyCsv({answers[1]}, RegionalSettings::usEnglish(), parisInMarch);
    // The leading line break ties the match to the start of a data row, so it proves that the
    // month comes first. The separator stays a semicolon here too.
    EXPECT_NE(us.find("\r\n3/13/2024;3:07:42 PM;2;"), std::string::npos) << us;
    EXPECT_NE(us.find(";1.500;"), std::string::npos) << us;
}

} // namespace

namespace {

// Everything is read from the totals the triggers keep, a period from its questions: on a
// history whose answers all lie in the last 30 days the two agree, filter by filter, also
// after the totals of an older file were built by its migration.
TEST(HistoryTotals, AgreeWithTheQuestionsTheyCountAlsoWhenBuiltByTheMigration)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.sqlite";
    {
        HistoryStore store(file, March14, nullptr);
        // A fixed seed gives the same history on every run. The unsigned arithmetic wraps around
        // by definition, and the low 8 bits are dropped because they repeat soonest in such a
        // generator. next(n) gives 0 to n - 1.
        std::uint32_t seed = 27;
        const auto next = [&seed](std::uint32_t below) {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<int>((seed >> 8) % below);
        };
        std::int64_t key = 0;
        for (int i = 0; i < 600; ++i) {
            // Braces evaluate their values from left to right, so the draws land in the same
            // fields with every compiler; a call with parentheses would not promise that.
            const HistorySettings settings{1 + next(3), 8 + 4 * next(3), 1 + next(3), next(2) == 0, 0};
            const int asked = 1 + next(16);
            std::vector<int> cells;
            for (int wrong = next(3); wrong > 0; --wrong)
                cells.push_back(1 + next(20)); // some outside the types in play
            // One question in ten is left open, one is given up, and the other eight end with the
            // right press added last.
            const int ending = next(10);
            const Outcome outcome = ending == 0 ? Outcome::Open : ending == 1 ? Outcome::GivenUp : Outcome::Right;
            if (outcome == Outcome::Right)
                cells.push_back(asked);
            // From 500 to 3400 ms in steps of 100, so that equal times are common and the medians
            // are tried with ties. An open question has no time.
            const std::optional<std::int64_t> reflection =
                outcome == Outcome::Open ? std::nullopt : std::optional<std::int64_t>(500 + 100 * next(30));
            const QuestionRecord q =
                question(March14 - 20 * Day + i * 60000, asked, cells, outcome, reflection, settings);
            // All 600 questions go under one key, a minute apart, so they span ten hours and stay
            // well inside the 30 days.
            key = store.record(key, seriesAt(March14 - 20 * Day, settings, 10.0, i + 1), &q).value();
        }
    }
    const auto compare = [&file](const char *when) {
        SCOPED_TRACE(when);
        // Opening the store is also what brings an older file up to date, so the second call of
        // this function tests the migration with the same comparisons. The store of the block
        // above is closed by then.
        HistoryStore store(file, March14, nullptr);
        ASSERT_TRUE(store.available()) << store.failure();
        HistoryQueries queries(store);
        for (int category : {0, 2})
            for (std::optional<bool> arpeggiated : {std::optional<bool>(), std::optional<bool>(false)})
                for (int width : {0, 3}) {
                    HistoryFilter everything;
                    everything.category = category;
                    everything.arpeggiated = arpeggiated;
                    everything.positionMode = width;
                    everything.nowUtcMs = March14;
                    HistoryFilter month = everything;
                    month.period = HistoryPeriod::LastThirtyDays;
                    const HistorySummary totals = queries.summary(everything);
                    const HistorySummary counted = queries.summary(month);
                    // Without this, two empty answers would agree and the comparison would prove
                    // nothing.
                    EXPECT_FALSE(totals.chordTypes.empty());
                    EXPECT_EQ(totals.chordTypes, counted.chordTypes) << category << " " << width;
                    EXPECT_EQ(totals.confusions, counted.confusions) << category << " " << width;
                }
    };
    compare("kept by the triggers");

    // The file as version 3 left it: no totals, no triggers, no new indexes, no personal set,
    // no slowness judged.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // sqlite3_exec stops at the first statement that fails, so the version is set to 3 only once
    // everything newer is gone. The questions themselves stay, for the totals to be built from. A
    // table, trigger or index added to the schema later has to be dropped here as well.
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TRIGGER questions_first_right_median; DROP TABLE first_right_median;"
                           " ALTER TABLE questions DROP COLUMN slow;"
                           " DROP TRIGGER questions_totals; DROP TABLE type_totals; DROP TABLE confusion_totals;"
                           " DROP TABLE right_reflection_totals; DROP TABLE first_right_reflection_totals;"
                           " DROP INDEX questions_latest_of_type; DROP INDEX questions_latest_of_category;"
                           " DROP INDEX questions_latest_in_category; ALTER TABLE series DROP COLUMN chord_set;"
                           " DROP TABLE progression_chords; DROP TABLE cell_memory;"
                           " DROP TABLE cell_confusions; DROP TRIGGER questions_cell_confusions;"
                           " DROP TABLE dictation_measures; DROP TABLE dictations; DROP TABLE chord_memory;"
                           " PRAGMA user_version = 3;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed first, so that no second connection holds the file while the store migrates it.
    sqlite3_close(db);
    compare("built by the migration");
}

} // namespace

namespace {

SeriesPoint seriesPoint(std::int64_t at, std::optional<double> mark, double seconds, bool review = false)
{
    // Every series has 20 questions, so the questions of a point are 20 times its series.
    return SeriesPoint{0, at, 20, mark, seconds, review};
}

// Stands in for the local day number, so that the grouping does not change with the machine's time
// zone.
std::int64_t utcDay(std::int64_t utcMs) { return utcMs / Day; }

} // namespace

// Few series: one point each. Too many: one a day, its mean and range; too many days: one a
// stretch of days, never more points than asked.
TEST(ProgressPoints, OneASeriesWhileTheyFitThenADaysMeanWithItsRange)
{
    // Midnight UTC: the integer division drops the time of day, so the small offsets below stay
    // within one day.
    const std::int64_t d0 = March14 / Day * Day;
    const std::vector<SeriesPoint> series = {
        seriesPoint(d0 + 1000, 10.0, 3.0),
        seriesPoint(d0 + 2000, std::nullopt, 5.0, true),
        seriesPoint(d0 + 3000, 16.0, 1.0),
        seriesPoint(d0 + Day + 1000, 12.0, 2.0),
    };
    // Four series with room for four points still fit, so nothing is merged. A series without a
    // mark keeps none, and the range of a single mark is that mark.
    const std::vector<ProgressPoint> each = progressPoints(series, 4, utcDay);
    ASSERT_EQ(each.size(), 4u);
    EXPECT_EQ(each[1].mark, std::nullopt);
    EXPECT_TRUE(each[1].review);
    EXPECT_EQ(each[2].markLow, 16.0);

    // One point fewer and the days are merged. The series without a mark is left out of the mean
    // mark, (10 + 16) / 2 = 13, but its time counts: (3 + 5 + 1) / 3 = 3. One review among them
    // marks the whole day.
    const std::vector<ProgressPoint> daily = progressPoints(series, 3, utcDay);
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_EQ(daily[0].seriesCount, 3);
    EXPECT_EQ(daily[0].questions, 60);
    EXPECT_EQ(daily[0].mark, 13.0) << "the mean of the marks given";
    EXPECT_EQ(daily[0].markLow, 10.0);
    EXPECT_EQ(daily[0].markHigh, 16.0);
    EXPECT_EQ(daily[0].meanReflectionSeconds, 3.0);
    EXPECT_EQ(daily[0].reflectionLow, 1.0);
    EXPECT_EQ(daily[0].reflectionHigh, 5.0);
    EXPECT_TRUE(daily[0].review);
    EXPECT_EQ(daily[1].startedAtUtcMs, d0 + Day + 1000);
    EXPECT_FALSE(daily[1].review);

    // Ten days, two series each, at most four points.
    std::vector<SeriesPoint> tenDays;
    // Ten days do not fit in four points, so days are joined. Three days a point gives a first
    // point with marks 10, 11 and 12, twice each: low 10, mean 11. Two days would need five
    // points.
    for (int day = 0; day < 10; ++day)
        for (int k = 0; k < 2; ++k)
            tenDays.push_back(seriesPoint(d0 + day * Day + k, 10.0 + day, 2.0));
    const std::vector<ProgressPoint> stretches = progressPoints(tenDays, 4, utcDay);
    ASSERT_LE(stretches.size(), 4u);
    ASSERT_GE(stretches.size(), 3u);
    int counted = 0;
    for (const ProgressPoint &p : stretches)
        counted += p.seriesCount;
    // Each series is counted once: none is lost or taken twice where two stretches meet.
    EXPECT_EQ(counted, 20);
    EXPECT_EQ(stretches[0].markLow, 10.0);
    EXPECT_EQ(stretches[0].mark, 11.0);
}

// A million answers as their series rows alone (50,000 series of 20 questions over two
// years): read from the file off the store's connection and brought down to what a plot
// can draw.
TEST(ProgressPoints, AMillionAnswersGiveAtMostTwoThousandPoints)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.sqlite";
    {
        HistoryStore store(file, March14, [](const std::string &) {});
        ASSERT_TRUE(store.available());
        sqlite3 *db = store.connection();
        // One transaction for all the rows; otherwise each insert would be committed to the disk
        // by itself.
        ASSERT_EQ(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt *insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO series (started_at, ended_at, category, chord_type_count,"
                                     " position_mode, arpeggiated, instrument, question_count, correct_count,"
                                     " wrong_count, abandon_count, mark, mean_reflection_s)"
                                     " VALUES (?1, ?1, 1, 8, 1, 0, 0, 20, 15, 5, 0, ?2, 3.5)",
                                     -1, &insert, nullptr),
                  SQLITE_OK);
        for (int i = 0; i < 50000; ++i) {
            // A statement that has run must be reset before new values can be bound to it.
            sqlite3_reset(insert);
            // 730 days / 50,000 is 1,261,440 ms, about 21 minutes, or some 68 series a day. The
            // last one falls just before March14.
            sqlite3_bind_int64(insert, 1, March14 - 730 * Day + static_cast<std::int64_t>(i) * (730 * Day / 50000));
            sqlite3_bind_double(insert, 2, i % 21);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        }
        // SQLite cannot fully close a connection that still has a prepared statement, and the
        // store closes at the end of this block.
        sqlite3_finalize(insert);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const std::vector<SeriesPoint> series = readSeries(file, {});
    ASSERT_EQ(series.size(), 50000u);
    // 50,000 series exceed 2000 points but some 730 days do not, so the result is one point a day.
    // The lower bound below leaves room for days cut differently by the local time zone.
    const std::vector<ProgressPoint> points = progressPoints(series, 2000, localDayNumber);
    EXPECT_LE(points.size(), 2000u);
    EXPECT_GE(points.size(), 700u) << "one a day";
    long long answers = 0;
    for (const ProgressPoint &p : points)
        answers += p.questions;
    // 50,000 series of 20 questions: merging has to keep the sum.
    EXPECT_EQ(answers, 1000000);
}
