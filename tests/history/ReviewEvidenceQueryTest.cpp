// SPDX-License-Identifier: GPL-3.0-or-later
// What a review series learns from the history, on a small history known answer by answer,
// and on seeded histories against the rule read in one pass over the whole category.

#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/HistorySchema.h"
#include "history/HistoryStore.h"
#include "history/queries/ReviewEvidenceQuery.h"
#include "history/SlownessJudge.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace accords {
void PrintTo(const ReviewEvidence &e, std::ostream *out)
{
    *out << "{" << e.questions << ", " << e.missed << ", " << e.slow << ", " << e.pressedInstead << "}";
}
} // namespace accords

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

const HistorySettings CategoryOne{1, 8, 1, true, 0};
const HistorySettings CategoryTwo{2, 12, 1, true, 0};

class ReviewEvidenceQuery : public ::testing::Test {
protected:
    void write(const HistorySettings &settings, const std::vector<QuestionRecord> &questions)
    {
        std::int64_t id = 0;
        for (const QuestionRecord &q : questions)
            id = store.record(id, seriesAt(March14 - Day, settings), &q).value();
    }

    TemporaryFolder folder;
    HistoryStore store{folder.path() / "history.sqlite", March14, nullptr};
};

TEST_F(ReviewEvidenceQuery, CountsMissesSlowAnswersAndConfusionsPerType)
{
    const std::int64_t t = March14 - Day;
    // Another category's answers stay out, its fast right answers out of the median too:
    // taken in, they would make every right answer below slow.
    std::vector<QuestionRecord> two = {question(t - 100, 3, {7, 3}, Outcome::Right, 9000, CategoryTwo)};
    for (int i = 0; i < 20; ++i)
        two.push_back(question(t - 90 + i, 1 + i % 8, {1 + i % 8}, Outcome::Right, 100, CategoryTwo));
    write(CategoryTwo, two);

    // A right first press is slow when slower than the median of the category's right
    // first presses before it (the lower one of an even count).
    std::vector<QuestionRecord> one = {
        question(t + 1, 3, {6, 3}, Outcome::Right, 4000, CategoryOne), // 3 missed, taken for 6
        question(t + 2, 3, {6}, Outcome::GivenUp, 9000, CategoryOne),  // 3 missed again, and given up
        question(t + 3, 3, {3}, Outcome::Right, 2000, CategoryOne),    // the first right one: not slow
        question(t + 4, 1, {1}, Outcome::Right, 1000, CategoryOne),    // median 2000 before it
        question(t + 5, 1, {1}, Outcome::Right, 5000, CategoryOne),    // median 1000 before it: slow
        question(t + 6, 2, {2}, Outcome::Right, 3000, CategoryOne),    // median 2000 before it: slow
        question(t + 7, 4, {}, Outcome::Open, std::nullopt, CategoryOne), // never ended: not counted
        question(t + 8, 7, {}, Outcome::GivenUp, 3000, CategoryOne),      // given up without a press: missed
    };
    // Type 5, twelve times right and fast: only its last ten count, and coming later they
    // leave type 1's 1000 ms as it was judged.
    for (int i = 0; i < 12; ++i)
        one.push_back(question(t + 10 + i, 5, {5}, Outcome::Right, 500, CategoryOne));
    write(CategoryOne, one);

    const std::vector<ReviewEvidence> evidence = reviewEvidence(store, Category::Triads, 8);
    ASSERT_EQ(evidence.size(), 8u);
    const std::vector<ReviewEvidence> expected = {
        {2, 0, 1, 0},  // 1: 5000 ms slow
        {1, 0, 1, 0},  // 2
        {3, 2, 0, 0},  // 3: two misses, one right
        {0, 0, 0, 0},  // 4: open only
        {10, 0, 0, 0}, // 5
        {0, 0, 0, 2},  // 6: pressed twice for type 3
        {1, 1, 0, 0},  // 7: given up, no press
        {0, 0, 0, 0},
    };
    EXPECT_EQ(evidence, expected);
    EXPECT_TRUE(anyEvidence(evidence));
    EXPECT_GT(reviewWeight(evidence[2]), reviewWeight(evidence[4]));
}

TEST_F(ReviewEvidenceQuery, NothingOfTheCategoryGivesNoEvidence)
{
    write(CategoryTwo, {question(March14 - Day, 3, {7, 3}, Outcome::Right, 9000, CategoryTwo)});
    EXPECT_FALSE(anyEvidence(reviewEvidence(store, Category::Triads, 8)));

    std::ofstream(folder.path() / "a-file") << "not a folder";
    HistoryStore unavailable(folder.path() / "a-file" / "history.sqlite", March14, nullptr);
    ASSERT_FALSE(unavailable.available());
    const std::vector<ReviewEvidence> none = reviewEvidence(unavailable, Category::Triads, 8);
    EXPECT_EQ(none.size(), 8u);
    EXPECT_FALSE(anyEvidence(none));
}

// The rule in one pass over the category's questions in the order asked: each right first
// press judged against the lower median of those before it, then each type's last
// questions that ended, and the category's last questions' wrong first presses.
struct OnePass {
    std::map<std::int64_t, bool> slow; // by question id, every question of the category
    std::vector<ReviewEvidence> evidence;
};

OnePass onePass(sqlite3 *db, int category, int chordTypeCount)
{
    struct Row {
        int asked = 0;
        int first = 0;
        int outcome = 0;
        bool slow = false;
    };
    std::vector<Row> rows;
    std::vector<std::int64_t> before; // sorted
    OnePass result;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT id, asked_type, first_press, outcome, reflection_ms FROM questions"
                       " WHERE category = ? ORDER BY asked_at, id",
                       -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, category);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Row row{sqlite3_column_int(statement, 1), sqlite3_column_int(statement, 2), sqlite3_column_int(statement, 3)};
        if (row.outcome == 1 && row.first == row.asked && sqlite3_column_type(statement, 4) != SQLITE_NULL) {
            const std::int64_t ms = sqlite3_column_int64(statement, 4);
            row.slow = !before.empty() && ms > before[(before.size() - 1) / 2];
            before.insert(std::upper_bound(before.begin(), before.end(), ms), ms);
        }
        result.slow[sqlite3_column_int64(statement, 0)] = row.slow;
        rows.push_back(row);
    }
    sqlite3_finalize(statement);

    result.evidence.resize(static_cast<std::size_t>(chordTypeCount));
    for (int type = 1; type <= chordTypeCount; ++type) {
        ReviewEvidence &e = result.evidence[static_cast<std::size_t>(type - 1)];
        for (auto row = rows.rbegin(); row != rows.rend() && e.questions < ReviewWindowQuestions; ++row) {
            if (row->asked != type || row->outcome == 0)
                continue;
            ++e.questions;
            e.missed += row->outcome == 2 || (row->first != 0 && row->first != type) ? 1 : 0;
            e.slow += row->slow ? 1 : 0;
        }
    }
    const std::size_t last = static_cast<std::size_t>(ReviewWindowQuestions * chordTypeCount);
    for (std::size_t i = rows.size() > last ? rows.size() - last : 0; i < rows.size(); ++i) {
        if (rows[i].first >= 1 && rows[i].first <= chordTypeCount && rows[i].first != rows[i].asked)
            ++result.evidence[static_cast<std::size_t>(rows[i].first - 1)].pressedInstead;
    }
    return result;
}

// The flags as written, by question id.
std::map<std::int64_t, bool> slowFlags(sqlite3 *db, int category)
{
    std::map<std::int64_t, bool> flags;
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, slow FROM questions WHERE category = ?", -1, &statement, nullptr);
    sqlite3_bind_int(statement, 1, category);
    while (sqlite3_step(statement) == SQLITE_ROW)
        flags[sqlite3_column_int64(statement, 0)] = sqlite3_column_int(statement, 1) != 0;
    sqlite3_finalize(statement);
    return flags;
}

const HistorySettings SeededCategories[] = {CategoryOne, CategoryTwo};

// Made-up answers of categories 1 and 2, asked about a second apart, with their times to the
// answer; whole tenths of a second mostly, so that many are equal; now and then two asked
// in the same millisecond.
class SeededAnswers {
public:
    explicit SeededAnswers(std::uint32_t seed) : m_seed(seed) {}

    QuestionRecord next(std::int64_t &askedAt)
    {
        if (draw(20) != 0)
            askedAt += 200 + draw(1600);
        const HistorySettings &settings = SeededCategories[draw(2)];
        const int asked = 1 + draw(settings.chordTypeCount);
        std::vector<int> cells;
        const int ending = draw(20);
        const Outcome outcome = ending == 0 ? Outcome::Open : ending < 3 ? Outcome::GivenUp : Outcome::Right;
        if (draw(4) == 0 || outcome == Outcome::GivenUp) {
            for (int wrong = 1 + draw(2); wrong > 0; --wrong)
                cells.push_back(1 + draw(settings.chordTypeCount + 4)); // a few outside the types in play
        }
        if (outcome == Outcome::Right)
            cells.push_back(asked);
        std::optional<std::int64_t> ms;
        if (outcome != Outcome::Open)
            ms = draw(4) == 0 ? 400 + draw(6000) : 100 * (4 + draw(40));
        return question(askedAt, asked, cells, outcome, ms, settings);
    }

    int draw(int below)
    {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<int>((m_seed >> 8) % static_cast<std::uint32_t>(below));
    }

private:
    std::uint32_t m_seed;
};

// How the program writes them: two trainers on the same file, each answer written when it is
// answered, so that one trainer's later question is often written before the other's earlier
// one; one trainer's clock five minutes behind for a while (its answers written among
// later-asked ones); and, for a stretch, another program holding the lock, the answers kept
// and written with the next write that goes through.
void writeAsTrainersDo(const fs::path &file, SeededAnswers &answers, std::int64_t from, int count)
{
    struct Trainer {
        std::unique_ptr<HistoryStore> store;
        std::int64_t seriesKey = 0;
    };
    Trainer trainers[2];
    for (Trainer &t : trainers) {
        t.store = std::make_unique<HistoryStore>(file, March14, nullptr);
        t.store->setBusyTimeouts(1, 2000);
    }
    struct Answer {
        std::int64_t answeredAt;
        int trainer;
        QuestionRecord question;
    };
    std::vector<Answer> pending;
    std::int64_t askedAt = from;
    for (int i = 0; i < count; ++i) {
        const int trainer = answers.draw(2);
        QuestionRecord q = answers.next(askedAt);
        if (trainer == 1 && i > count / 3 && i < count / 2)
            q.askedAtUtcMs -= 5 * 60000;
        pending.push_back({askedAt + q.reflectionMs.value_or(0) + answers.draw(4000), trainer, q});
    }
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Answer &a, const Answer &b) { return a.answeredAt < b.answeredAt; });

    sqlite3 *locker = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &locker), SQLITE_OK);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (i == pending.size() * 2 / 3) {
            ASSERT_EQ(sqlite3_exec(locker, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        if (i == pending.size() * 2 / 3 + 40) {
            ASSERT_EQ(sqlite3_exec(locker, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
            EXPECT_GT(trainers[0].store->pendingAnswers() + trainers[1].store->pendingAnswers(), 30u);
        }
        Trainer &t = trainers[pending[i].trainer];
        const QuestionRecord &q = pending[i].question;
        t.seriesKey = t.store->record(t.seriesKey, seriesAt(from, q.settings), &q).value();
    }
    sqlite3_close(locker);
    for (Trainer &t : trainers) {
        t.store->finish();
        EXPECT_EQ(t.store->pendingWrites(), 0u) << t.store->failure();
    }
}

// The flags and the evidence as the bounded read gives them equal the one-pass rule's, in
// each category of the history at `file`.
void expectTheOnePassRule(const fs::path &file)
{
    HistoryStore store(file, March14, nullptr);
    ASSERT_TRUE(store.available()) << store.failure();
    for (const HistorySettings &settings : SeededCategories) {
        SCOPED_TRACE(settings.category);
        const OnePass expected = onePass(store.connection(), settings.category, settings.chordTypeCount);
        ASSERT_GT(expected.slow.size(), 300u);
        EXPECT_GT(std::count_if(expected.slow.begin(), expected.slow.end(), [](const auto &s) { return s.second; }),
                  50);
        EXPECT_EQ(slowFlags(store.connection(), settings.category), expected.slow);
        EXPECT_EQ(reviewEvidence(store, categoryOf(settings.category), settings.chordTypeCount), expected.evidence);
    }
}

TEST(ReviewEvidenceBoundedRead, EqualsTheOnePassRuleOnAHistoryWrittenOutOfOrder)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.sqlite";
    SeededAnswers answers(2027);
    writeAsTrainersDo(file, answers, March14 - 10 * Day, 1200);
    expectTheOnePassRule(file);
}

// A history written by the version before, its rows as any writer may have put them (not in
// the order asked): its flags are judged by the migration's pass; the answers written after
// it are judged as they come, from the pivots the migration left.
TEST(ReviewEvidenceBoundedRead, EqualsTheOnePassRuleAfterTheMigrationOfAVersionSixFile)
{
    TemporaryFolder folder;
    const fs::path file = folder.path() / "history.sqlite";
    SeededAnswers answers(6);
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        for (int step = 0; step < 6; ++step)
            ASSERT_EQ(sqlite3_exec(db, historyMigrationSteps()[static_cast<std::size_t>(step)], nullptr, nullptr,
                                   nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "PRAGMA user_version = 6; BEGIN;"
                               " INSERT INTO series (id, started_at, category, chord_type_count, position_mode,"
                               " arpeggiated, instrument, question_count, correct_count, wrong_count, abandon_count,"
                               " mean_reflection_s) VALUES (1, 0, 1, 8, 1, 1, 0, 0, 0, 0, 0, 0)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        std::vector<QuestionRecord> questions;
        std::int64_t askedAt = March14 - 20 * Day;
        for (int i = 0; i < 1200; ++i)
            questions.push_back(answers.next(askedAt));
        for (std::size_t i = 0; i + 1 < questions.size(); i += 2 + static_cast<std::size_t>(answers.draw(5)))
            std::swap(questions[i], questions[i + 1]);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO questions (series_id, asked_at, category, chord_type_count, position_mode,"
                           " arpeggiated, instrument, asked_type, chord_notes, first_press, press_count, outcome,"
                           " reflection_ms, replays) VALUES (1, ?, ?, ?, 1, 1, 0, ?, '485255', ?, ?, ?, ?, 0)",
                           -1, &insert, nullptr);
        for (const QuestionRecord &q : questions) {
            sqlite3_reset(insert);
            sqlite3_bind_int64(insert, 1, q.askedAtUtcMs);
            sqlite3_bind_int(insert, 2, q.settings.category);
            sqlite3_bind_int(insert, 3, q.settings.chordTypeCount);
            sqlite3_bind_int(insert, 4, q.askedType);
            if (q.presses.empty())
                sqlite3_bind_null(insert, 5);
            else
                sqlite3_bind_int(insert, 5, q.presses.front().cell);
            sqlite3_bind_int(insert, 6, static_cast<int>(q.presses.size()));
            sqlite3_bind_int(insert, 7, static_cast<int>(q.outcome));
            if (q.reflectionMs)
                sqlite3_bind_int64(insert, 8, *q.reflectionMs);
            else
                sqlite3_bind_null(insert, 8);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
        }
        sqlite3_finalize(insert);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    expectTheOnePassRule(file);

    writeAsTrainersDo(file, answers, March14 - 20 * Day + 1200 * 1000, 600);
    expectTheOnePassRule(file);
}

// An answer written after others asked later (a clock set back): up to the cap, the later
// ones are judged again with it; past the cap they keep their flags. Category one has the
// cap's number of later answers, category two one more. Each later answer took 1 s and was
// not slow; the earlier one took 0.1 s, so that the first later one, judged again, is slow.
TEST(SlownessJudge, LaterAnswersAreJudgedAgainUpToTheCapAndKeepTheirFlagsPastIt)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14, nullptr);
    const std::int64_t t = March14 - Day;
    const struct {
        HistorySettings settings;
        int later;
        bool firstLaterSlow;
    } cases[] = {
        {CategoryOne, SlownessJudge::LaterAnswersJudgedAgain, true},
        {CategoryTwo, SlownessJudge::LaterAnswersJudgedAgain + 1, false},
    };
    for (const auto &c : cases) {
        std::int64_t key = 0;
        for (int i = 0; i < c.later; ++i) {
            const QuestionRecord q = question(t + 1000 + i, 1, {1}, Outcome::Right, 1000, c.settings);
            key = store.record(key, seriesAt(t, c.settings), &q).value();
        }
        const QuestionRecord earlier = question(t, 1, {1}, Outcome::Right, 100, c.settings);
        store.record(0, seriesAt(t, c.settings), &earlier);
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.later);
        const std::map<std::int64_t, bool> flags = slowFlags(store.connection(), c.settings.category);
        ASSERT_EQ(flags.size(), static_cast<std::size_t>(c.later) + 1);
        EXPECT_EQ(flags.begin()->second, c.firstLaterSlow) << "the first later answer";
        EXPECT_FALSE(flags.rbegin()->second) << "the earlier answer, fastest of all";
    }
}

} // namespace
