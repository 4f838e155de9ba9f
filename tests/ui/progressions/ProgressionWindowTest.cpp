// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Enchaînements" offscreen: answers by buttons, keys and the grid's keyboard, wrong
// presses, giving up, the sounds, the settings kept, and the written answer's notes.
#include "ManualClock.h"
#include "base/RandomSource.h"
#include "theory/AnswerGrid.h"
#include "theory/progression/ProgressionFormulas.h"
#include "ui/learning/AnswerGridKeyboard.h"
#include "ui/progressions/GrandStaffView.h"
#include "history/HistoryStore.h"
#include "history/ProgressionHistory.h"
#include "ui/progressions/ProgressionHistoryRows.h"
#include "ui/progressions/ProgressionSettingsFile.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/progressions/ProgressionsEntry.h"
#include "base/RegionalSettings.h"
#include "results/ResultsLog.h"
#include "trainer/TrainerState.h"
#include "ui/trainer/TForm1.h"
#include "ui/trainer/PictureBox.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace accords;

namespace {

class RecordingSound final : public ProgressionSound {
public:
    void play(const std::vector<SoundStep> &steps) override { played.push_back(steps); }
    void jingle(ProgressionJingle j) override { jingles.push_back(j); }
    std::vector<std::vector<SoundStep>> played;
    std::vector<ProgressionJingle> jingles;
};

// I IV V I in C major, written out.
Progression cadenceInC()
{
    Progression p;
    p.key = {0, Mode::Major};
    p.formula = 0;
    p.chords = progressionFormulas()[0].chords;
    p.voices = {{48, 55, 64, 72}, {53, 57, 65, 72}, {55, 59, 62, 67}, {48, 55, 64, 67}};
    p.cadence = p.voices;
    return p;
}

class ProgressionWindowTest : public ::testing::Test {
protected:
    ProgressionWindowTest()
    {
        settingsFile = std::make_unique<ProgressionSettingsFile>(folder.path() + QStringLiteral("/Accords.conf"));
        window = std::make_unique<ProgressionWindow>(sound, clock, random, ',', settingsFile.get());
        history = std::make_unique<HistoryStore>(std::filesystem::path(folder.path().toStdString()) / "history.sqlite",
                                                 1710425262000);
        window->setProgressionEnded([this](const ProgressionExercise &e) {
            ended.push_back(e.chordSlots());
            recordProgressionChords(*history, 1710425262000, progressionHistoryRows(e));
        });
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString slotText(int i) const { return window->slotLabels[static_cast<std::size_t>(i)]->text(); }

    // The grid's frame moved from the first cell to chordType's by the arrows, then Enter.
    void answerFigureByKeys(int chordType)
    {
        for (int i = 0; i < (chordType - 1) % GridColumns; ++i)
            QTest::keyClick(window->grid, Qt::Key_Right);
        for (int i = 0; i < (chordType - 1) / GridColumns; ++i)
            QTest::keyClick(window->grid, Qt::Key_Down);
        QTest::keyClick(window->grid, Qt::Key_Return);
    }

    void clickCell(int chordType)
    {
        const int x = GridLeft + ((chordType - 1) % GridColumns) * CellWidth + CellWidth / 2;
        const int y = ((chordType - 1) / GridColumns) * RowHeight + RowHeight / 2;
        QTest::mouseClick(window->grid, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    }

    QTemporaryDir folder;
    fakes::ManualClock clock;
    RecordingSound sound;
    RandomSource random{11};
    std::unique_ptr<ProgressionSettingsFile> settingsFile;
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<ProgressionWindow> window;
    std::vector<std::vector<ProgressionSlot>> ended;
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
    EXPECT_EQ(QApplication::focusWidget(), window->grid);
    EXPECT_TRUE(window->keyLabel->text().startsWith(QString::fromUtf8("Tonalité : ")));
    ASSERT_EQ(sound.played.size(), 1U);
}

TEST_F(ProgressionWindowTest, answeredRightByKeysAndTheGridKeyboard)
{
    window->ask(cadenceInC());
    EXPECT_EQ(window->keyLabel->text(), QString::fromUtf8("Tonalité : do majeur"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(slotText(i), QStringLiteral("?"));
    EXPECT_FALSE(window->slotLabels[4]->isVisible());
    for (int degree : {1, 4, 5, 1}) {
        QTest::keyClick(window->grid, static_cast<Qt::Key>(Qt::Key_0 + degree));
        EXPECT_TRUE(window->degreeButtons[static_cast<std::size_t>(degree - 1)]->isChecked());
        EXPECT_EQ(window->gridKeyboard->framedCell(), 1) << "the frame starts on the first cell";
        answerFigureByKeys(1);
    }
    EXPECT_EQ(slotText(0), QStringLiteral("I 5"));
    EXPECT_EQ(slotText(2), QStringLiteral("V 5"));
    EXPECT_EQ(window->rightFirstLabel->text(), QString::fromUtf8("Justes du premier coup : 4"));
    EXPECT_EQ(window->markLabel->text(), QString::fromUtf8("Note : 20"));
    EXPECT_EQ(sound.jingles.back(), ProgressionJingle::Final);
    EXPECT_FALSE(window->exercise().pending());
    EXPECT_TRUE(window->questionButton->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->questionButton);
    EXPECT_TRUE(window->staff->showsProgression());
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[2], (ProgressionChordRow{3, 1, 0, "major", 5, 1, "55596267", 1, true, 5, 1, 1, 0}));
    for (const ProgressionChordRow &row : rows)
        EXPECT_EQ(row.outcome, 1);
}

TEST_F(ProgressionWindowTest, wrongPressesKeepTheSlotAndCount)
{
    window->ask(cadenceInC());
    window->degreeButtons[1]->click(); // II
    clickCell(1);
    EXPECT_EQ(window->wrongLabel->text(), QString::fromUtf8("Fausses : 1"));
    EXPECT_EQ(slotText(0), QStringLiteral("?"));
    EXPECT_EQ(window->exercise().activeSlot(), 0);
    window->degreeButtons[0]->click(); // I, the right degree
    clickCell(5);                      // a minor triad
    clickCell(1);
    EXPECT_EQ(slotText(0), QStringLiteral("I 5"));
    EXPECT_EQ(window->exercise().activeSlot(), 1);
    EXPECT_EQ(window->wrongLabel->text(), QString::fromUtf8("Fausses : 2"));
    EXPECT_EQ(window->rightFirstLabel->text(), QString::fromUtf8("Justes du premier coup : 0"));
    EXPECT_EQ(window->markLabel->text(), QString::fromUtf8("Note : 0"));
    window->close(); // the progression left open goes to the history as it stands
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0], (ProgressionChordRow{1, 1, 0, "major", 1, 1, "48556472", 3, false, 2, 1, 1, 0}));
    EXPECT_EQ(rows[1].outcome, 0);
    EXPECT_EQ(sound.jingles, (std::vector<ProgressionJingle>{ProgressionJingle::Wrong, ProgressionJingle::Wrong,
                                                             ProgressionJingle::ChordRight}));
}

TEST_F(ProgressionWindowTest, aCellBeyondTheLevelsRowsIsNoAnswer)
{
    window->ask(cadenceInC());
    window->degreeButtons[0]->click();
    clickCell(12);
    EXPECT_EQ(window->wrongLabel->text(), QString::fromUtf8("Fausses : 0"));
    EXPECT_EQ(window->exercise().chordSlots()[0].pressCount, 0);
}

TEST_F(ProgressionWindowTest, escapeGivesUpAndShowsEveryAnswer)
{
    window->ask(cadenceInC());
    clock.advanceMilliseconds(2500);
    QTest::keyClick(window->grid, Qt::Key_1);
    answerFigureByKeys(1);
    QTest::keyClick(window->grid, Qt::Key_Escape);
    EXPECT_FALSE(window->exercise().pending());
    EXPECT_EQ(slotText(1), QStringLiteral("IV 5"));
    EXPECT_EQ(slotText(3), QStringLiteral("I 5"));
    EXPECT_EQ(window->givenUpLabel->text(), QString::fromUtf8("Abandonnés : 3"));
    EXPECT_EQ(window->markLabel->text(), QString::fromUtf8("Note : 5"));
    EXPECT_EQ(window->meanTimeLabel->text(), QString::fromUtf8("Réflexion moy. : 1,25 sec."));
    const auto rows = progressionChords(*history, 1);
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].outcome, 1);
    EXPECT_EQ(rows[0].reflectionMs, 2500);
    EXPECT_EQ(rows[1].outcome, 2);
    EXPECT_EQ(rows[3].outcome, 2);
    EXPECT_EQ(rows[3].pressCount, 0);
    EXPECT_EQ(sound.jingles.back(), ProgressionJingle::GivenUp);
}

TEST_F(ProgressionWindowTest, closingOnAnOpenProgressionKeepsItsChordsOpen)
{
    window->ask(cadenceInC());
    window->close();
    ASSERT_EQ(ended.size(), 1U);
    EXPECT_EQ(ended[0][0].outcome, SlotOutcome::Open);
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
    for (QAction *action : window->settingsMenu->findChild<QMenu *>(QStringLiteral("tempoMenu"))->actions()) {
        if (action->data().toInt() == 120)
            action->trigger();
    }
    EXPECT_EQ(window->cellsInPlay(), 28);
    EXPECT_GT(window->grid->height(), levelOneHeight);
    EXPECT_EQ(settingsFile->load(), (ProgressionSettings{3, ModeChoice::Minor, 120, true}));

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
            EXPECT_LT(qGray(drawn.pixel(side)), 60) << chord << " " << voice;
        }
    }
    // Between two notes, white paper.
    EXPECT_GT(qGray(drawn.pixel(QPoint(static_cast<int>(staff->noteCentre(0, Soprano).x()) + 20,
                                       GrandStaffView::TrebleTopLine + 2))),
              200);
    EXPECT_EQ(GrandStaffView::musicFamily(), QFontInfo(QFont(GrandStaffView::musicFamily())).family());
}

// With --full, the trainer's menu ends with "Enchaînements…", which opens the window as one of
// the trainer's.
TEST(ProgressionsEntry, lastMenuEntryOpensTheWindowOfTheTrainer)
{
    fakes::ManualClock clock;
    RandomSource random(3);
    RecordingSound sound;
    TrainerState state;
    QTemporaryDir folder;
    ResultsLog log(std::filesystem::path(folder.path().toStdString()) / "Résultats.txt");
    TForm1 form(state, clock, random, log, RegionalSettings::french());
    ProgressionsEntry entry(form, sound, clock, random, ',', nullptr, nullptr);
    ASSERT_EQ(form.PopupMenu1->actions().back(), entry.entry());
    EXPECT_EQ(entry.entry()->text(), QString::fromUtf8("Enchaînements…"));
    EXPECT_EQ(entry.window(), nullptr);
    entry.entry()->trigger();
    ASSERT_NE(entry.window(), nullptr);
    EXPECT_TRUE(entry.window()->isVisible());
    EXPECT_EQ(entry.window()->parentWidget(), &form);
    EXPECT_TRUE(entry.window()->isWindow());
    ProgressionWindow *first = entry.window();
    entry.entry()->trigger();
    EXPECT_EQ(entry.window(), first);
}
