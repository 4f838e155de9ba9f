// SPDX-License-Identifier: GPL-3.0-or-later
// Each chord in a key's memory, moved as progression chords and marked dictations are
// written: how each is graded, equal to the memory recomputed from the whole history, made
// once for a history of the version before.
#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"
#include "history/HistoryRecovery.h"
#include "history/HistoryStore.h"
#include "history/LocalDay.h"
#include "history/progression/ChordMemoryStore.h"
#include "history/progression/DictationHistory.h"
#include "history/progression/ProgressionHistory.h"
#include "history/queries/MemoryForecastQuery.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace accords {
namespace {

using namespace testhistory;
using testfiles::TemporaryFolder;

// A wrong first press is put on the next degree, going round from 7 to 1 (5 gives 6, 7 gives 1),
// with the right chord type: the miss is in the degree alone. The tonic keeps its default unless
// the test sets it.
ProgressionChordRow chordRow(int position, int degree, int type, const char *mode, int presses, bool firstRight,
                             int outcome)
{
    ProgressionChordRow row;
    row.position = position;
    row.mode = mode;
    row.degree = degree;
    row.chordType = type;
    row.chordNotes = "45576469";
    row.pressCount = presses;
    row.firstPressRight = firstRight;
    // Without a press there is no first answer, and its two fields keep their defaults.
    if (presses > 0) {
        row.firstDegree = firstRight ? degree : degree % 7 + 1;
        row.firstChordType = type;
    }
    row.outcome = outcome;
    return row;
}

// The mode written comes from the mode argument, not from the flag inside each chord, so callers
// have to keep the two in agreement or look the memory up under the other mode.
DictationRow dictationAt(std::int64_t at, const char *mode, std::vector<std::pair<ChordInMode, bool>> figures,
                         bool marked = true)
{
    DictationRow d;
    d.markedAtUtcMs = at;
    d.mode = mode;
    d.marked = marked;
    int position = 0;
    for (const auto &[chord, right] : figures) {
        DictationMeasureRow m;
        // Positions count from 1, in the order of the list.
        m.position = ++position;
        m.degree = chord.degree;
        m.chordType = chord.chordType;
        m.chordNotes = "45576469";
        // A missed figure is stored as 0, and figureRight says the same.
        m.figure = right ? chord.chordType : 0;
        m.figureRight = right;
        d.measures.push_back(m);
    }
    return d;
}

TEST(ChordMemoryStore, AProgressionChordIsGradedByItsFirstPress)
{
    struct Case {
        const char *what;
        int presses;
        bool firstRight;
        int outcome;
        bool review;
        bool right;
    };
    // Only a chord left open without a press is no review. Giving up counts as a miss even with no
    // press, and a right answer found after a wrong press does too.
    const Case cases[] = {
        {"right at the first press", 1, true, 1, true, true},
        {"right after a wrong press", 3, false, 1, true, false},
        {"given up after a wrong press", 2, false, 2, true, false},
        {"given up without a press", 0, false, 2, true, false},
        {"left open after a wrong press", 1, false, 0, true, false},
        {"left open without a press", 0, false, 0, false, false},
    };
    for (const Case &c : cases) {
        // Starting from the opposite of the expected grade also makes a review that forgets to set
        // it fail.
        bool right = !c.right; // left as it was when no review
        EXPECT_EQ(progressionChordReview(c.presses, c.firstRight, c.outcome, right), c.review) << c.what;
        if (c.review)
            EXPECT_EQ(right, c.right) << c.what;
        else
            EXPECT_EQ(right, !c.right) << c.what;
    }

    // Written: each kept chord moves its own chord in its mode, once.
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available());
    // The first two chords share degree 5 and type 2 and differ only by mode, so they must land in
    // two separate memories.
    const auto id = recordProgressionChords(store, March14,
                                            {chordRow(1, 5, 2, "minor", 1, true, 1), chordRow(2, 5, 2, "major", 2, false, 1),
                                             chordRow(3, 2, 1, "major", 0, false, 0)});
    ASSERT_TRUE(id);
    const ChordMemories kept = readChordMemories(store);
    const std::int64_t day = localDayOf(March14);
    EXPECT_EQ(kept.size(), 2U) << "the open chord without a press is no review";
    // The third value of the key is true for minor: right at once there, missed in major.
    EXPECT_EQ(kept.at({5, 2, true}), afterReview({}, day, true));
    EXPECT_EQ(kept.at({5, 2, false}), afterReview({}, day, false));
}

TEST(ChordMemoryStore, ADictationMovesItsFiguresOnceWhenMarked)
{
    struct Case {
        const char *what;
        bool marked;
        bool figureRight;
        int reviews; // of V in minor once written
        bool right;
    };
    // The last case has its figure right and still moves nothing: being marked decides whether
    // there is a review, the figure only how it is graded.
    const Case cases[] = {
        {"marked, figure right", true, true, 1, true},
        {"marked, figure wrong or left empty", true, false, 1, false},
        {"still being written", false, true, 0, false},
    };
    const ChordInMode dominant{5, 1, true};
    // Right in each case, so that only the dominant's figure varies.
    const ChordInMode tonic{1, 2, true};
    for (const Case &c : cases) {
        // A new folder for each case, so that no memory is left over from the case before.
        TemporaryFolder folder;
        HistoryStore store(folder.path() / "history.sqlite", March14);
        ASSERT_TRUE(store.available());
        ASSERT_TRUE(recordDictation(store, dictationAt(March14, "minor", {{tonic, true}, {dominant, c.figureRight}},
                                                       c.marked)));
        const ChordMemories kept = readChordMemories(store);
        const auto found = kept.find(dominant);
        // Fatal on a mismatch, so the grade below is compared only where a memory is both expected
        // and found.
        ASSERT_EQ(found != kept.end(), c.reviews > 0) << c.what;
        if (found != kept.end()) {
            EXPECT_EQ(found->second, afterReview({}, localDayOf(March14), c.right)) << c.what;
        }
    }

    // Kept while written, then marked, then written once more: moved once, at its marking.
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    // With no id given, a dictation is created and its id returned; the later calls pass that id
    // to write the same one again.
    const auto id = keepDictation(store, std::nullopt, dictationAt(March14, "minor", {{dominant, false}}, false));
    ASSERT_TRUE(id);
    EXPECT_TRUE(readChordMemories(store).empty());
    // The figure that was wrong in the draft is right at the marking, two days later, and that is
    // the state to be graded.
    const DictationRow marked = dictationAt(March14 + 2 * Day, "minor", {{dominant, true}});
    EXPECT_EQ(keepDictation(store, id, marked), id);
    EXPECT_EQ(keepDictation(store, id, marked), id);
    // A single review, right and dated on the day of the marking: neither the draft nor the second
    // marked write leaves a trace.
    EXPECT_EQ(readChordMemories(store).at(dominant), afterReview({}, localDayOf(March14 + 2 * Day), true));
}

// Three weeks of progressions and dictations in both modes, some chords often, some once.
void writeVariedHistory(HistoryStore &store)
{
    // A fixed start gives a repeatable sequence of draws. The arithmetic is unsigned, so its
    // overflow wraps round by rule.
    unsigned state = 777;
    const auto draw = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        // Takes the higher bits and gives 0 to n - 1, so n must not be 0.
        return static_cast<int>((state >> 16) % n);
    };
    for (int day = 0; day < 21; ++day) {
        for (int p = 0; p < 4; ++p) {
            const std::int64_t at = March14 + day * Day + p * 120'000;
            const char *mode = draw(2) ? "minor" : "major";
            std::vector<ProgressionChordRow> chords;
            for (int i = 1; i <= 4; ++i) {
                const int presses = draw(4);
                // Two times in three the degree is drawn from 1 to 3, otherwise from 1 to 7, which
                // makes some chords frequent and others rare. C++ leaves the order in which
                // arguments are evaluated to the compiler, so the exact rows may differ between
                // compilers; tests should lean on recomputed values and wide bounds.
                chords.push_back(chordRow(i, 1 + draw(draw(3) ? 3 : 7), 1 + draw(3), mode, presses,
                                          presses > 0 && draw(3) > 0, presses > 0 ? 1 + draw(2) : draw(3)));
            }
            // The first chord creates the progression and the other three are added under its id,
            // so both ways of writing have to move the memories.
            const auto id = recordProgressionChords(store, at, {chords[0]});
            // A failed assertion leaves this function only, and the calling test goes on.
            ASSERT_TRUE(id);
            ASSERT_TRUE(addProgressionChords(store, *id, at, {chords[1], chords[2], chords[3]}));
        }
        // Days 0, 3, up to 18: seven dictations of four figures each.
        if (day % 3 == 0) {
            std::vector<std::pair<ChordInMode, bool>> figures;
            for (int i = 0; i < 4; ++i)
                figures.push_back({{1 + draw(7), 1 + draw(3), true}, draw(2) == 0});
            // One hour into the day, after its progressions at 0, 2, 4 and 6 minutes, so
            // everything is written in order of time.
            ASSERT_TRUE(recordDictation(store, dictationAt(March14 + day * Day + 3'600'000, "minor", figures)));
        }
    }
}

TEST(ChordMemoryStore, KeptAsAnswersAreWrittenEqualsRecomputedFromTheWholeHistory)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available());
    writeVariedHistory(store);
    const ChordMemories kept = readChordMemories(store);
    // The memories moved one write at a time must match those replayed from the stored rows, for
    // chords of progressions and of dictations together.
    EXPECT_EQ(kept, recomputeChordMemories(store.connection()));
    // Guards against an equality of nearly empty maps; 7 degrees, 3 types and 2 modes allow 42
    // chords.
    EXPECT_GT(kept.size(), 15U);
    int reviews = 0;
    for (const auto &[chord, memory] : kept)
        reviews += memory.reviews;
    // At most 21 * 4 * 4 = 336 chords and 7 * 4 = 28 figures can be reviews, 364 in all, less the
    // chords left open without a press.
    EXPECT_GT(reviews, 250);
}

TEST(ChordMemoryStore, AHistoryOfTheVersionBeforeIsConvertedOnce)
{
    TemporaryFolder folder;
    const auto file = folder.path() / "history.sqlite";
    ChordMemories recomputed;
    {
        // The store lives in its own block so that it is closed before the file is opened directly
        // below.
        HistoryStore store(file, March14);
        writeVariedHistory(store);
        recomputed = recomputeChordMemories(store.connection());
    }
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // Removing the table and setting the version number back makes the next opening build the
        // memories from the stored answers.
        ASSERT_EQ(sqlite3_exec(db, "DROP TABLE chord_memory; PRAGMA user_version = 12;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    HistoryStore store(file, March14);
    ASSERT_TRUE(store.available());
    // Without this, two empty maps would pass for a successful conversion.
    EXPECT_FALSE(recomputed.empty());
    EXPECT_EQ(readChordMemories(store), recomputed);
}

TEST(ChordMemoryStore, ARepairKeepsTheChordsMemories)
{
    TemporaryFolder folder;
    ChordMemories kept;
    {
        HistoryStore store(folder.path() / "old.sqlite", March14);
        writeVariedHistory(store);
        kept = readChordMemories(store);
    }
    HistoryStore fresh(folder.path() / "new.sqlite", March14);
    // The rows go into a store that is already open, and its memories are then read through that
    // same store.
    const RecoveredRows rows = recoverHistoryRows(folder.path() / "old.sqlite", fresh.connection());
    EXPECT_GT(rows.rows, 0);
    EXPECT_FALSE(kept.empty());
    // The whole memories are compared, not just which chords have one.
    EXPECT_EQ(readChordMemories(fresh), kept);
}

TEST(ChordMemoryStore, KeysHeardTodayAreThoseOfTheDaysProgressionsAndDictations)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ProgressionChordRow yesterday = chordRow(1, 5, 1, "minor", 1, true, 1);
    // Another key on the day before: it must not appear among today's.
    yesterday.tonic = 4;
    ASSERT_TRUE(recordProgressionChords(store, March14 - Day, {yesterday}));
    ProgressionChordRow d = chordRow(1, 5, 1, "major", 1, true, 1);
    d.tonic = 2;
    ProgressionChordRow tonic = chordRow(2, 1, 1, "major", 1, true, 1);
    tonic.tonic = 2;
    ASSERT_TRUE(recordProgressionChords(store, March14, {d, tonic}));
    // D major comes back in a second progression, and with two chords in the first, yet it is
    // listed once.
    ASSERT_TRUE(recordProgressionChords(store, March14 + 1000, {d}));
    DictationRow g = dictationAt(March14 + 2000, "minor", {{{1, 5, true}, true}});
    g.tonic = 7;
    ASSERT_TRUE(recordDictation(store, g));
    // The time given is later than the last dictation, so the whole of what was written that day
    // is in range.
    EXPECT_EQ(keysHeardOn(store, localDayOf(March14), March14 + 3000),
              (std::vector<HeardKey>{{2, false}, {7, true}}));
}

TEST(MemoryForecastQuery, ReplaysTheCellsAndTheChordsInAKeyOfTheWholeHistory)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available());
    // Cell 7: right on day 0 and day 3, left open without a press on day 4 (no review).
    std::int64_t series = 0;
    for (const QuestionRecord &q : {question(March14, 7, {7}, Outcome::Right, 900),
                                    question(March14 + 3 * Day, 7, {7}, Outcome::Right, 900),
                                    question(March14 + 4 * Day, 7, {}, Outcome::Open, std::nullopt)})
        series = *store.record(series, seriesAt(March14), &q);
    // V in minor: missed on day 0 in a progression, then its figure wrong in a dictation on day 5.
    ASSERT_TRUE(recordProgressionChords(store, March14, {chordRow(1, 5, 1, "minor", 2, false, 1)}));
    // A dictation's figure and a progression's chord feed the same memory, so this is the second
    // review of V in minor.
    ASSERT_TRUE(recordDictation(store, dictationAt(March14 + 5 * Day, "minor", {{{5, 1, true}, false}})));
    // And V in major once: a first review, no forecast.
    ASSERT_TRUE(recordProgressionChords(store, March14 + Day, {chordRow(1, 5, 1, "major", 1, true, 1)}));

    const std::int64_t day = localDayOf(March14);
    // Each memory as it stood after its first review: the forecast for the second one has to be
    // made from it, before that answer counts.
    const CellMemory cell = afterReview({}, day, true);
    const CellMemory chord = afterReview({}, day, false);
    // A first review has nothing to be forecast from, so two reviews of one item give one entry.
    // Each holds the day, the chance of recall expected then, whether the answer was right, and
    // whether the review had come due.
    const std::vector<ForecastReview> expected = {
        {day + 3, retrievabilityOn(cell, day + 3), true, day + 3 >= dueDay(cell)},
        {day + 5, retrievabilityOn(chord, day + 5), false, true},
    };
    EXPECT_EQ(forecastReviews(store.connection()), expected);
    // The same result has to come from the file's path as from the open connection.
    EXPECT_EQ(readForecastReviews(store.file()), expected);
    // A file that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(readForecastReviews(folder.path() / "none.sqlite").empty());
}

} // namespace
} // namespace accords
