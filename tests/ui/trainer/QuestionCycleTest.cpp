// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <set>

using namespace accords;
using namespace accords::fakes;

namespace {

// Drives the trainer's form through whole questions and checks its state, labels, buttons and MIDI
// messages at each step. A question goes from fresh to pending when asked, then to resolved by a
// right answer or by giving up; expectState ties these stages to what the window shows. Time comes
// from a fake clock that playing moves forward, so durations can be compared exactly. Each
// takeSent() hands over the messages since the previous call, which is why tests discard the chord
// before they look at a jingle.
const std::vector<std::string> SuccessJingle = {"on 86", "off 86", "on 87", "off 87", "on 88", "off 88",
                                                "on 89", "off 89", "on 90", "off 90"};
// Five falling notes, each ended before the next begins; the success jingle rises instead, so the
// two cannot be confused.
const std::vector<std::string> FailureJingle = {"on 34", "off 34", "on 33", "off 33", "on 32", "off 32",
                                                "on 31", "off 31", "on 30", "off 30"};

class QuestionCycle : public FormFixture {
protected:
    // Fresh means nothing asked since the start or a reset, Pending that an answer is awaited,
    // Resolved that the answer is on show.
    enum class Cycle { Fresh, Pending, Resolved };

    // The "?" and STOP buttons exclude each other. Replay stays available after the answer, so it
    // is hidden only when fresh, while the highlight belongs to a resolved question alone.
    void expectState(Cycle cycle)
    {
        EXPECT_EQ(state.QuestionPending, cycle == Cycle::Pending);
        EXPECT_EQ(form->BitBtn1->isVisible(), cycle != Cycle::Pending);
        EXPECT_EQ(form->BitBtn3->isVisible(), cycle == Cycle::Pending);
        EXPECT_EQ(form->BitBtn4->isVisible(), cycle != Cycle::Fresh);
        EXPECT_EQ(form->Shape1->isVisible(), cycle == Cycle::Resolved);
        if (cycle == Cycle::Resolved) {
            const CellOffset offset = highlightOffset(state.AskedChord);
            // The offset is relative to the grid picture, so the picture's own position is added.
            // For cell 2 it is 307 + 70 = 377 across and 0 down.
            EXPECT_EQ(form->Shape1->pos(), form->Image1->pos() + QPoint(offset.left, offset.top));
        }
    }

    // A real click on "?", which has to be visible: a pending question must be resolved or reset
    // before asking again.
    void ask()
    {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    }

    // Expects the arpeggiated style. The block style test reads its messages itself, since their
    // order differs.
    std::vector<std::string> takeChord() { return takeSentExpecting(arpeggio(state.ChordNotes)); }

    // A mismatch is recorded without ending the test, so the caller still gets the messages.
    std::vector<std::string> takeSentExpecting(const std::vector<std::string> &expected)
    {
        std::vector<std::string> sent = takeSent();
        EXPECT_EQ(sent, expected);
        return sent;
    }
};

TEST_F(QuestionCycle, AskingPlaysTheChordThenStartsTheClock)
{
    expectState(Cycle::Fresh);
    const long long before = clock.elapsedMilliseconds();
    ask();
    expectState(Cycle::Pending);
    EXPECT_EQ(state.QuestionCount, 1);
    EXPECT_EQ(form->Label3->text(), "Questions: 1");
    // The order is read from index 1, and ShufflePos already points at the next question, hence 2
    // after the first.
    EXPECT_EQ(state.AskedChord, state.ShuffleOrder[1]);
    EXPECT_EQ(state.ShufflePos, 2);
    // ChordNotes stores two digits per note, so eight characters are four notes, which take 4 *
    // 500 = 2000 ms as an arpeggio.
    const int notes = static_cast<int>(state.ChordNotes.size() / 2);
    EXPECT_EQ(clock.elapsedMilliseconds() - before, notes * 500LL);
    EXPECT_EQ(state.QuestionStart, secondsSinceMidnight(clock.now())); // read after the chord
    takeChord();
}

TEST_F(QuestionCycle, WrongPressPlaysTheFailureJingleAndStaysPending)
{
    ask();
    takeSent();
    pressCell(wrongCellFor(state.AskedChord));
    EXPECT_EQ(takeSent(), FailureJingle);
    expectState(Cycle::Pending);
    EXPECT_EQ(state.WrongCount, 1);
    // One wrong press and no right one give a mark of 0, which differs from NoMark, the value
    // after a reset.
    EXPECT_EQ(state.Mark, 0);
    EXPECT_EQ(form->Label5->text(), "Fausses : 1");
    EXPECT_EQ(form->Label8->text(), "Moyenne  : 0");
    // Reflection time is added only when a question is resolved, so a wrong press leaves the
    // average at 0.
    EXPECT_EQ(form->Label7->text(), QString::fromUtf8("Réflexion moy.: 0 sec."));
}

TEST_F(QuestionCycle, RightPressResolvesWithJingleHighlightAndScore)
{
    ask();
    takeSent();
    // The fake clock stands still between actions, so this is the whole reflection time.
    clock.advanceMilliseconds(4000);
    pressCell(state.AskedChord);
    EXPECT_EQ(takeSent(), SuccessJingle);
    expectState(Cycle::Resolved);
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_EQ(form->Label8->text(), "Moyenne  : 20");
    EXPECT_EQ(form->Label7->text(), QString::fromUtf8("Réflexion moy.: 4 sec."));
    // The clock was read before the jingle: its 250 ms are not reflection time.
    EXPECT_EQ(state.TotalReflection, 4);
}

TEST_F(QuestionCycle, AbandonShowsTheAnswerAndPlaysItsJingleLast)
{
    ask();
    takeSent();
    clock.advanceMilliseconds(6000);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    expectState(Cycle::Resolved);
    EXPECT_EQ(state.AbandonCount, 1);
    EXPECT_EQ(form->Label6->text(), "Abandons : 1");
    // Giving up counts as an attempt without success, and its 6 s enter the average reflection
    // time.
    EXPECT_EQ(form->Label8->text(), "Moyenne  : 0");
    EXPECT_EQ(form->Label7->text(), QString::fromUtf8("Réflexion moy.: 6 sec."));
    const std::vector<std::string> sent = takeSent();
    // Ten notes, each with its on and off message. The pitches are not fixed, so the loop checks
    // their range of two octaves, 72 to 95, and that each note ends before the next starts.
    ASSERT_EQ(sent.size(), 20u);
    for (std::size_t i = 0; i < sent.size(); i += 2) {
        // Skips the three characters of "on " to reach the note number.
        const int note = std::stoi(sent[i].substr(3));
        EXPECT_GE(note, 72);
        EXPECT_LE(note, 95);
        EXPECT_EQ(sent[i + 1], "off " + std::to_string(note));
    }
}

TEST_F(QuestionCycle, JinglesComeBetweenTheDocumentedSteps)
{
    // Snapshot the window at every message: the success jingle sounds before the highlight
    // and the count, the give-up jingle after everything else.
    struct Seen {
        bool highlight;
        int correct;
        int abandons;
    };
    std::vector<Seen> seen;
    // The callback runs as each message is sent, so it records what the window and the counters
    // show at that very moment.
    RecordingPort probe([&] {
        seen.push_back({form->Shape1->isVisible(), state.CorrectCount, state.AbandonCount});
        return 0LL;
    });
    TMidi probing(probe, clock.sleeper(), random, [] {});
    // The form plays through this shared pointer, so swapping it routes the jingles to the probe.
    Midi = &probing;

    ask();
    // Drops the snapshots taken during the chord, leaving those of the jingle.
    seen.clear();
    pressCell(state.AskedChord);
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(seen.empty());
    for (const Seen &s : seen) {
        EXPECT_FALSE(s.highlight);
        EXPECT_EQ(s.correct, 0);
    }

    ask();
    seen.clear();
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // The exact count shows that the whole give-up jingle was observed, not just its end.
    ASSERT_EQ(seen.size(), 20u);
    for (const Seen &s : seen) {
        EXPECT_TRUE(s.highlight);
        EXPECT_EQ(s.abandons, 1);
    }
    Midi = midi.get();
}

TEST_F(QuestionCycle, ReplayPlaysTheSameNotesAndChangesNothingElse)
{
    ask();
    takeSent();
    // A full copy, taken after asking, against which the replay's effects are compared.
    const TrainerState before = state;
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    takeChord();
    EXPECT_EQ(state.QuestionCount, before.QuestionCount);
    EXPECT_EQ(state.ChordNotes, before.ChordNotes);
    // Replaying must not restart the reflection time.
    EXPECT_EQ(state.QuestionStart, before.QuestionStart);
    EXPECT_EQ(state.ShufflePos, before.ShufflePos);
    expectState(Cycle::Pending);

    pressCell(state.AskedChord);
    takeSent();
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton); // still offered once resolved
    takeChord();
    expectState(Cycle::Resolved);
}

TEST_F(QuestionCycle, PressesOutsideAQuestionOrLeftOfTheCellsOnlySetClickedCell)
{
    form->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 400, 10); // fresh
    // The column is (400 - 307) div 70 = 1 counted from 0, in the first row of four cells: cell 2.
    EXPECT_EQ(state.ClickedCell, 2);
    ask();
    takeSent();
    form->FormMouseDown(Qt::RightButton, Qt::NoModifier, 307, 40); // the title column
    // Column 0 of the second row: 4 + 0 + 1 = 5.
    EXPECT_EQ(state.ClickedCell, 5);
    form->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 0);
    // One is added to the column, so -2 becomes cell -1. It is stored but not judged, although a
    // question is pending.
    EXPECT_EQ(state.ClickedCell, -1); // (100 - 307) div 70 truncates to -2
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(state.WrongCount, 0);
    expectState(Cycle::Pending);

    pressCell(state.AskedChord);
    takeSent();
    const int wrong = state.WrongCount;
    // The question is over, so even a wrong cell must give no sound and no count.
    pressCell(wrongCellFor(state.AskedChord)); // resolved
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(state.WrongCount, wrong);
    expectState(Cycle::Resolved);
}

TEST_F(QuestionCycle, PressBelowTheLastRowIsJudgedWrong)
{
    ask();
    takeSent();
    // Eight chord types fill two rows of 35 pixels. Row 71 is already in a third one, so the cell
    // is 2 * 4 + 1 = 9, which cannot be the answer.
    form->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 320, 2 * 35 + 1); // the closing rule
    EXPECT_EQ(state.ClickedCell, 9);
    EXPECT_EQ(state.WrongCount, 1);
}

TEST_F(QuestionCycle, MousePressOnTheGridReachesTheHandler)
{
    ask();
    takeSent();
    const QPoint at = cellCentre(state.AskedChord);
    // Goes through the event system with coordinates relative to the grid, unlike the tests that
    // call FormMouseDown directly. A press without a release is enough to answer.
    QTest::mousePress(form->Image1, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(state.ClickedCell, state.AskedChord);
    EXPECT_EQ(state.CorrectCount, 1);
}

// The keyboards and the aids answer through AnswerTarget: a cell answered is judged as a
// left press on it, nothing while no question waits.
TEST_F(QuestionCycle, AnAnswerThroughTheInterfaceIsJudgedAsAPressOnItsCell)
{
    // Calling through the interface shows that an answer needs nothing specific to the form.
    AnswerTarget &target = *form;
    EXPECT_FALSE(target.awaitsAnswer());
    target.answerCell(1);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(state.WrongCount, 0);

    ask();
    takeSent();
    EXPECT_TRUE(target.awaitsAnswer());
    target.answerCell(9); // beyond the rows in play: wrong, as a press below them is
    EXPECT_EQ(takeSent(), FailureJingle);
    EXPECT_EQ(state.ClickedCell, 9);
    // A refused cell is ignored even when it is the right answer: no jingle, no count, and the
    // question goes on waiting.
    form->setRefusedCells([this](int cell) { return cell == state.AskedChord; }); // greyed
    target.answerCell(state.AskedChord);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_TRUE(target.awaitsAnswer());
    // An empty function lifts the refusal, so the same cell is accepted next.
    form->setRefusedCells({});
    target.answerCell(state.AskedChord);
    EXPECT_EQ(takeSent(), SuccessJingle);
    expectState(Cycle::Resolved);
    EXPECT_EQ(state.WrongCount, 1);
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_FALSE(target.awaitsAnswer());
    EXPECT_EQ(form->answerShown(), state.AskedChord);
}

TEST_F(QuestionCycle, ThreeWrongPressesThenTheRightOne)
{
    ask();
    takeSent();
    for (int i = 0; i < 3; ++i) {
        pressCell(wrongCellFor(state.AskedChord));
        EXPECT_EQ(takeSent(), FailureJingle);
    }
    pressCell(state.AskedChord);
    EXPECT_EQ(takeSent(), SuccessJingle);
    EXPECT_EQ(state.WrongCount, 3);
    EXPECT_EQ(state.CorrectCount, 1);
    // One right answer in four attempts: 20 * 1 / 4 = 5.
    EXPECT_EQ(state.Mark, 5);
    EXPECT_EQ(form->Label8->text(), "Moyenne  : 5");
}

// The process runs under fr_FR.UTF-8, as the users' does: the decimal comma appears once,
// on screen and in the record.
TEST_F(QuestionCycle, MarksAndTimesWithADecimalCommaOnScreenAndInTheFile)
{
    ask();
    clock.advanceMilliseconds(3000);
    pressCell(wrongCellFor(state.AskedChord));
    pressCell(wrongCellFor(state.AskedChord));
    pressCell(state.AskedChord);
    // One right out of three attempts is 20 / 3, shown cut to three decimals, not rounded to
    // 6,667.
    EXPECT_EQ(form->Label8->text(), "Moyenne  : 6,666");
    // The two failure jingles play within the question: its reflection time is 4 s.
    EXPECT_EQ(form->Label7->text(), QString::fromUtf8("Réflexion moy.: 4 sec."));

    ask();
    clock.advanceMilliseconds(3000);
    pressCell(state.AskedChord);
    // The mark covers all attempts together: two right out of four give 10. Averaging the two
    // questions' own marks would give more than 13.
    EXPECT_EQ(form->Label8->text(), "Moyenne  : 10");
    // The mean of 4 s and 3 s.
    EXPECT_EQ(form->Label7->text(), QString::fromUtf8("Réflexion moy.: 3,5 sec."));

    form->BitBtn5Click();
    // The record uses one byte, E9, for the accented letter and ends its lines with CR LF, whereas
    // the labels are compared as UTF-8 text.
    EXPECT_NE(resultsFileBytes().find("Rapidit\xE9: 3,5 sec., Note: 10\r\n"), std::string::npos);
}

// The end of summer time, or a time server's step, during a 5 s question.
TEST_F(QuestionCycle, AClockSetBackDuringAQuestionDoesNotChangeItsLength)
{
    ask();
    LocalDateTime earlier = clock.now();
    earlier.hour -= 1;
    // The time of day now lies an hour before the question's start; subtracting the two after 5 s
    // would give -3595 instead of 5.
    clock.set(earlier);
    clock.advanceMilliseconds(5000);
    pressCell(state.AskedChord);
    EXPECT_EQ(state.TotalReflection, 5);
    EXPECT_EQ(form->Label7->text(), QString::fromUtf8("Réflexion moy.: 5 sec."));
}

TEST_F(QuestionCycle, EightQuestionsAskEachTypeOnceThenTheOrderRepeats)
{
    std::vector<int> asked;
    for (int i = 0; i < 9; ++i) {
        ask();
        asked.push_back(state.AskedChord);
        // Giving up brings "?" back, so the next round can ask again.
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    }
    EXPECT_EQ(std::set<int>(asked.begin(), asked.begin() + 8), (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The ninth question wraps round to the first without a new shuffle.
    EXPECT_EQ(asked[8], asked[0]);

    form->Barmezro1Click(); // a reset draws a new order
    // Slots 1 to 8 hold the order; index 0 is left out.
    std::vector<int> order(state.ShuffleOrder.begin() + 1, state.ShuffleOrder.begin() + 9);
    EXPECT_NE(order, std::vector<int>(asked.begin(), asked.begin() + 8));
}

TEST_F(QuestionCycle, ResetWhilePendingReturnsToFresh)
{
    ask();
    takeSent();
    form->Barmezro1Click();
    expectState(Cycle::Fresh);
    EXPECT_EQ(state.QuestionCount, 0);
    // A reset leaves no mark at all, not a mark of 0.
    EXPECT_EQ(state.Mark, NoMark);
    // With nothing pending, a press on this cell is not judged.
    pressCell(state.AskedChord);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(state.CorrectCount, 0);
}

TEST_F(QuestionCycle, BlockStyleIsReadAtPlayingTime)
{
    ask();
    takeSent();
    // Changed after the question was asked, so only a style read at each playing can affect the
    // replay.
    state.Arpeggiated = false;
    const long long before = clock.elapsedMilliseconds();
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    // A block chord lasts 1000 ms whatever its number of notes, unlike the arpeggio's 500 ms for
    // each.
    EXPECT_EQ(clock.elapsedMilliseconds() - before, 1000);
    const std::vector<std::string> sent = takeSent();
    const std::size_t notes = state.ChordNotes.size() / 2;
    ASSERT_EQ(sent.size(), 2 * notes);
    // All notes start before any ends: the first half of the messages are "on", the second half
    // "off", in the same note order.
    for (std::size_t i = 0; i < notes; ++i) {
        EXPECT_EQ(sent[i], "on " + std::to_string(std::stoi(state.ChordNotes.substr(2 * i, 2))));
        EXPECT_EQ(sent[notes + i], "off " + std::to_string(std::stoi(state.ChordNotes.substr(2 * i, 2))));
    }
}

TEST_F(QuestionCycle, ChordsAreVoicedFromTheTableWithinRange)
{
    // Forty questions go through the order of eight chord types five times.
    for (int i = 0; i < 40; ++i) {
        ask();
        const std::string voicing(chordVoicing(state.AskedChord, 1)); // réduites: always voicing 1
        const int bass = std::stoi(state.ChordNotes.substr(0, 2));
        EXPECT_GE(bass, 46);
        // The voicing lists the notes above the bass, two digits each; the bass itself adds the
        // two extra characters.
        ASSERT_EQ(state.ChordNotes.size(), voicing.size() + 2);
        for (std::size_t k = 0; k < voicing.size(); k += 2) {
            const int note = std::stoi(state.ChordNotes.substr(k + 2, 2));
            // Each pair of digits is a distance from the bass: a bass of 50 with "04" must give
            // note 54. The + 2 above steps over the bass.
            EXPECT_EQ(note, bass + std::stoi(voicing.substr(k, 2)));
            EXPECT_LE(note, 87);
        }
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    }
}

} // namespace
