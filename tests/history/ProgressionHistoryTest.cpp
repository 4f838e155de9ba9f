// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's chords in the history: ids, rows read back, success per chord.
#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/HistoryStore.h"
#include "history/progression/ProgressionHistory.h"

#include <gtest/gtest.h>

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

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
    const std::vector<ProgressionChordRow> second = {chord(1, 1, 5, 1, false, 2, {5, 9}),
                                                     chord(2, 5, 1, 0, false, 1, {5, 9}),
                                                     chord(3, 2, 26, 1, false, 2, {7, 26})};
    std::vector<ProgressionChordRow> first = {chord(1, 1, 5, 1, true, 1), chord(2, 5, 1, 1, false, 3, {5, 9})};
    first[1].wrongDegreePresses = 1;
    // Each chord as it is answered: the first gives the id, the next join it.
    EXPECT_EQ(recordProgressionChords(store, March14, {first[0]}), 1);
    EXPECT_TRUE(addProgressionChords(store, 1, March14, {first[1]}));
    EXPECT_EQ(recordProgressionChords(store, March14 + 60000, second), 2);
    first.push_back(chord(3, 1, 5, 2, false, 0));
    EXPECT_TRUE(addProgressionChords(store, 1, March14, {first[2]}));
    EXPECT_FALSE(addProgressionChords(store, 1, March14, {first[2]})) << "a position is kept once";
    EXPECT_EQ(reports.size(), 1U);
    EXPECT_EQ(progressionChords(store, 1), first);
    EXPECT_EQ(progressionChords(store, 2), second);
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
    EXPECT_FALSE(recordProgressionChords(store, March14, {chord(1, 1, 5, 1, true, 1), chord(2, 8, 1, 1, true, 1)}));
    EXPECT_TRUE(progressionChords(store, 1).empty());
    EXPECT_EQ(reports.size(), 1U);
}
