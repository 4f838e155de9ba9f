// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's chords in the history: ids, rows read back, success per chord.
#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/HistoryStore.h"
#include "history/ProgressionHistory.h"

#include <gtest/gtest.h>

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

ProgressionChordRow chord(int position, int degree, int type, int outcome, bool firstRight, int presses)
{
    return {position, 2, 2, "minor", degree, type, "45576469", presses, firstRight, outcome, 1500};
}

} // namespace

TEST(ProgressionHistory, progressionsWrittenUnderNewIdsAndReadBack)
{
    TemporaryFolder folder;
    HistoryStore store(folder.path() / "history.sqlite", March14);
    ASSERT_TRUE(store.available()) << store.failure();
    const std::vector<ProgressionChordRow> first = {chord(1, 1, 5, 1, true, 1), chord(2, 5, 1, 1, false, 3),
                                                    chord(3, 1, 5, 2, false, 0)};
    const std::vector<ProgressionChordRow> second = {chord(1, 1, 5, 1, true, 1), chord(2, 5, 1, 0, false, 0)};
    EXPECT_EQ(recordProgressionChords(store, March14, first), 1);
    EXPECT_EQ(recordProgressionChords(store, March14 + 60000, second), 2);
    EXPECT_EQ(progressionChords(store, 1), first);
    EXPECT_EQ(progressionChords(store, 2), second);
    EXPECT_FALSE(recordProgressionChords(store, March14, {}));

    // Open chords are not counted as asked.
    EXPECT_EQ(progressionChordSuccess(store),
              (std::vector<ProgressionChordSuccess>{{1, 5, 3, 2}, {5, 1, 1, 0}}));
    EXPECT_TRUE(store.failure().empty());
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
