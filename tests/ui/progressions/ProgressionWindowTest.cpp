// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Enchaînements" offscreen: answers by buttons, keys, the grid's keyboard and the
// answer interface, wrong presses and what was wrong, giving up, the sounds, the settings kept
// and applied from the next progression, each chord kept as answered, the keys and the screen
// reader's names, and the written answer's notes.
#include "base/RandomSource.h"
#include "base/RegionalSettings.h"
#include "history/HistoryStore.h"
#include "history/progression/ProgressionHistory.h"
#include "history/progression/ProgressionHistoryKeeper.h"
#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "results/ResultsLog.h"
#include "theory/AnswerGrid.h"
#include "theory/progression/FigureInKey.h"
#include "theory/progression/ProgressionFormulas.h"
#include "trainer/TrainerState.h"
#include "ui/progressions/GrandStaffView.h"
#include "ui/progressions/ProgressionsEntry.h"
#include "ui/progressions/ProgressionSettingsFile.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace accords;

namespace {

// How each progression ended, as an observer after the window hears it.
class EndLog final : public ProgressionObserver {
public:
    // Both lists grow together here, so entry i of ends and entry i of chords belong to the same
    // progression. The slots are copied, so a later question cannot alter what was logged.
    void progressionEnded(const ProgressionExercise &e, ProgressionEnd how) override
    {
        ends.push_back(how);
        chords.push_back(e.chordSlots());
    }
    std::vector<ProgressionEnd> ends;
    std::vector<std::vector<ProgressionSlot>> chords;
};

// I IV V I in C major, written out.
Progression cadenceInC()
{
    // Each chord's four notes run from bass to soprano: 48, 55, 64, 72 is C3, G3, E4, C5. The
    // tests below read the bass alone as the first number, and the history joins the four in this
    // order.
    Progression p;
    p.key = {0, Mode::Major};
    p.formula = 0;
    p.chords = progressionFormulas()[0].chords;
    p.voices = {{48, 55, 64, 72}, {53, 57, 65, 72}, {55, 59, 62, 67}, {48, 55, 64, 67}};
    // The cadence is the progression's own four chords, so a sound test that must tell them apart
    // can't do so by their notes.
    p.cadence = p.voices;
    return p;
}

// I VII6 I6 V7 I in C major: a diminished chord of degree VII and a seventh (level 2 and 3 rows).
Progression seventhsInC()
{
    Progression p;
    p.key = {0, Mode::Major};
    p.formula = 0;
    // Each pair is a degree and the number of a grid cell, counted from 1. Cells 9 and 26 lie
    // beyond the eight in play at level 1, so a test must raise the level before it can answer
    // these chords.
    p.chords = {{1, 1}, {7, 26}, {1, 2}, {5, 9}, {1, 1}};
    p.voices = {{48, 55, 64, 72}, {50, 53, 59, 74}, {52, 55, 60, 72}, {43, 59, 65, 67}, {48, 55, 64, 72}};
    // A cadence of four chords before a progression of five: the two need not have the same
    // length.
    p.cadence = cadenceInC().voices;
    return p;
}

// One real window with a manual clock, a recording sound, and settings and history in a temporary
// folder. A test asks a known progression, answers it through widgets or calls, then reads the
// labels, the recorded sounds and the rows in the history. googletest builds a new fixture for
// each test, so no settings, counts or rows pass from one to the next.
class ProgressionWindowTest : public ::testing::Test {
protected:
    ProgressionWindowTest()
    {
        // A file in the test's own folder: the window starts from default settings, and those of
        // the person running the tests are left alone.
        settingsFile = std::make_unique<ProgressionSettingsFile>(folder.path() + QStringLiteral("/Accords.conf"));
        // The comma is the decimal sign of the times shown, as in "1,25 sec.".
        window = std::make_unique<ProgressionWindow>(sound, clock, random, ',', settingsFile.get());
        history = std::make_unique<HistoryStore>(std::filesystem::path(folder.path().toStdString()) / "history.sqlite",
                                                 1710425262000);
        // The observers are added once the history exists, because the keeper reaches for it when
        // a chord or a progression is to be written.
        window->addProgressionObserver(keeper);
        window->addProgressionObserver(endLog);
        window->show();
        window->activateWindow();
        // Qt reports a focus widget only while one of its windows is active, so the focus checks
        // and key presses need this wait. EXPECT and not ASSERT, as googletest's fatal assertions
        // cannot be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString slotText(int i) const { return window->slotText(i); }

    // The grid's frame moved from the first cell to chordType's by the arrows, then Enter.
    void answerFigureByKeys(int chordType)
    {
        // Cells are numbered from 1, row by row, so chordType - 1 splits into a column (the
        // remainder) and a row (the quotient). Cell 1 needs no arrow at all, only Return. The
        // count holds only if the frame is on the first cell, where choosing a degree puts it.
        for (int i = 0; i < (chordType - 1) % GridColumns; ++i)
            QTest::keyClick(window->grid, Qt::Key_Right);
        for (int i = 0; i < (chordType - 1) / GridColumns; ++i)
            QTest::keyClick(window->grid, Qt::Key_Down);
        QTest::keyClick(window->grid, Qt::Key_Return);
    }

    void clickCell(int chordType)
    {
        // The middle of the cell, so that rounding or a border can't send the click to a
        // neighbour. The columns start after a margin of GridLeft, the rows at the very top: cell
        // 1 is clicked at GridLeft + CellWidth / 2, RowHeight / 2.
        const int x = GridLeft + ((chordType - 1) % GridColumns) * CellWidth + CellWidth / 2;
        const int y = ((chordType - 1) / GridColumns) * RowHeight + RowHeight / 2;
        QTest::mouseClick(window->grid, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }

    QTemporaryDir folder;
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    // A fixed seed, so a progression drawn by the window itself is the same on each run.
    RandomSource random{11};
    std::unique_ptr<ProgressionSettingsFile> settingsFile;
    std::unique_ptr<HistoryStore> history;
    // history is still null when this member is built, since the constructor's body fills it
    // later. The lambda therefore captures this and follows the pointer at each call; a reference
    // taken here would be bound to nothing.
    ProgressionHistoryKeeper keeper{[this]() -> HistoryStore & { return *history; }, [] { return 1710425262000LL; }};
    EndLog endLog;
    // Declared last and so destroyed first, while the sound, the clock, the settings file and the
    // observers it was given still exist. Keep it below them.
    std::unique_ptr<ProgressionWindow> window;
};

} // namespace

TEST_F(ProgressionWindowTest, opensOnTheQuestionButton)
{
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Enchaînements"));
    EXPECT_EQ(QApplication::focusWidget(), window->questionButton);
    EXPECT_FALSE(window->stopButton->isVisible());
    EXPECT_FALSE(window->slotLabels[0]->isVisible());
    EXPECT_EQ(window->markLabel->text(), QString::fromUtf8("Note :"));
    QTest::keyClick(window->questionButton, Qt::Key_Space);
    EXPECT_TRUE(window->exercise().pending());
    // The focus goes to the grid at once, so the digits and arrows of an answer need no click or
    // Tab first.
    EXPECT_EQ(QApplication::focusWidget(), window->grid);
    // The window drew this progression itself, so only the fixed start of the label is checked,
    // not the key.
    EXPECT_TRUE(window->keyLabel->text().startsWith(QString::fromUtf8("Tonalité : ")));
    // The cadence and the progression go to the sound as one sequence, not as two calls.
    ASSERT_EQ(sound.played.size(), 1U);
}

TEST_F(ProgressionWindowTest, answeredRightByKeysAndTheGridKeyboard)
{
    window->ask(cadenceInC());
    EXPECT_EQ(window->keyLabel->text(), QString::fromUtf8("Tonalité : do majeur"));
    // Four chords to find and a fifth slot that stays hidden: the row shows as many slots as the
    // progression has chords.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(slotText(i), QStringLiteral("?"));
    EXPECT_FALSE(window->slotLabels[4]->isVisible());
    // The four chords are all major triads in root position, cell 1, so only the degree changes
    // from one turn to the next. Qt's digit keys are consecutive, which makes Key_0 + 4 the key 4.
    for (int degree : {1, 4, 5, 1}) {
        QTest::keyClick(window->grid, static_cast<Qt::Key>(Qt::Key_0 + degree));
        EXPECT_TRUE(window->degreeButtons[static_cast<std::size_t>(degree - 1)]->isChecked());
        // Checked on every turn because answerFigureByKeys counts its arrows from this cell; a
        // frame left elsewhere would answer another figure.
        EXPECT_EQ(window->gridKeyboard->framedCell(), 1) << "the frame starts on the first cell";
        answerFigureByKeys(1);
    }
    EXPECT_EQ(slotText(0), QStringLiteral("I 5"));
    EXPECT_EQ(slotText(2), QStringLiteral("V 5"));
    EXPECT_EQ(window->rightFirstLabel->text(), QString::fromUtf8("Justes du premier coup : 4"));
    // Four chords of four right at the first press give the full 20; one of four gives 5 in the
    // test of Escape below.
    EXPECT_EQ(window->markLabel->text(), QString::fromUtf8("Note : 20"));
    EXPECT_EQ(sound.jingles.back(), ProgressionJingle::Final);
    EXPECT_FALSE(window->exercise().pending());
    EXPECT_TRUE(window->questionButton->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->questionButton);
    EXPECT_TRUE(window->staff->showsProgression());
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 4U);
    // The third chord, V: the notes are joined bass first, 55 59 62 67 giving "55596267". One
    // press, right the first time, and a time of 0 because the manual clock was never moved.
    EXPECT_EQ(rows[2], (ProgressionChordRow{3, 1, 0, "major", 5, 1, "55596267", 1, true, 5, 1, 1, 0}));
    for (const ProgressionChordRow &row : rows)
        EXPECT_EQ(row.outcome, 1);
}

// A chord answered while another program holds the history's lock is written with the next one.
TEST_F(ProgressionWindowTest, aChordHeldByALockIsWrittenWithTheNext)
{
    // The lock is held by this same thread, so waiting for it could never succeed. Short waits let
    // the write fail quickly and the test go on.
    history->setBusyTimeouts(5, 5);
    window->ask(cadenceInC());
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(history->file().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without anything having to be written. A
    // plain BEGIN would take no lock yet, and the window's write would go through.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QTest::keyClick(window->grid, Qt::Key_1);
    answerFigureByKeys(1);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is already released here, so an empty result shows that the chord waits for the
    // next answer and is not written in the meantime.
    EXPECT_TRUE(progressionChords(*history, 1).empty()) << "not yet written";
    QTest::keyClick(window->grid, Qt::Key_4);
    answerFigureByKeys(1);
    const auto rows = progressionChords(*history, 1);
    // Two rows and not one or three: the chord held back is neither lost nor written twice, and it
    // keeps its own position before the new one.
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].position, 1);
    EXPECT_EQ(rows[0].degree, 1);
    EXPECT_EQ(rows[1].position, 2);
    EXPECT_EQ(rows[1].degree, 4);
}

TEST_F(ProgressionWindowTest, wrongPressesKeepTheSlotAndCount)
{
    window->ask(cadenceInC());
    EXPECT_FALSE(window->wrongPartLabel->isVisible());
    window->degreeButtons[1]->click(); // II
    // Cell 1 is the right figure, so the degree alone is at fault and the label must name it.
    clickCell(1);
    EXPECT_EQ(window->wrongLabel->text(), QString::fromUtf8("Fausses : 1"));
    EXPECT_TRUE(window->wrongPartLabel->isVisible());
    EXPECT_EQ(window->wrongPartLabel->text(), QString::fromUtf8("Degré faux"));
    EXPECT_EQ(slotText(0), QStringLiteral("?"));
    EXPECT_EQ(window->exercise().activeSlot(), 0);
    window->degreeButtons[0]->click(); // I, the right degree
    // With the right degree now chosen, the same label must change to the figure.
    clickCell(5);                      // a minor triad
    EXPECT_EQ(window->wrongPartLabel->text(), QString::fromUtf8("Chiffrage faux"));
    clickCell(1);
    EXPECT_FALSE(window->wrongPartLabel->isVisible()) << "a right answer clears it";
    EXPECT_EQ(slotText(0), QStringLiteral("I 5"));
    EXPECT_EQ(window->exercise().activeSlot(), 1);
    EXPECT_EQ(window->wrongLabel->text(), QString::fromUtf8("Fausses : 2"));
    // The chord was found, but at its third press, so it does not count as right first time and
    // the mark stays at 0.
    EXPECT_EQ(window->rightFirstLabel->text(), QString::fromUtf8("Justes du premier coup : 0"));
    EXPECT_EQ(window->markLabel->text(), QString::fromUtf8("Note : 0"));
    window->close(); // the progression left open goes to the history as it stands
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0], (ProgressionChordRow{1, 1, 0, "major", 1, 1, "48556472", 3, false, 2, 1, 1, 0, 1}));
    EXPECT_EQ(rows[1].outcome, 0);
    // The whole list is compared, so closing the window must add no jingle of its own, neither
    // Final nor GivenUp.
    EXPECT_EQ(sound.jingles, (std::vector<ProgressionJingle>{ProgressionJingle::Wrong, ProgressionJingle::Wrong,
                                                             ProgressionJingle::ChordRight}));
}

TEST_F(ProgressionWindowTest, aCellBeyondTheLevelsRowsIsNoAnswer)
{
    window->ask(cadenceInC());
    // A degree is chosen first, so that the cell is the only reason left for the press not to
    // count.
    window->degreeButtons[0]->click();
    clickCell(12);
    EXPECT_EQ(window->wrongLabel->text(), QString::fromUtf8("Fausses : 0"));
    EXPECT_EQ(window->exercise().chordSlots()[0].pressCount, 0);
}

TEST_F(ProgressionWindowTest, escapeGivesUpAndShowsEveryAnswer)
{
    window->ask(cadenceInC());
    // Nine beats of 1000 ms, four for the cadence, one of rest and four for the progression, make
    // the 9000. Thinking time starts after them, which leaves 2500 ms for the first chord.
    clock.advanceMilliseconds(9000 + 2500); // the cadence, a beat and the progression, then the answer
    QTest::keyClick(window->grid, Qt::Key_1);
    answerFigureByKeys(1);
    QTest::keyClick(window->grid, Qt::Key_Escape);
    EXPECT_FALSE(window->exercise().pending());
    EXPECT_EQ(slotText(1), QStringLiteral("IV 5"));
    EXPECT_EQ(slotText(3), QStringLiteral("I 5"));
    EXPECT_EQ(window->givenUpLabel->text(), QString::fromUtf8("Abandonnés : 3"));
    EXPECT_EQ(window->markLabel->text(), QString::fromUtf8("Note : 5"));
    // The clock stands still after the advance, so 2500 ms is all the time there is to share. 1,25
    // sec. is that divided by two: the chord answered and the one being sought when Escape came.
    // The chords never reached don't pull the mean down.
    EXPECT_EQ(window->meanTimeLabel->text(), QString::fromUtf8("Réflexion moy. : 1,25 sec."));
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].outcome, 1);
    EXPECT_EQ(rows[0].reflectionMs, 2500);
    // Outcome 2 marks a chord given up, against 1 for one found and 0 for one left open. A chord
    // given up without any press still gets its row, with a count of 0.
    EXPECT_EQ(rows[1].outcome, 2);
    EXPECT_EQ(rows[3].outcome, 2);
    EXPECT_EQ(rows[3].pressCount, 0);
    EXPECT_EQ(sound.jingles.back(), ProgressionJingle::GivenUp);
}

TEST_F(ProgressionWindowTest, closingOnAnOpenProgressionKeepsItsChordsOpenAndSilences)
{
    window->ask(cadenceInC());
    // Asking may itself stop the sound, so the count is taken now and only the difference made by
    // closing is checked.
    const int stops = sound.stops;
    window->close();
    EXPECT_EQ(sound.stops, stops + 1) << "closing silences at once";
    // Closing is told to observers as Left, not as giving up: the slots stay Open and no chord is
    // counted as abandoned.
    ASSERT_EQ(endLog.ends, std::vector<ProgressionEnd>{ProgressionEnd::Left});
    EXPECT_EQ(endLog.chords[0][0].outcome, SlotOutcome::Open);
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].outcome, 0);
    // Shown again (the full trainer keeps the window), it asks anew: nothing is kept twice.
    window->show();
    EXPECT_FALSE(window->exercise().pending());
    EXPECT_TRUE(window->questionButton->isVisible());
    window->close();
    // Closing with nothing pending ends nothing, so the observers are not told a second time.
    EXPECT_EQ(endLog.ends.size(), 1U);
}

// Each chord is in the history once answered: a kill loses at most the chord being answered.
TEST_F(ProgressionWindowTest, eachChordKeptAsItIsAnswered)
{
    window->ask(cadenceInC());
    EXPECT_TRUE(progressionChords(*history, 1).empty());
    window->answerDegree(1);
    window->answerCell(1);
    window->answerDegree(4);
    // Right degree, wrong figure. The degree stays chosen after the miss, so the next line answers
    // with a cell alone; that makes two presses, neither with a wrong degree.
    window->answerCell(2);
    window->answerCell(1);
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].outcome, 1);
    EXPECT_EQ(rows[1].pressCount, 2);
    EXPECT_EQ(rows[1].wrongDegreePresses, 0);
    window->giveUp();
    // Giving up adds the two chords still missing and leaves the two already written alone: four
    // rows, not six.
    EXPECT_EQ(progressionChords(*history, 1).size(), 4U);
    EXPECT_TRUE(progressionChords(*history, 2).empty()) << "one progression, one id";
}

// The answer interface, as the MIDI keyboard uses it: degree VII and its figure answered like
// any other; a cell beyond the rows in play is no answer.
TEST_F(ProgressionWindowTest, answeredThroughTheAnswerInterface)
{
    // Set before the question is asked, since settings take effect from the next progression. Cell
    // 26 would be out of play at level 1.
    window->applySettings({2, ModeChoice::Both, 60, false});
    AnswerTarget &target = *window;
    EXPECT_FALSE(target.awaitsAnswer());
    window->ask(seventhsInC());
    EXPECT_TRUE(target.awaitsAnswer());
    target.answerDegree(1);
    target.answerCell(1);
    target.answerDegree(7);
    EXPECT_TRUE(window->degreeButtons[6]->isChecked());
    target.answerCell(29); // beyond level 2's rows
    EXPECT_EQ(window->exercise().chordSlots()[1].pressCount, 0);
    // No new degree is given: the cell refused above left VII chosen, so this press completes the
    // same answer.
    target.answerCell(26);
    EXPECT_EQ(window->exercise().chordSlots()[1].outcome, SlotOutcome::Right);
    // The figure as written in the key.
    const QString named = QString::fromStdString("VII " + figureTextInKey({0, Mode::Major}, {7, 26}));
    EXPECT_EQ(slotText(1), named);
    // Labels count from 0 but the spoken names from 1, so slotLabels[1] is "accord 2". A chord
    // still to be found says only that, and must not give its answer away to a screen reader.
    EXPECT_EQ(window->slotLabels[1]->accessibleName(), QString::fromUtf8("accord 2 : ") + named + QString::fromUtf8(", juste"));
    EXPECT_EQ(window->slotLabels[2]->accessibleName(), QString::fromUtf8("accord 3 : à trouver"));
    EXPECT_EQ(window->keyLabel->accessibleName(), QString::fromUtf8("Tonalité : do majeur"));
}

// A level lowered while a progression waits hides none of the rows it needs; the grid shrinks
// once it is answered.
TEST_F(ProgressionWindowTest, settingsChosenWhileAProgressionWaitsApplyFromTheNext)
{
    window->applySettings({3, ModeChoice::Both, 60, false});
    window->ask(seventhsInC());
    // The height with level 3's rows, to compare with the grid while the progression waits and
    // once it is over.
    const int height = window->grid->height();
    for (QAction *action : window->settingsMenu->actions())
        if (action->text().startsWith(QString::fromUtf8("Niveau 1")))
            action->trigger();
    // The choice is saved at once; only its effect on the grid waits. Cells 9 and 26 are still
    // needed here, and level 1 has just eight.
    EXPECT_EQ(settingsFile->load().level, 1);
    EXPECT_EQ(window->cellsInPlay(), 28);
    EXPECT_EQ(window->grid->height(), height);
    // Four of the five chords, the last one kept back so that the slot reached and the count of
    // wrong presses can be checked before the progression ends.
    for (const auto &[degree, figure] : std::vector<std::pair<int, int>>{{1, 1}, {7, 26}, {1, 2}, {5, 9}}) {
        QTest::keyClick(window->grid, static_cast<Qt::Key>(Qt::Key_0 + degree));
        clickCell(figure);
    }
    EXPECT_EQ(window->exercise().activeSlot(), 4);
    EXPECT_EQ(window->wrongLabel->text(), QString::fromUtf8("Fausses : 0"));
    QTest::keyClick(window->grid, Qt::Key_1);
    clickCell(1);
    EXPECT_FALSE(window->exercise().pending());
    EXPECT_EQ(window->cellsInPlay(), 8);
    EXPECT_LT(window->grid->height(), height);
    EXPECT_EQ(progressionChords(*history, 1)[3].level, 3) << "kept with the level it was asked at";
}

// Keys: R, C and B sound; the slots take the focus, Left and Right move it, Enter plays the
// chord; Tab reaches "?" from anywhere and Space or Enter there asks.
TEST_F(ProgressionWindowTest, keysReachEverySound)
{
    window->ask(cadenceInC());
    // Drops what ask() played, so the indexes below count only the sounds asked for by the keys.
    sound.played.clear();
    for (Qt::Key key : {Qt::Key_R, Qt::Key_C, Qt::Key_B})
        QTest::keyClick(window->grid, key);
    ASSERT_EQ(sound.played.size(), 3U);
    // Four steps, one for each chord: R replays the progression without the cadence before it.
    EXPECT_EQ(sound.played[0].size(), 4U);
    EXPECT_EQ(sound.played[2][0].notes, std::vector<int>{48}) << "B: the bass";

    window->slotLabels[0]->setFocus();
    EXPECT_FALSE(window->slotLabels[0]->toolTip().isEmpty());
    QTest::keyClick(window->slotLabels[0], Qt::Key_Right);
    QTest::keyClick(window->slotLabels[1], Qt::Key_Right);
    ASSERT_EQ(QApplication::focusWidget(), window->slotLabels[2]);
    EXPECT_EQ(window->slotLabels[2]->lineWidth(), 3) << "the focused slot's frame";
    QTest::keyClick(window->slotLabels[2], Qt::Key_Return);
    EXPECT_EQ(sound.played.back(), (std::vector<SoundStep>{{{55, 59, 62, 67}, 1000}}));
    QTest::keyClick(window->slotLabels[2], Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), window->slotLabels[1]);
    QTest::keyClick(window->slotLabels[1], Qt::Key_Escape);
    EXPECT_FALSE(window->exercise().pending());

    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        window->settingsButton->setFocus();
        // Each Tab goes to whichever widget has the focus by then. The limit of 40 makes a broken
        // tab order fail at the check below instead of looping for ever.
        for (int i = 0; i < 40 && QApplication::focusWidget() != window->questionButton; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), window->questionButton);
        QTest::keyClick(window->questionButton, key);
        EXPECT_TRUE(window->exercise().pending());
        // Ends the progression so that "?" is back for the next key to be tried.
        window->giveUp();
    }
}

// Every button shows the focus with a frame, "?" too when the window gives it the focus.
TEST_F(ProgressionWindowTest, everyButtonShowsAFocusFrame)
{
    window->ask(cadenceInC());
    // The question is asked first because the stop button is hidden until then, and a hidden
    // widget can't take the focus. "?" is tried separately once the progression is over.
    std::vector<QPushButton *> buttons = {window->stopButton, window->replayButton, window->cadenceButton,
                                          window->bassButton, window->settingsButton, window->degreeButtons[6]};
    for (QPushButton *button : buttons) {
        button->clearFocus();
        const QImage plain = button->grab().toImage();
        // A focus given by the program, not by Tab: some styles draw their focus mark only after
        // the keyboard was used, and the frame must show in both cases.
        button->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(button->hasFocus()) << button->objectName().toStdString();
        EXPECT_NE(button->grab().toImage(), plain) << button->objectName().toStdString();
    }
    window->giveUp();
    ASSERT_EQ(QApplication::focusWidget(), window->questionButton);
    // Here the focused picture comes first, as giving up has already put the focus on the button.
    const QImage focused = window->questionButton->grab().toImage();
    window->questionButton->clearFocus();
    EXPECT_NE(window->questionButton->grab().toImage(), focused);
}

TEST_F(ProgressionWindowTest, soundsOfTheButtonsAndSlots)
{
    window->ask(cadenceInC());
    sound.played.clear();
    window->replayButton->click();
    window->cadenceButton->click();
    window->bassButton->click();
    QTest::mouseClick(window->slotLabels[2], Qt::RightButton);
    ASSERT_EQ(sound.played.size(), 4U);
    // The bass line has one step for each chord, and each step would hold a single note: the first
    // is 48, the C3 of the opening chord.
    EXPECT_EQ(sound.played[2].size(), 4U);
    EXPECT_EQ(sound.played[2][0].notes, std::vector<int>{48});
    EXPECT_EQ(sound.played[3], (std::vector<SoundStep>{{{55, 59, 62, 67}, 1000}}));
}

TEST_F(ProgressionWindowTest, settingsChosenFromTheMenuAreKept)
{
    const int levelOneHeight = window->grid->height();
    EXPECT_EQ(window->cellsInPlay(), 8);
    for (QAction *action : window->settingsMenu->actions()) {
        if (action->text().startsWith(QString::fromUtf8("Niveau 3")) || action->text() == QString::fromUtf8("Mineur")
            || action->text() == QString::fromUtf8("Accords arpégés"))
            action->trigger();
    }
    // The tempos are in a submenu found by its object name. Each action carries its tempo as data,
    // so the test doesn't depend on the wording shown.
    for (QAction *action : window->settingsMenu->findChild<QMenu *>(QStringLiteral("tempoMenu"))->actions()) {
        if (action->data().toInt() == 120)
            action->trigger();
    }
    EXPECT_EQ(window->cellsInPlay(), 28);
    EXPECT_GT(window->grid->height(), levelOneHeight);
    EXPECT_EQ(settingsFile->load(), (ProgressionSettings{3, ModeChoice::Minor, 120, true}));

    // A second window on the same file stands for the next start of the program: what it reads
    // must be what the menu wrote.
    ProgressionWindow again(sound, clock, random, ',', settingsFile.get());
    EXPECT_EQ(again.exercise().settings(), (ProgressionSettings{3, ModeChoice::Minor, 120, true}));
}

// The written answer of I IV V I: each voice's note at its staff place, and a head drawn there.
TEST_F(ProgressionWindowTest, writtenAnswerPlacesTheNotes)
{
    window->ask(cadenceInC());
    window->giveUp();
    GrandStaffView *staff = window->staff;
    // Soprano C5 and alto E4 on the treble staff, tenor G3 and bass C3 on the bass staff.
    EXPECT_EQ(staff->noteCentre(0, Soprano).y(), GrandStaffView::TrebleTopLine + 1.5 * GrandStaffView::LineGap);
    // One step of the scale is half a gap. The treble staff's top line is F5, so C5, three steps
    // down, lies at 1.5 gaps and E4, eight steps down, at 4, the bottom line. The bass staff's top
    // line is A3: G3 lies at 0.5 and C3 at 2.5.
    EXPECT_EQ(staff->noteCentre(0, Alto).y(), GrandStaffView::TrebleTopLine + 4 * GrandStaffView::LineGap);
    EXPECT_EQ(staff->noteCentre(0, Tenor).y(), GrandStaffView::BassTopLine + 0.5 * GrandStaffView::LineGap);
    EXPECT_EQ(staff->noteCentre(0, Bass).y(), GrandStaffView::BassTopLine + 2.5 * GrandStaffView::LineGap);
    // V: soprano G4 on the second line, bass G3 in the top space.
    EXPECT_EQ(staff->noteCentre(2, Soprano).y(), GrandStaffView::TrebleTopLine + 3 * GrandStaffView::LineGap);
    EXPECT_EQ(staff->noteCentre(2, Bass).y(), GrandStaffView::BassTopLine + 0.5 * GrandStaffView::LineGap);
    EXPECT_LT(staff->noteCentre(0, Soprano).x(), staff->noteCentre(1, Soprano).x());
    const QImage drawn = staff->grab().toImage();
    for (int chord = 0; chord < 4; ++chord) {
        for (int voice = Bass; voice <= Soprano; ++voice) {
            // A whole note: ink on its left side.
            const QPoint side = (staff->noteCentre(chord, voice) - QPointF(staff::HeadHalfWidth - 1.5, 0)).toPoint();
            // The point is 1.5 pixels inside the head's left edge, on its ring. The centre would
            // not do, since a whole note is hollow there.
            EXPECT_LT(qGray(drawn.pixel(side)), 60) << chord << " " << voice;
        }
    }
    // Between two notes, white paper.
    EXPECT_GT(qGray(drawn.pixel(QPoint(static_cast<int>(staff->noteCentre(0, Soprano).x()) + 20,
                                       GrandStaffView::TrebleTopLine + 2))),
              200);
    // QFontInfo gives the family Qt really uses after matching. The same name back means the music
    // font was found and not replaced by another, whose signs could be missing or of another
    // shape.
    EXPECT_EQ(GrandStaffView::musicFamily(), QFontInfo(QFont(GrandStaffView::musicFamily())).family());
}

// With --full, the trainer's menu ends with "Enchaînements…", which opens the window as one of
// the trainer's.
TEST(ProgressionsEntry, lastMenuEntryOpensTheWindowOfTheTrainer)
{
    fakes::ManualClock clock;
    RandomSource random(3);
    fakes::RecordingProgressionSound sound;
    TrainerState state;
    QTemporaryDir folder;
    ResultsLog log(std::filesystem::path(folder.path().toStdString()) / "Résultats.txt");
    TForm1 form(state, clock, random, log, RegionalSettings::french());
    // Declared after the form, whose menu it extends and whose child its window becomes, so it is
    // destroyed before the form.
    ProgressionsEntry entry(form, sound, clock, random, ',', nullptr, nullptr);
    ASSERT_EQ(form.PopupMenu1->actions().back(), entry.entry());
    EXPECT_EQ(entry.entry()->text(), QString::fromUtf8("Enchaînements…"));
    // The window is built at the first trigger, not with the entry, so a session that never opens
    // it doesn't pay for it.
    EXPECT_EQ(entry.window(), nullptr);
    entry.entry()->trigger();
    ASSERT_NE(entry.window(), nullptr);
    EXPECT_TRUE(entry.window()->isVisible());
    // A child of the form in Qt's sense, yet a window of its own on the screen; the two checks
    // together rule out a widget drawn inside the form.
    EXPECT_EQ(entry.window()->parentWidget(), &form);
    EXPECT_TRUE(entry.window()->isWindow());
    ProgressionWindow *first = entry.window();
    entry.entry()->trigger();
    // A second trigger shows the window already built, so its counts and any progression in it are
    // not thrown away.
    EXPECT_EQ(entry.window(), first);
}
