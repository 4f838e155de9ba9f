// SPDX-License-Identifier: GPL-3.0-or-later
// The full trainer's learning aids on the real window: review series drawn from the
// history, the pressed cell's chord to compare, answers from the keyboard.

#include "FormFixture.h"

#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/queries/HistoryQueries.h"
#include "theory/ComparisonChord.h"
#include "ui/learning/LearningMode.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <map>

using namespace accords;
using namespace accords::fakes;

namespace {

// Drives LearningMode with mouse and key events on the form that the base fixture supplies, then
// reads the outcome from the trainer state, the sound sent and the history database. The recorder
// observes the form and writes to the same store that HistoryQueries reads, so a question asked by
// a click travels from form to recorder to store before a test counts it. A review draws on that
// store: past answers must be written before it starts, or the series is a plain shuffle. This
// instant is the present for the store, the recorder and the filters alike.
constexpr std::int64_t March14 = 1710425262000;

class LearningModeTest : public FormFixture {
protected:
    LearningModeTest()
    {
        recorder.setReview(false);
        form->addTrainerObserver(recorder);
        learning = std::make_unique<LearningMode>(*form, state, store, recorder, random, [this] { ++statisticsOpened; });
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Messages sent while the window was being set up are dropped, so that a test compares
        // only the sound it caused itself.
        port.clearMessages();
    }

    // LearningMode was built on the form, state, store and recorder, so it goes first, while they
    // all still exist.
    ~LearningModeTest() override { learning.reset(); }

    void ask() { QTest::mouseClick(form->BitBtn1, Qt::LeftButton); }
    // Looks the label up by object name at each call; a label that does not exist counts as not
    // shown.
    bool reviewLabelShown() const
    {
        const auto *label = form->findChild<QLabel *>(QStringLiteral("ReviewLabel"));
        return label != nullptr && label->isVisible();
    }
    void rightPress(int chordType) { QTest::mouseClick(form->Image1, Qt::RightButton, {}, cellCentre(chordType)); }

    // A past series of category 1 in which chord type 3 was always taken for 6, and the
    // others were answered right at once.
    void writeConfusedHistory()
    {
        // Dated one day (86,400,000 ms) before March14, with an elapsed clock stuck at 0, so every
        // answer takes no time.
        HistoryRecorder past(store, {[] { return March14 - 86'400'000; }, [] { return 0; }});
        TrainerState s;
        s.Category = 1;
        s.ChordTypeCount = 8;
        s.PositionMode = 1;
        s.Arpeggiated = true;
        // Three rounds of eight types give the 24 questions set in QuestionCount below. Type 3 is
        // pressed twice each round, 6 and then 3, so the history holds three confusions of 3 with
        // 6.
        for (int round = 0; round < 3; ++round) {
            for (int type = 1; type <= 8; ++type) {
                s.AskedChord = type;
                s.ChordNotes = "485255";
                past.questionAsked(s);
                if (type == 3) {
                    s.ClickedCell = 6;
                    past.pressJudged(s);
                }
                s.ClickedCell = type;
                past.pressJudged(s);
            }
        }
        s.QuestionCount = 24;
        past.seriesFinished(s);
    }

    // Declared before the recorder, which is built on it.
    HistoryStore store{resultsFolder.parent_path() / "share" / "history.sqlite", March14, nullptr};
    HistoryRecorder recorder{store, {[] { return March14; }, [this] { return clock.elapsedMilliseconds(); }}};
    std::unique_ptr<LearningMode> learning;
    int statisticsOpened = 0;
};

TEST_F(LearningModeTest, TwoEntriesAtTheEndOfTheMenu)
{
    const QList<QAction *> entries = form->PopupMenu1->actions();
    // An ASSERT, because entries 16 and 17 are indexed next and a shorter menu would be read past
    // its end.
    ASSERT_EQ(entries.size(), 18);
    EXPECT_EQ(entries[16]->text(), QString::fromUtf8("Statistiques…"));
    EXPECT_EQ(entries[17]->text(), QString::fromUtf8("Révision des confusions"));
    entries[16]->trigger();
    EXPECT_EQ(statisticsOpened, 1);
}

TEST_F(LearningModeTest, ARightPressPlaysThePressedChordOverTheQuestionsBassAndJudgesNothing)
{
    ask();
    const TrainerState before = state;
    const std::string question = state.ChordNotes;
    // Takes away the question's own sound, so that the next takeSent holds the comparison alone.
    takeSent();
    const int other = wrongCellFor(state.AskedChord);
    rightPress(other);
    const std::string compared = comparisonChordNotes(state.AskedChord, question, other);
    EXPECT_EQ(compared.substr(0, 2), question.substr(0, 2)); // the same bass
    EXPECT_EQ(takeSent(), arpeggio(compared));
    EXPECT_TRUE(state.QuestionPending);
    EXPECT_EQ(state.WrongCount, before.WrongCount);
    EXPECT_EQ(state.CorrectCount, before.CorrectCount);
    EXPECT_EQ(state.QuestionStart, before.QuestionStart);

    // A left press still answers; the comparison is kept with the question.
    pressCell(state.AskedChord);
    EXPECT_EQ(state.CorrectCount, 1);
    HistoryFilter all;
    all.period = HistoryPeriod::Everything;
    all.nowUtcMs = March14;
    const std::vector<AnswerRow> answers = HistoryQueries(store).answers(all);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].question.comparisons, 1);
}

TEST_F(LearningModeTest, ArrowsAndEnterAnswerTheFramedCell)
{
    ask();
    form->Image1->setFocus();
    const int target = state.AskedChord;
    // The frame starts on cell 1 and i is the cell it stands on, in rows of four. At a row's end,
    // Down goes to i + 4 and three Lefts come back to i + 1. For target 6: Right three times to 4,
    // Down to 8, Left three times to 5, Right to 6.
    for (int i = 1; i < target; ++i) {
        if (i % 4 == 0) {
            QTest::keyClick(form->Image1, Qt::Key_Down);
            for (int k = 0; k < 3; ++k)
                QTest::keyClick(form->Image1, Qt::Key_Left);
        } else {
            QTest::keyClick(form->Image1, Qt::Key_Right);
        }
    }
    // Checked before Enter, so that a walk gone astray is reported as such and not as a wrong
    // answer.
    ASSERT_EQ(learning->keyboard()->framedCell(), target);
    QTest::keyClick(form->Image1, Qt::Key_Return);
    EXPECT_EQ(state.CorrectCount, 1);
    EXPECT_FALSE(state.QuestionPending);
}

TEST_F(LearningModeTest, WithoutHistoryAReviewSeriesIsThePlainShuffle)
{
    learning->startReview();
    EXPECT_TRUE(learning->reviewOn());
    EXPECT_TRUE(reviewLabelShown());
    std::map<int, int> asked;
    for (int i = 0; i < 8; ++i) {
        ask();
        ++asked[state.AskedChord];
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    }
    // Eight questions with eight different keys mean that each type came up exactly once.
    EXPECT_EQ(asked.size(), 8u);

    form->Barmezro1->trigger();
    EXPECT_FALSE(learning->reviewOn());
    EXPECT_FALSE(reviewLabelShown());
}

TEST_F(LearningModeTest, AReviewSeriesAsksTheConfusedTypeMostAndIsFlagged)
{
    writeConfusedHistory();
    ask(); // an ordinary question first: the review entry writes its series
    learning->reviewEntry()->trigger();
    // The count is back to 0: the review begins a series of its own and does not continue the
    // ordinary one.
    EXPECT_EQ(state.QuestionCount, 0);
    EXPECT_TRUE(resultsFileExists());

    // The learner still takes 3 for 6, and answers the others right at once.
    std::map<int, int> asked;
    for (int i = 0; i < 40; ++i) {
        ask();
        ++asked[state.AskedChord];
        // The wrong press leaves the question open, so the press after it still answers; type 3
        // thus gets 6 and then 3, as in the past series.
        if (state.AskedChord == 3)
            pressCell(6);
        pressCell(state.AskedChord);
    }
    // Type 3 comes up most, 6 (taken for it) next, the others well below: twice their mean.
    const std::string counts = ::testing::PrintToString(asked);
    for (int type = 1; type <= 8; ++type) {
        if (type != 3) {
            EXPECT_GT(asked[3], asked[type]) << "type " << type << " " << counts;
        }
    }
    // The 40 questions less those on 3 and 6, shared among the six other types. With 12 on type 3
    // and 6 on type 6, the mean is 22 / 6, about 3.7, and type 3 needs more than 7.3.
    const double othersMean = (40.0 - asked[3] - asked[6]) / 6;
    EXPECT_GT(asked[3], 2 * othersMean) << counts;
    EXPECT_GT(asked[6], othersMean) << counts;
    form->Barmezro1->trigger(); // the review series ends with its record

    HistoryFilter all;
    all.period = HistoryPeriod::Everything;
    all.nowUtcMs = March14;
    int review = 0;
    for (const AnswerRow &row : HistoryQueries(store).answers(all))
        review += row.question.review ? 1 : 0;
    // The filter covers the past series too, so the total is 40 only if none of its 24 questions
    // carries the review flag.
    EXPECT_EQ(review, 40);
}

} // namespace
