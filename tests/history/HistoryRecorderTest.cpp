// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder between the trainer's hooks and the store: what one question cycle leaves
// in the history, with a manual clock for instants and durations.

#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/queries/HistoryQueries.h"
#include "trainer/TrainerState.h"

#include <gtest/gtest.h>

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

// Plays the trainer's part against a recorder and a store on disk in a temporary folder, then
// reads the rows back through HistoryQueries. The helpers change the shared TrainerState first and
// only then call the recorder's hook, so the hook sees counters and flags as they stand after the
// event. A question has to be asked before a press can be judged against it. Time moves only when
// a test calls wait, which makes the expected instants and durations exact.
class HistoryRecorderTest : public ::testing::Test {
protected:
    HistoryRecorderTest()
    {
        state.Category = 1;
        state.ChordTypeCount = 8;
        state.PositionMode = 1;
        state.Arpeggiated = true;
        state.Mark = NoMark;
    }

    void ask(int chordType, const std::string &notes)
    {
        ++state.QuestionCount;
        state.AskedChord = chordType;
        state.ChordNotes = notes;
        state.QuestionPending = true;
        recorder.questionAsked(state);
    }
    // A wrong cell leaves QuestionPending set, so several presses can go to one question; the
    // right cell clears it before the recorder is told.
    void press(int cell)
    {
        state.ClickedCell = cell;
        if (cell == state.AskedChord) {
            ++state.CorrectCount;
            state.QuestionPending = false;
        } else {
            ++state.WrongCount;
        }
        // One of the counters has just gone up, so the divisor is at least 1. One right and two
        // wrong presses give 20.0 * 1 / 3, about 6.67.
        state.Mark = 20.0 * state.CorrectCount / (state.CorrectCount + state.WrongCount + state.AbandonCount);
        recorder.pressJudged(state);
    }
    // Both clocks advance together but start from different values, March14 and 5000, so a
    // duration taken across the two would come out far off.
    void wait(std::int64_t ms)
    {
        monotonic += ms;
        utc += ms;
    }
    std::vector<AnswerRow> answers() { return HistoryQueries(store).answers({}); }

    // Members are built in this order and destroyed in reverse: the folder and the reports list
    // must outlive the store, and the store must outlive the recorder that refers to it.
    TemporaryFolder folder;
    std::vector<std::string> reports;
    HistoryStore store{folder.path() / "history.sqlite", March14,
                       [this](const std::string &text) { reports.push_back(text); }};
    std::int64_t utc = March14;
    std::int64_t monotonic = 5000;
    // The lambdas read the fields at each call, so a later wait is seen without handing the clocks
    // over again.
    HistoryRecorder recorder{store, {[this] { return utc; }, [this] { return monotonic; }}};
    TrainerState state;
};

TEST_F(HistoryRecorderTest, AnAnsweredQuestionKeepsEveryPressReplayAndItsTime)
{
    recorder.setInstrument(40);
    ask(3, "485360");
    wait(1200);
    press(6);
    recorder.chordReplayed(state);
    wait(800);
    press(10); // the strip under the last row
    wait(1000);
    EXPECT_TRUE(answers().empty()) << "nothing is written while the question is pending";
    press(3);

    const auto rows = answers();
    ASSERT_EQ(rows.size(), 1u);
    const QuestionRecord &q = rows[0].question;
    EXPECT_EQ(q.askedAtUtcMs, March14);
    EXPECT_EQ(q.settings, (HistorySettings{1, 8, 1, true, 40}));
    EXPECT_EQ(q.askedType, 3);
    EXPECT_EQ(q.chordNotes, "485360");
    // Press times count from the question, not from the previous press: 1200, then 1200 + 800,
    // then 2000 + 1000.
    EXPECT_EQ(q.presses, (std::vector<Press>{{6, 1200}, {10, 2000}, {3, 3000}}));
    EXPECT_EQ(q.outcome, Outcome::Right);
    EXPECT_EQ(q.reflectionMs, 3000);
    EXPECT_EQ(q.replays, 1);
    EXPECT_TRUE(reports.empty());
}

// A chord played on a keyboard is a press like a cell's, with the notes that made it; the
// notes go with the next press only.
TEST_F(HistoryRecorderTest, APressPlayedOnAKeyboardKeepsItsNotes)
{
    ask(9, "48525558");
    wait(900);
    recorder.notesPlayed({43, 55, 59, 62, 65});
    // 13 is not the asked 9, so this press is wrong and the question stays pending for the two
    // that follow.
    press(9 + 4);
    wait(100);
    press(2);
    wait(500);
    recorder.notesPlayed({7, 100, 127});
    press(9);

    const auto rows = answers();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].question.presses,
              (std::vector<Press>{{13, 900, "43 55 59 62 65"}, {2, 1000, ""}, {9, 1500, "7 100 127"}}));

    recorder.notesPlayed({60, 64, 67});
    press(1); // no question pending: nothing kept, and the notes are gone
    ask(1, "606467");
    press(1);
    ASSERT_EQ(answers().size(), 2u);
    // The time is 0 because no wait separates the question from its press.
    EXPECT_EQ(answers()[1].question.presses, (std::vector<Press>{{1, 0, ""}}));
}

TEST_F(HistoryRecorderTest, GiveUpsAndOpenQuestionsBelongToTheirSeries)
{
    ask(2, "4852");
    wait(4000);
    press(1);
    ++state.AbandonCount;
    state.QuestionPending = false;
    recorder.questionGivenUp(state);
    ask(5, "5055");
    wait(500);
    // In seconds: the 4000 ms of the given-up question, without the 500 ms spent on the one left
    // open.
    state.TotalReflection = 4;
    recorder.seriesFinished(state); // the settings menu, while question 2 was pending
    wait(60000);
    state.Category = 2; // the menu's choice: another category, wide, block chords
    state.ChordTypeCount = 12;
    state.PositionMode = 3;
    state.Arpeggiated = false;
    // ask raises the count before calling the recorder, so the new series' first question arrives
    // as number 1.
    state.QuestionCount = 0;
    ask(1, "4955"); // a new series
    wait(700);
    press(1);
    ask(4, "5159");
    recorder.programEnding(state);

    const auto rows = answers();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].question.outcome, Outcome::GivenUp);
    EXPECT_EQ(rows[0].question.reflectionMs, 4000);
    EXPECT_EQ(rows[1].question.outcome, Outcome::Open);
    EXPECT_EQ(rows[1].question.reflectionMs, std::nullopt);
    EXPECT_EQ(rows[0].seriesId, rows[1].seriesId);
    EXPECT_NE(rows[2].seriesId, rows[1].seriesId);
    EXPECT_EQ(rows[3].seriesId, rows[2].seriesId);
    EXPECT_EQ(rows[3].question.outcome, Outcome::Open);

    const auto series = HistoryQueries(store).series({});
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].questions, 2);
    EXPECT_EQ(series[0].mark, 0.0);
    EXPECT_EQ(series[0].meanReflectionSeconds, 2.0); // as the record line: 4 s over 2 questions
    // The second series' row: its own start and its own settings.
    EXPECT_EQ(series[0].startedAtUtcMs, March14);
    // The series starts when its first question is asked: 4000 + 500 ms of the first series, then
    // the 60000 ms in the menu.
    EXPECT_EQ(series[1].startedAtUtcMs, March14 + 4500 + 60000);
    HistoryFilter wideBlockCategoryTwo;
    wideBlockCategoryTwo.category = 2;
    wideBlockCategoryTwo.positionMode = 3;
    wideBlockCategoryTwo.arpeggiated = false;
    const auto second = HistoryQueries(store).series(wideBlockCategoryTwo);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].seriesId, rows[2].seriesId);
    HistoryFilter categoryOne;
    categoryOne.category = 1;
    EXPECT_EQ(HistoryQueries(store).series(categoryOne).size(), 1u);
}

TEST_F(HistoryRecorderTest, AnUnavailableStoreLeavesTheCycleAsItWas)
{
    TemporaryFolder other;
    // A plain file stands where a parent folder is needed, so the store's path cannot be created.
    writeBytes(other.path() / "blocker", "a file where the folder should be");
    int reported = 0;
    HistoryStore broken(other.path() / "blocker" / "accords" / "history.sqlite", March14,
                        [&reported](const std::string &) { ++reported; });
    HistoryRecorder lost(broken, HistoryClocks::system());
    for (int i = 0; i < 3; ++i) {
        state.AskedChord = 1;
        lost.questionAsked(state);
        state.ClickedCell = 1;
        lost.pressJudged(state);
    }
    lost.seriesFinished(state);
    EXPECT_FALSE(broken.available());
    // Three questions, three presses and the end of the series go through the recorder, yet the
    // failure is reported once.
    EXPECT_EQ(reported, 1);
}

} // namespace
