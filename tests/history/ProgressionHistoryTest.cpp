// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's chords in the history: ids, rows read back, success per chord, and
// the keeper that writes them as the exercise tells its chords done.
#include "HistoryTestSupport.h"
#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "ResultsLogTestSupport.h"

#include "base/RandomSource.h"
#include "history/HistoryStore.h"
#include "history/progression/ProgressionHistory.h"
#include "history/progression/ProgressionHistoryKeeper.h"
#include "theory/progression/ProgressionDraw.h"
#include "trainer/progression/ProgressionExercise.h"

#include <gtest/gtest.h>

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

// With firstRight the first pair is the asked one, whatever `first` holds; otherwise it is
// `first`, where {0, 0} stands for no pair pressed.
ProgressionChordRow chord(int position, int degree, int type, int outcome, bool firstRight, int presses,
                          ChordKey first = {0, 0})
{
    if (firstRight)
        first = {degree, type};
    return {position, 2, 2, "minor", degree, type, "45576469", presses, firstRight, first.degree, first.chordType,
            outcome, 1500};
}

} // namespace

TEST(ProgressionHistory, progressionsWrittenUnderNewIdsAndReadBack)
{
    TemporaryFolder folder;
    std::vector<std::string> reports;
    HistoryStore store(folder.path() / "history.sqlite", March14,
                       [&reports](const std::string &text) { reports.push_back(text); });
    ASSERT_TRUE(store.available()) << store.failure();
    // With the rows of `first` below, these give the totals checked at the end: {5, 1} is taken
    // for {5, 9} in both progressions, so twice, while its open row here (outcome 0) leaves it
    // asked once.
    const std::vector<ProgressionChordRow> second = {chord(1, 1, 5, 1, false, 2, {5, 9}),
                                                     chord(2, 5, 1, 0, false, 1, {5, 9}),
                                                     chord(3, 2, 26, 1, false, 2, {7, 26})};
    // The second chord ends right after three presses, but its first press was {5, 9}: it counts
    // as asked, not as a success.
    std::vector<ProgressionChordRow> first = {chord(1, 1, 5, 1, true, 1), chord(2, 5, 1, 1, false, 3, {5, 9})};
    // Set by hand, since chord() has no parameter for it; the comparison of the rows read back
    // then covers this field too.
    first[1].wrongDegreePresses = 1;
    // Each chord as it is answered: the first gives the id, the next join it.
    EXPECT_EQ(recordProgressionChords(store, March14, {first[0]}), 1);
    EXPECT_TRUE(addProgressionChords(store, 1, March14, {first[1]}));
    EXPECT_EQ(recordProgressionChords(store, March14 + 60000, second), 2);
    // Outcome 2 without a press still counts as asked: {1, 5} is asked three times in all and
    // right at the first press once. With no first pair, it adds no confusion.
    first.push_back(chord(3, 1, 5, 2, false, 0));
    EXPECT_TRUE(addProgressionChords(store, 1, March14, {first[2]}));
    EXPECT_FALSE(addProgressionChords(store, 1, March14, {first[2]})) << "a position is kept once";
    // The one report comes from the refused duplicate; the writes before it gave none.
    EXPECT_EQ(reports.size(), 1U);
    // The refused duplicate has left the three rows already kept as they were.
    EXPECT_EQ(progressionChords(store, 1), first);
    EXPECT_EQ(progressionChords(store, 2), second);
    // Without chords there is no progression to number, so no id comes back.
    EXPECT_FALSE(recordProgressionChords(store, March14, {}));

    // Open chords are not counted as asked.
    EXPECT_EQ(progressionChordSuccess(store),
              (std::vector<ProgressionChordSuccess>{
                  {1, 5, 3, 1, Mode::Minor}, {2, 26, 1, 0, Mode::Minor}, {5, 1, 1, 0, Mode::Minor}}));
    // Confusions count the first pair pressed, open chords too.
    EXPECT_EQ(progressionConfusions(store, 2),
              (std::vector<ProgressionConfusion>{{{5, 1}, {5, 9}, 2, Mode::Minor}, {{1, 5}, {5, 9}, 1, Mode::Minor}}));
}

TEST(ProgressionHistory, aRowOutOfItsRangesIsRefusedAndNothingOfItsProgressionKept)
{
    TemporaryFolder folder;
    std::vector<std::string> reports;
    HistoryStore store(folder.path() / "history.sqlite", March14,
                       [&reports](const std::string &text) { reports.push_back(text); });
    // The first row is valid and the second has degree 8. Reading id 1, the one a first
    // progression gets, shows that the valid row was not kept either.
    EXPECT_FALSE(recordProgressionChords(store, March14, {chord(1, 1, 5, 1, true, 1), chord(2, 8, 1, 1, true, 1)}));
    EXPECT_TRUE(progressionChords(store, 1).empty());
    EXPECT_EQ(reports.size(), 1U);
}

// The keeper, an observer of the exercise: each chord written as it is done under its
// progression's id, the chords given up with it, those left open when the window closes; the
// next progression under an id of its own.
TEST(ProgressionHistoryKeeper, eachChordWrittenAsItIsDoneUnderItsOwnProgression)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available()) << store.failure();
    std::int64_t now = March14;
    ProgressionHistoryKeeper keeper([&store]() -> HistoryStore & { return store; }, [&now] { return now; });
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random(42);
    ProgressionExercise exercise(sound, clock, random);
    exercise.addObserver(keeper);
    RandomSource voicing(7);
    const Progression cadence = realiseProgression({0, Mode::Major}, 0, voicing); // I IV V I in C major
    const auto outcomes = [&store](std::int64_t id) {
        std::vector<int> kept;
        for (const ProgressionChordRow &row : progressionChords(store, id))
            kept.push_back(row.outcome);
        return kept;
    };

    exercise.ask(cadence);
    exercise.pressDegree(1);
    exercise.pressFigure(1);
    EXPECT_EQ(outcomes(1), (std::vector<int>{1}));
    exercise.pressDegree(4);
    exercise.pressFigure(2); // wrong: the chord is not done
    EXPECT_EQ(outcomes(1), (std::vector<int>{1}));
    exercise.giveUp();
    EXPECT_EQ(outcomes(1), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(progressionChords(store, 1)[1].pressCount, 1);

    now += 60000;
    exercise.ask(cadence);
    exercise.pressDegree(1);
    exercise.pressFigure(1);
    EXPECT_EQ(outcomes(2), (std::vector<int>{1})) << "the next progression under its own id";
    exercise.leave();
    EXPECT_EQ(outcomes(2), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(outcomes(1), (std::vector<int>{1, 2, 2, 2}));
    EXPECT_TRUE(store.failure().empty());
}
