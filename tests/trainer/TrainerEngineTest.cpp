// SPDX-License-Identifier: GPL-3.0-or-later
// The question cycle's rules without a window: what each operation does to the counters,
// the pending question, the mark, the reflection time, the order, the sound, the view and
// the observers, as tables of cases. These are the operations that the window's handlers call.
#include "ManualClock.h"

#include "base/RandomSource.h"
#include "theory/AnswerGrid.h"
#include "trainer/QuestionSound.h"
#include "trainer/TrainerEngine.h"
#include "trainer/TrainerObserver.h"
#include "trainer/TrainerState.h"
#include "trainer/TrainerView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace accords {
namespace {

// What was heard and seen, in one timeline: the order of the steps.
using Timeline = std::vector<std::string>;

// Each sound goes to two lists: heard holds the sounds alone, with the notes played, while the
// timeline is shared with the view and the record writer so that their steps can be compared in
// order.
class HeardSound final : public QuestionSound {
public:
    HeardSound(fakes::ManualClock &clock, Timeline &timeline) : m_clock(clock), m_timeline(timeline) {}
    // Playing moves the manual clock, so an engine that read the time before the chord would get a
    // different start from one that read it after. Two characters of notes count as one note: a
    // text of six lasts 3 x 500 = 1500 ms arpeggiated, and 1000 ms as a block whatever its length.
    void playChord(const std::string &notes, bool arpeggiated) override
    {
        heard.push_back((arpeggiated ? "arpeggio " : "block ") + notes);
        m_timeline.push_back("chord");
        // The chord takes its time: 500 ms a note arpeggiated, a second at once.
        m_clock.advanceMilliseconds(arpeggiated ? 500LL * static_cast<long long>(notes.size() / 2) : 1000);
    }
    void playSuccess() override { both("success"); }
    void playFailure() override { both("failure"); }
    void playAbandon() override { both("abandon"); }
    std::vector<std::string> heard;

private:
    // Jingles leave the clock alone, so they add nothing to the reflection time that the tests
    // expect.
    void both(const char *jingle)
    {
        heard.push_back(jingle);
        m_timeline.push_back(jingle);
    }
    fakes::ManualClock &m_clock;
    Timeline &m_timeline;
};

// Each call becomes one string, its texts joined by a bar, so a single comparison checks both the
// order of the calls and what they showed.
class SeenView final : public TrainerView {
public:
    explicit SeenView(Timeline &timeline) : m_timeline(timeline) {}
    void showScore(const ScorePanelTexts &t) override { see(t.questions + "|" + t.correct + "|" + t.mark); }
    void showMarkAndMeanTime(const NoteTexts &t) override { see(t.mark + "|" + t.meanTime); }
    void showAnswer(int chordType) override { see("answer " + std::to_string(chordType)); }
    void hideAnswer() override { see("no answer"); }
    void setFresh() override { see("fresh"); }
    void setAsking() override { see("asking"); }
    void hideGiveUp() override { see("no give up"); }
    void showQuestionButton() override { see("question button"); }
    void showGridRows(int count) override { see("rows " + std::to_string(count)); }
    // The width is logged by its position mode number: VoicingWidth::Wide appears as "width 3" in
    // the SettingsChoice row.
    void showVoicingWidth(VoicingWidth width) override { see("width " + std::to_string(positionModeOf(width))); }
    void showPlayingStyle(PlayingStyle style) override { see(style == PlayingStyle::Arpeggiated ? "arpeggiated" : "block"); }
    void showRecordFailure(const std::string &text) override { see("box " + text); }

private:
    void see(std::string what) { m_timeline.push_back(std::move(what)); }
    Timeline &m_timeline;
};

// Observers write to their own list and not to the timeline, so the expected timelines say nothing
// about when an observer is told.
class ToldObserver final : public TrainerObserver {
public:
    void questionAsked(const TrainerState &s) override { told.push_back("asked " + std::to_string(s.AskedChord)); }
    void roundFinished(const TrainerState &) override { told.push_back("round"); }
    void pressJudged(const TrainerState &s) override { told.push_back("press " + std::to_string(s.ClickedCell)); }
    void chordReplayed(const TrainerState &) override { told.push_back("replay"); }
    void questionGivenUp(const TrainerState &) override { told.push_back("given up"); }
    void seriesFinished(const TrainerState &s) override
    {
        told.push_back("finished " + std::to_string(s.QuestionCount));
    }
    void seriesStarted(const TrainerState &) override { told.push_back("started"); }
    std::vector<std::string> told;
};

// Members are built in the order of their declaration, not of the initializer list. The clock and
// the timeline must stay above the sound and the view, and all of these above the engine, because
// each is passed on to the ones below it.
struct EngineFixture {
    EngineFixture()
        : sound(clock, timeline), view(timeline),
          engine(state, clock, random, sound, view, ',', [this](const TrainerState &s) -> std::optional<std::string> {
              records.push_back(s.QuestionCount);
              timeline.push_back("record");
              return recordFailure;
          })
    {
        // The first series opens before the observer is added, and the timeline is cleared
        // afterwards, so each test starts with an open series and with nothing told or seen.
        engine.openFirstSeries();
        engine.addObserver(observer);
        timeline.clear();
    }
    // Cells are numbered by chord type, so cell 1 is wrong unless type 1 was asked, and then cell
    // 2 is. Call it after a question, as it depends on AskedChord.
    int wrongCell() const { return state.AskedChord == 1 ? 2 : 1; }

    fakes::ManualClock clock;
    RandomSource random{7};
    TrainerState state;
    Timeline timeline;
    HeardSound sound;
    SeenView view;
    std::vector<int> records; // QuestionCount of each record written
    // Empty means that the record is written; a text makes the write fail and is what the view
    // then shows in its box.
    std::optional<std::string> recordFailure;
    TrainerEngine engine;
    ToldObserver observer;
};

TEST(TrainerEngine, AskingCountsPlaysThenStartsTheReflectionAfterTheChord)
{
    EngineFixture f;
    // Taken before asking, since the question moves the position on. Positions count from 1: the
    // first question uses slot 1 and leaves ShufflePos at 2.
    const int first = f.state.ShuffleOrder[1];
    f.engine.askQuestion();
    EXPECT_EQ(f.state.QuestionCount, 1);
    EXPECT_EQ(f.state.AskedChord, first);
    EXPECT_TRUE(f.state.QuestionPending);
    EXPECT_EQ(f.state.ShufflePos, 2);
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(f.sound.heard.size(), 1u);
    EXPECT_EQ(f.sound.heard[0], "arpeggio " + f.state.ChordNotes);
    // A three-note triad arpeggiated takes 1.5 s: the reflection starts after it.
    EXPECT_EQ(f.state.SteadyStart, static_cast<double>(f.clock.steadyMilliseconds() / 1000));
    EXPECT_EQ(f.observer.told, (std::vector<std::string>{"asked " + std::to_string(first)}));
}

// The documented order of each operation's steps, as the window shows and sounds them: one
// row an operation, its timeline of view calls, sounds and records ("A" stands for AskedChord).
TEST(TrainerEngine, EachOperationTakesItsStepsInTheDocumentedOrder)
{
    // These are the three texts of showScore as the view joins them. They differ only in the
    // number of questions, and the mark stays blank in both.
    const std::string fresh = "Questions: 0|Justes : 0|Note  :";
    const std::string asked = "Questions: 1|Justes : 0|Note  :";
    struct Case {
        const char *name;
        // When set, a question is asked first, and its own steps are then cleared from the
        // timeline so that only those of the operation remain.
        bool askFirst;
        // The state is passed along with the engine because the chord asked is known only at run
        // time.
        std::function<void(TrainerEngine &, const TrainerState &)> operation;
        Timeline expected;
    };
    // The order differs between neighbouring rows: a right press sounds its jingle before showing
    // the answer, while giving up shows the answer first. A new series after a settings choice
    // also shows the width and the style, and closing writes the record without redrawing
    // anything.
    const std::vector<Case> cases = {
        {"FirstSeries", false, [](TrainerEngine &e, const TrainerState &) { e.openFirstSeries(); },
         {"width 1", fresh, "fresh", "rows 8", "no answer", fresh, "fresh", "arpeggiated", "no answer"}},
        {"Ask", false, [](TrainerEngine &e, const TrainerState &) { e.askQuestion(); },
         {"no answer", asked, "chord", "asking"}},
        {"RightPress", true, [](TrainerEngine &e, const TrainerState &s) { e.answer(s.AskedChord); },
         {"success", "answer A", "Questions: 1|Justes : 1|Note  :", "no give up", "question button",
          "Moyenne  : 20|Réflexion moy.: 0 sec."}},
        {"WrongPress", true, [](TrainerEngine &e, const TrainerState &s) { e.answer(s.AskedChord == 1 ? 2 : 1); },
         {"failure", asked, "Moyenne  : 0|Réflexion moy.: 0 sec."}},
        {"GiveUp", true, [](TrainerEngine &e, const TrainerState &) { e.giveUp(); },
         {"question button", asked, "Moyenne  : 0|Réflexion moy.: 0 sec.", "no give up", "answer A", "abandon"}},
        {"Replay", true, [](TrainerEngine &e, const TrainerState &) { e.replay(); }, {"chord"}},
        {"PressLeftOfTheCells", true, [](TrainerEngine &e, const TrainerState &) { e.pressAt(GridLeft, 10); }, {}},
        {"ScoreToZero", true, [](TrainerEngine &e, const TrainerState &) { e.finishSeries(); },
         {"record", fresh, "fresh", "rows 8", "no answer"}},
        {"SettingsChoice", true, [](TrainerEngine &e, const TrainerState &) { e.finishSeries(SeriesSettings{Category::DominantSevenths, VoicingWidth::Wide, PlayingStyle::Block}); },
         {"record", "width 3", "block", fresh, "fresh", "rows 12", "no answer", fresh}},
        {"Closing", true, [](TrainerEngine &e, const TrainerState &) { e.finishLastSeries(); }, {"record"}},
    };
    for (const Case &c : cases) {
        EngineFixture f;
        if (c.askFirst)
            f.engine.askQuestion();
        f.timeline.clear();
        c.operation(f.engine, f.state);
        // The case is const, so the placeholder is replaced in a copy. AskedChord is read after
        // the operation, which works because answering and giving up leave it in place.
        Timeline expected = c.expected;
        for (std::string &step : expected)
            if (step == "answer A")
                step = "answer " + std::to_string(f.state.AskedChord);
        EXPECT_EQ(f.timeline, expected) << c.name;
    }
}

// Each row: the presses after one question (0 = give up), then what the series shows.
struct PressCase {
    // Also used as the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    std::vector<int> presses; // 1: the right cell, -1: a wrong one, 0: give up
    int correct, wrong, abandons;
    // Out of 20. In ThreeWrongThenRight one press in four is right and the mark is a quarter of
    // 20, that is 5.
    double mark;
    bool pendingAfter;
    std::vector<std::string> jingles;
    double reflection; // seconds, counted once the question has ended
};

class TrainerEnginePresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(TrainerEnginePresses, CountTheMarkAndTheJingles)
{
    const PressCase &c = GetParam();
    EngineFixture f;
    f.engine.askQuestion();
    // Drops the chord of the question, so that only jingles are left to compare.
    f.sound.heard.clear();
    for (int press : c.presses) {
        // Two seconds pass before every press, even one that is ignored. Three wrong presses and a
        // right one give 4 x 2 = 8 s; PressAfterTheEnd lets 6 s go by but counts only the 2 s
        // before the question ended; a question still pending counts 0.
        f.clock.advanceMilliseconds(2000);
        if (press == 0)
            EXPECT_TRUE(f.engine.giveUp());
        else
            f.engine.answer(press == 1 ? f.state.AskedChord : f.wrongCell());
    }
    EXPECT_EQ(f.state.CorrectCount, c.correct);
    EXPECT_EQ(f.state.WrongCount, c.wrong);
    EXPECT_EQ(f.state.AbandonCount, c.abandons);
    EXPECT_DOUBLE_EQ(static_cast<double>(f.state.Mark), c.mark);
    EXPECT_EQ(f.state.QuestionPending, c.pendingAfter);
    EXPECT_EQ(f.sound.heard, c.jingles);
    EXPECT_EQ(static_cast<double>(f.state.TotalReflection), c.reflection);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TrainerEnginePresses,
    ::testing::Values(
        PressCase{"RightAtOnce", {1}, 1, 0, 0, 20, false, {"success"}, 2},
        PressCase{"ThreeWrongThenRight", {-1, -1, -1, 1}, 1, 3, 0, 5, false, {"failure", "failure", "failure", "success"}, 8},
        PressCase{"OneWrongStaysPending", {-1}, 0, 1, 0, 0, true, {"failure"}, 0},
        PressCase{"GivenUp", {0}, 0, 0, 1, 0, false, {"abandon"}, 2},
        PressCase{"WrongThenGivenUp", {-1, 0}, 0, 1, 1, 0, false, {"failure", "abandon"}, 4},
        // A press once the question has ended is not judged: nothing counts, nothing sounds.
        PressCase{"PressAfterTheEnd", {1, 1, -1}, 1, 0, 0, 20, false, {"success"}, 2}),
    [](const ::testing::TestParamInfo<PressCase> &row) { return std::string(row.param.name); });

// The fixture has opened a series but asked nothing, which is the state in which a press must be
// ignored and giving up must return false, without a count, a sound or a word to the observers.
TEST(TrainerEngine, NothingPendingMeansNothingToGiveUpOrJudge)
{
    EngineFixture f;
    EXPECT_EQ(f.engine.answer(1), PressJudgement::Ignored);
    EXPECT_FALSE(f.engine.giveUp());
    EXPECT_EQ(f.state.WrongCount + f.state.AbandonCount, 0);
    EXPECT_TRUE(f.sound.heard.empty());
    EXPECT_TRUE(f.observer.told.empty());
}

TEST(TrainerEngine, ReplayPlaysTheSameNotesAndChangesNothingElse)
{
    EngineFixture f;
    // The engine works on the fixture's own state, so the style set here governs the next chord.
    // It is set before asking so that the question and its replay are both heard as blocks.
    f.state.Arpeggiated = false;
    f.engine.askQuestion();
    // A copy, since the engine goes on changing f.state; the comparisons below would otherwise set
    // the state against itself.
    const TrainerState before = f.state;
    f.engine.replay();
    EXPECT_EQ(f.sound.heard, (std::vector<std::string>{"block " + before.ChordNotes, "block " + before.ChordNotes}));
    EXPECT_EQ(f.state.QuestionCount, before.QuestionCount);
    EXPECT_EQ(f.state.QuestionPending, before.QuestionPending);
    EXPECT_EQ(f.state.ShufflePos, before.ShufflePos);
    EXPECT_EQ(f.observer.told.back(), "replay");
}

TEST(TrainerEngine, TheOrderComesRoundAfterChordTypeCountQuestionsAndTellsIt)
{
    EngineFixture f;
    const auto order = f.state.ShuffleOrder;
    std::set<int> asked;
    // The first series has eight chord types. Eight questions giving eight distinct values in the
    // set means that each type was asked exactly once.
    for (int i = 1; i <= 8; ++i) {
        f.engine.askQuestion();
        asked.insert(f.state.AskedChord);
        f.engine.answer(f.state.AskedChord);
    }
    EXPECT_EQ(asked.size(), 8u);
    // The position returns to 1 as soon as the eighth question has been handled, without waiting
    // for the ninth to be asked.
    EXPECT_EQ(f.state.ShufflePos, 1);
    EXPECT_EQ(std::count(f.observer.told.begin(), f.observer.told.end(), "round"), 1);
    f.engine.askQuestion();
    EXPECT_EQ(f.state.AskedChord, order[1]); // the specified order repeats
}

TEST(TrainerEngine, AnOrderSetByAnAdditionIsAskedAndItsRoundEndsAtItsLength)
{
    EngineFixture f;
    // The round length follows the order given, here 2, and not the eight types of the series:
    // four questions therefore make two rounds.
    f.engine.setQuestionOrder({5, 2});
    std::vector<int> asked;
    for (int i = 0; i < 4; ++i) {
        f.engine.askQuestion();
        asked.push_back(f.state.AskedChord);
        f.engine.answer(f.state.AskedChord);
    }
    EXPECT_EQ(asked, (std::vector<int>{5, 2, 5, 2}));
    EXPECT_EQ(std::count(f.observer.told.begin(), f.observer.told.end(), "round"), 2);
}

// Finishing a series: (questions asked, the file fails) -> the outcome, records written,
// the series after it.
TEST(TrainerEngine, FinishingWritesARecordOnlyAfterAQuestionAndKeepsTheSeriesWhenTheFileFails)
{
    struct Case {
        int questions;
        bool fileFails;
        TrainerEngine::Finish finish;
        std::size_t records;
        int questionCountAfter;
    };
    // With no question asked the writer is not even tried, so a failing file makes no difference
    // in the second row. With two questions and a failing file, the one attempt is still counted
    // and the question count stays at 2.
    for (const Case c : {Case{0, false, TrainerEngine::Finish::NothingToWrite, 0, 0},
                         Case{0, true, TrainerEngine::Finish::NothingToWrite, 0, 0},
                         Case{2, false, TrainerEngine::Finish::Written, 1, 0},
                         Case{2, true, TrainerEngine::Finish::Failed, 1, 2}}) {
        EngineFixture f;
        // The questions are left unanswered, so the last one is still pending when the series is
        // finished; the checks on QuestionPending below rely on this.
        for (int i = 0; i < c.questions; ++i)
            f.engine.askQuestion();
        if (c.fileFails)
            f.recordFailure = "disque plein";
        // Forgets the "asked" entries, so what is left comes from finishing the series alone.
        f.observer.told.clear();
        EXPECT_EQ(f.engine.finishSeries(), c.finish) << c.questions << c.fileFails;
        EXPECT_EQ(f.records.size(), c.records);
        EXPECT_EQ(f.state.QuestionCount, c.questionCountAfter);
        // The box is shown once for a failed write and never otherwise, not even when the file
        // would fail but there was nothing to write.
        EXPECT_EQ(std::count(f.timeline.begin(), f.timeline.end(), "box disque plein"),
                  c.finish == TrainerEngine::Finish::Failed ? 1 : 0);
        if (c.finish == TrainerEngine::Finish::Failed) {
            EXPECT_TRUE(f.state.QuestionPending); // the series goes on as it was
            EXPECT_TRUE(f.observer.told.empty());
        } else {
            // Reached for NothingToWrite as well as Written: a new series starts in both cases,
            // with no pending question and no mark.
            EXPECT_FALSE(f.state.QuestionPending);
            EXPECT_EQ(f.state.Mark, NoMark);
            EXPECT_EQ(f.observer.told.back(), "started");
            // A written series tells "finished 2" and then "started", 1 + 1 = 2 entries; with
            // nothing to write only "started" is told, 0 + 1 = 1.
            EXPECT_EQ(f.observer.told.size(), c.records + 1); // "finished n" only when written
        }
    }
}

} // namespace
} // namespace accords
