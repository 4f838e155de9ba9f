// SPDX-License-Identifier: GPL-3.0-or-later
// The cells' memories kept as answers are written: equal to those recomputed from the whole
// history, made once for a history of the version before, and the local day they count in.
#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"
#include "history/CellMemoryStore.h"
#include "history/HistorySchema.h"
#include "history/HistoryStore.h"
#include "history/LocalDay.h"
#include "trainer/SeriesSettings.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <ctime>

namespace accords {
namespace {

using namespace testhistory;
using testfiles::TemporaryFolder;
namespace fs = std::filesystem;

// A varied history: several questions a day over three weeks, right at once, right after a
// wrong press, given up with and without a press, left open with and without a press; types
// across the grid, some asked often, some once.
std::vector<QuestionRecord> variedQuestions()
{
    std::vector<QuestionRecord> questions;
    unsigned state = 12345;
    const auto draw = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int day = 0; day < 21; ++day) {
        for (int i = 0; i < 12; ++i) {
            const std::int64_t at = March14 + day * Day + i * 60'000;
            const int type = 1 + static_cast<int>(draw(3) == 0 ? draw(40) : draw(6));
            const int other = type % 40 + 1;
            switch (draw(6)) {
            case 0: questions.push_back(question(at, type, {other, type}, Outcome::Right, 2100)); break;
            case 1: questions.push_back(question(at, type, {other}, Outcome::GivenUp, 3000)); break;
            case 2: questions.push_back(question(at, type, {}, Outcome::GivenUp, 3000)); break;
            case 3: questions.push_back(question(at, type, {}, Outcome::Open, std::nullopt)); break;
            case 4: questions.push_back(question(at, type, {other}, Outcome::Open, std::nullopt)); break;
            default: questions.push_back(question(at, type, {type}, Outcome::Right, 1400)); break;
            }
        }
    }
    return questions;
}

TEST(CellMemoryStore, KeptAsAnswersAreWrittenEqualsRecomputedFromTheWholeHistory)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available());
    const std::vector<QuestionRecord> questions = variedQuestions();
    std::int64_t series = 0;
    for (const QuestionRecord &q : questions)
        series = *store.record(series, seriesAt(March14), &q);

    const CellMemories kept = readCellMemories(store);
    EXPECT_EQ(kept, recomputeCellMemories(store.connection()));

    // By hand for one type: a review per answered or pressed question, in order.
    const int type = questions.front().askedType;
    CellMemory expected;
    for (const QuestionRecord &q : questions) {
        if (q.askedType != type || (q.presses.empty() && q.outcome != Outcome::GivenUp))
            continue;
        const bool right = !q.presses.empty() && q.presses.front().cell == type;
        expected = afterReview(expected, localDayOf(q.askedAtUtcMs), right);
    }
    EXPECT_GT(expected.reviews, 10);
    EXPECT_EQ(kept[static_cast<std::size_t>(type - 1)], expected);
}

// What "Séance du jour" rebuilds itself from: the day's questions in order, and the cells'
// memories and confusions as they stood before the first of them, whatever the day holds.
TEST(CellMemoryStore, TheDaysQuestionsComeWithTheMemoriesAndConfusionsOfTheDayBefore)
{
    TemporaryFolder folder;
    const std::int64_t now = March14 + 21 * Day;
    HistoryStore store(folder.path() / "history.sqlite", now);
    ASSERT_TRUE(store.available());
    std::int64_t series = 0;
    for (const QuestionRecord &q : variedQuestions())
        series = *store.record(series, seriesAt(March14), &q);
    const std::int64_t today = localDayOf(now);
    ASSERT_EQ(readDayQuestions(store, today, now).questions.size(), 0u);
    const CellMemories cellsBefore = readCellMemories(store);
    const ConfusionCounts confusionsBefore = readConfusionCounts(store);

    HistorySettings daySession;
    daySession.category = DaySessionCategory;
    daySession.chordTypeCount = 40;
    const std::vector<QuestionRecord> day = {
        question(now - 60'000, 5, {9, 5}, Outcome::Right, 2100, daySession), // 9 taken for 5
        question(now - 50'000, 9, {9}, Outcome::Right, 900, daySession),
        question(now - 40'000, 3, {3}, Outcome::Right, 800),                 // another series
        question(now - 30'000, 6, {}, Outcome::GivenUp, 4000, daySession),
        question(now - 20'000, 7, {}, Outcome::Open, std::nullopt, daySession),
    };
    for (const QuestionRecord &q : day)
        series = *store.record(series, seriesAt(now - 60'000), &q);

    const DayQuestions read = readDayQuestions(store, today, now + 1000);
    EXPECT_EQ(read.cellsBefore, cellsBefore);
    EXPECT_EQ(read.confusionsBefore, confusionsBefore);
    // The day's start kept beside each memory, or, where it was not (a history of the
    // version before), recomputed from the questions before the day: the same.
    ASSERT_EQ(sqlite3_exec(store.connection(), "UPDATE cell_memory SET day_start_reviews = NULL WHERE asked_type = 9",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(readDayQuestions(store, today, now + 1000).cellsBefore, cellsBefore);
    ASSERT_EQ(read.questions.size(), day.size());
    const std::vector<AskedToday> asked = askedToday(read);
    const struct {
        int cell;
        bool daySession;
        std::optional<bool> right;
        int confusedWith;
        int presses;
    } expected[] = {{5, true, false, 9, 2}, {9, true, true, 0, 1}, {3, false, true, 0, 1},
                    {6, true, false, 0, 0}, {7, true, std::nullopt, 0, 0}};
    for (std::size_t i = 0; i < day.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asked[i].cell, expected[i].cell);
        EXPECT_EQ(asked[i].daySession, expected[i].daySession);
        EXPECT_EQ(asked[i].rightAtFirstPress, expected[i].right);
        EXPECT_EQ(asked[i].confusedWith, expected[i].confusedWith);
        EXPECT_EQ(read.questions[i].pressCount, expected[i].presses);
        EXPECT_EQ(read.questions[i].reflectionMs, day[i].reflectionMs);
    }
    // The day's questions moved the memories kept: rebuilt from the day before, they agree.
    CellMemories replayed = read.cellsBefore;
    for (const AskedToday &question : asked) {
        if (question.rightAtFirstPress)
            replayed[static_cast<std::size_t>(question.cell - 1)] =
                afterReview(replayed[static_cast<std::size_t>(question.cell - 1)], today, *question.rightAtFirstPress);
    }
    EXPECT_EQ(replayed, readCellMemories(store));
    EXPECT_NE(replayed, cellsBefore);
}

TEST(CellMemoryStore, AHistoryOfTheVersionBeforeIsConvertedOnce)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.sqlite";
    std::vector<QuestionRecord> questions = variedQuestions();
    for (QuestionRecord &q : questions)
        q.settings.chordTypeCount = 40; // every wrong press on a cell in play
    CellMemories recomputed{};
    ConfusionCounts confusions{};
    {
        HistoryStore store(file, March14);
        std::int64_t series = 0;
        for (const QuestionRecord &q : questions)
            series = *store.record(series, seriesAt(March14), &q);
        recomputed = recomputeCellMemories(store.connection());
        confusions = readConfusionCounts(store);
    }
    {
        // Back to version 7: the tables and trigger gone, as a file of the version before.
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "DROP TABLE cell_memory; DROP TABLE cell_confusions;"
                               " DROP TRIGGER questions_cell_confusions;"
                               " ALTER TABLE progression_chords DROP COLUMN wrong_degree_presses;"
                               " DROP TABLE dictation_measures; DROP TABLE dictations; DROP TABLE chord_memory;"
                               " PRAGMA user_version = 7;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    HistoryStore store(file, March14);
    ASSERT_TRUE(store.available());
    EXPECT_EQ(readCellMemories(store), recomputed);
    EXPECT_EQ(readConfusionCounts(store), confusions);
    EXPECT_GT(recomputed[0].reviews + recomputed[1].reviews, 0);
    EXPECT_GT(confusions[0][1] + confusions[1][2] + confusions[2][3], 0);
}

TEST(CellMemoryStore, ConfusionsAddUpOverEverySetting)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    HistorySettings all;
    all.category = 6;
    all.chordTypeCount = 40;
    HistorySettings blocks = all;
    blocks.arpeggiated = false;
    const QuestionRecord questions[] = {
        question(March14, 5, {9, 5}, Outcome::Right, 2000, all),
        question(March14 + 1000, 5, {9}, Outcome::GivenUp, 2000, blocks),
        question(March14 + 2000, 5, {2, 9}, Outcome::GivenUp, 2000, all), // only the first wrong press counts
        question(March14 + 3000, 9, {5}, Outcome::GivenUp, 2000, all),
    };
    std::int64_t series = 0;
    for (const QuestionRecord &q : questions)
        series = *store.record(series, seriesAt(March14), &q);
    const ConfusionCounts counts = readConfusionCounts(store);
    EXPECT_EQ(counts[4][8], 2);
    EXPECT_EQ(counts[4][1], 1);
    EXPECT_EQ(counts[8][4], 1);
}

TEST(LocalDay, IsTheCalendarDayWhereTheUserIs)
{
    const char *saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    setenv("TZ", "Europe/Paris", 1);
    tzset();
    // 2024-03-14 23:30 UTC is already the 15th in Paris; 22:30 UTC still the 14th.
    const std::int64_t lateOn14Utc = 1710459000000;
    EXPECT_EQ(localDayOf(lateOn14Utc), dayNumber(2024, 3, 15));
    EXPECT_EQ(localDayOf(lateOn14Utc - 3600'000), dayNumber(2024, 3, 14));
    if (saved)
        setenv("TZ", previous.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    EXPECT_EQ(dayNumber(1970, 1, 1), 0);
    EXPECT_EQ(dayNumber(2024, 3, 1) - dayNumber(2024, 2, 28), 2); // a leap year
    for (const std::int64_t day : {-1000LL, 0LL, 19797LL, 20000LL, 73000LL}) {
        const CivilDate date = civilDate(day);
        EXPECT_EQ(dayNumber(date.year, date.month, date.day), day);
    }
    EXPECT_EQ(civilDate(dayNumber(2026, 12, 17)), (CivilDate{2026, 12, 17}));
}

} // namespace
} // namespace accords
