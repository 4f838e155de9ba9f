// SPDX-License-Identifier: GPL-3.0-or-later
// The dictation mode of "Enchaînements" offscreen: chosen in Paramètres and kept, a dictation
// taken from "?" to its marks with the keyboard alone, the marks drawn on the staff (a wrong
// note in red, the right one beside it in green), the hearings and the refusals said, each
// note kept in the history as it is written.
#include "base/RandomSource.h"
#include "history/HistoryStore.h"
#include "history/progression/DictationHistory.h"
#include "history/progression/DictationHistoryKeeper.h"
#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "ui/keyboard/ProgressionKeyboardAnswers.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/DictationSettingsFile.h"
#include "ui/progressions/ProgressionSettingsFile.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"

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

using namespace accords;

namespace {

// I IV V I in C major: bass C3 F3 G3 C3, soprano C5 C5 G4 G4.
Progression cadenceInC()
{
    Progression p;
    p.key = {0, Mode::Major};
    p.chords = {{1, 1}, {4, 1}, {5, 1}, {1, 1}};
    p.voices = {{48, 55, 64, 72}, {53, 57, 65, 72}, {55, 59, 62, 67}, {48, 55, 64, 67}};
    p.cadence = p.voices;
    return p;
}

class DictationPanelTest : public ::testing::Test {
protected:
    DictationPanelTest()
    {
        settingsFile = std::make_unique<ProgressionSettingsFile>(path());
        window = std::make_unique<ProgressionWindow>(sound, clock, random, ',', settingsFile.get());
        panel = window->dictationPanel();
        history = std::make_unique<HistoryStore>(std::filesystem::path(folder.path().toStdString()) / "history.sqlite",
                                                 Now);
        panel->exercise().addObserver(keeper);
        panel->exercise().addObserver(marks);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    QString path() const { return folder.path() + QStringLiteral("/Accords.conf"); }

    QAction *entry(const char *text) const
    {
        for (QAction *action : window->settingsMenu->actions()) {
            if (action->text() == QString::fromUtf8(text))
                return action;
        }
        ADD_FAILURE() << "no entry " << text;
        return nullptr;
    }

    // Keys to the widget with the focus, as a student types them.
    void type(const std::vector<std::pair<int, Qt::KeyboardModifiers>> &keys)
    {
        for (const auto &[key, modifiers] : keys)
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    }

    static constexpr std::int64_t Now = 1710425262000;
    QTemporaryDir folder;
    fakes::ManualClock clock;
    RandomSource random{5};
    std::unique_ptr<HistoryStore> history;
    std::int64_t now = Now;
    DictationHistoryKeeper keeper{[this]() -> HistoryStore & { return *history; }, [this] { return now++; }};
    std::vector<double> ended;
    struct Marks : DictationObserver {
        explicit Marks(std::vector<double> &into) : ended(into) {}
        void dictationMarked(const DictationExercise &e) override { ended.push_back(e.marks().mark); }
        std::vector<double> &ended;
    } marks{ended};
    fakes::RecordingProgressionSound sound;
    std::unique_ptr<ProgressionSettingsFile> settingsFile;
    std::unique_ptr<ProgressionWindow> window;
    DictationPanel *panel = nullptr;
};

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;

} // namespace

TEST_F(DictationPanelTest, chosenInParametresAndKept)
{
    EXPECT_FALSE(panel->isVisible());
    entry("Dictée : basse, soprano et chiffrages")->trigger();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(window->questionButton->isEnabled()); // the degrees' controls put aside
    EXPECT_TRUE(window->settingsButton->isEnabled());
    EXPECT_EQ(DictationSettingsFile(path()).load(), (DictationSettings{true, 4}));

    ProgressionWindow again(sound, clock, random, ',', settingsFile.get());
    EXPECT_TRUE(again.dictationPanel()->dictationMode());
    entry("Réponse : degrés et chiffrages")->trigger();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(window->questionButton->isEnabled());
    EXPECT_FALSE(DictationSettingsFile(path()).load().dictation);
}

TEST_F(DictationPanelTest, aDictationFromQuestionToMarksWithTheKeyboardAlone)
{
    entry("Dictée : basse, soprano et chiffrages")->trigger();
    EXPECT_EQ(QApplication::focusWidget(), panel->questionButton);
    panel->ask(cadenceInC());
    EXPECT_EQ(QApplication::focusWidget(), panel->staff);
    EXPECT_EQ(panel->hearingsLabel->text(), QString::fromUtf8("Écoutes : 1 / 4"));
    EXPECT_EQ(panel->staff->accessibleName(), QString::fromUtf8("mesure 2, basse : vide"));

    // The basses: F3, then A3 (wrong: G3), C3 by Ctrl+Down from C4.
    type({{Qt::Key_F, None}, {Qt::Key_Right, None}, {Qt::Key_A, None}, {Qt::Key_Right, None}, {Qt::Key_C, None},
          {Qt::Key_Down, Qt::ControlModifier}});
    EXPECT_EQ(panel->staff->accessibleName(), QString::fromUtf8("mesure 4, basse : do 3"));
    // The sopranos: C5, G4, G4, each nearest the one before.
    type({{Qt::Key_Left, None}, {Qt::Key_Left, None}, {Qt::Key_Tab, None}, {Qt::Key_C, None}, {Qt::Key_Right, None},
          {Qt::Key_G, None}, {Qt::Key_Right, None}, {Qt::Key_G, None}});
    EXPECT_EQ(panel->cursorLabel->text(), QString::fromUtf8("mesure 4, soprano : sol 4"));
    // Enter before every figure is written: no mark; the first measure lacking one is named
    // and the grid takes its figure.
    type({{Qt::Key_Return, None}});
    EXPECT_TRUE(panel->exercise().writing());
    EXPECT_EQ(panel->messageLabel->text(), QString::fromUtf8("La mesure 1 attend son chiffrage"));
    EXPECT_EQ(QApplication::focusWidget(), panel->grid);
    EXPECT_EQ(panel->cursorLabel->text(), QString::fromUtf8("mesure 1, chiffrage"));
    // The figures: Enter on the grid's first cell ("5" of the major chord), and the cursor
    // goes on to the next measure's bass; Tab, Tab there leads to the grid again.
    type({{Qt::Key_Return, None}});
    EXPECT_EQ(QApplication::focusWidget(), panel->staff);
    EXPECT_EQ(panel->staff->accessibleName(), QString::fromUtf8("mesure 2, basse : fa 3"));
    for (int m = 2; m <= 4; ++m) {
        type({{Qt::Key_Tab, None}, {Qt::Key_Tab, None}});
        EXPECT_EQ(QApplication::focusWidget(), panel->grid);
        type({{Qt::Key_Return, None}});
        EXPECT_EQ(QApplication::focusWidget(), panel->staff);
        EXPECT_EQ(panel->exercise().entry().measure(), std::min(m, 3)) << "measure " << m;
        EXPECT_EQ(panel->exercise().entry().voice(), Bass);
    }
    type({{Qt::Key_Return, None}});

    EXPECT_EQ(panel->exercise().state(), DictationState::Corrected);
    EXPECT_EQ(panel->countsLabel->text(), QString::fromUtf8("Basse : 2 / 3, Soprano : 3 / 3, Chiffrages : 4 / 4"));
    EXPECT_EQ(panel->markLabel->text(), QString::fromUtf8("Note : 17,8 / 20"));
    EXPECT_EQ(ended, (std::vector<double>{17.8}));
    EXPECT_EQ(QApplication::focusWidget(), panel->questionButton);

    // On the staff: the wrong A3 in red, the right G3 beside it in green, a right note in
    // green, and the corrigé's inner voices.
    const QImage picture = panel->staff->grab().toImage();
    const auto ring = [&picture](const PlacedNote &note) {
        return picture.pixelColor(QPointF(note.x - staff::HeadHalfWidth + 1.5, note.y).toPoint());
    };
    int wrong = 0, corrections = 0, inner = 0;
    for (const PlacedNote &note : panel->staff->geometry().notes) {
        const QColor colour = ring(note);
        if (note.mark == StaffMark::Wrong) {
            ++wrong;
            EXPECT_EQ(note.measure, 2);
            EXPECT_GT(colour.red(), 150);
            EXPECT_LT(colour.green(), 80);
        } else if (note.correction) {
            ++corrections;
            EXPECT_EQ(note.staffStep, 3 * 7 + 4); // G3
            EXPECT_GT(note.x, panel->staff->noteCentre(2, Bass).x());
            EXPECT_GT(colour.green(), 100);
            EXPECT_LT(colour.red(), 80);
        } else if (note.voice == Tenor || note.voice == Alto) {
            ++inner;
        }
    }
    EXPECT_EQ(wrong, 1);
    EXPECT_EQ(corrections, 1);
    EXPECT_EQ(inner, 8);
}

TEST_F(DictationPanelTest, hearingsAndRefusalsSaid)
{
    entry("Dictée : basse, soprano et chiffrages")->trigger();
    panel->ask(cadenceInC());
    type({{Qt::Key_Space, None}, {Qt::Key_C, Qt::ShiftModifier}, {Qt::Key_B, Qt::ShiftModifier}});
    EXPECT_EQ(sound.played.size(), 4U);
    EXPECT_EQ(panel->hearingsLabel->text(), QString::fromUtf8("Écoutes : 4 / 4"));
    EXPECT_FALSE(panel->replayButton->isEnabled()) << "spent hearings grey the loudspeaker";
    EXPECT_FALSE(panel->cadenceButton->isEnabled());
    EXPECT_FALSE(panel->bassButton->isEnabled());
    EXPECT_EQ(panel->cadenceButton->toolTip(), QString::fromUtf8("Cadence (Maj+C) : plus d'écoute"));
    type({{Qt::Key_Space, None}});
    EXPECT_EQ(sound.played.size(), 4U);
    EXPECT_EQ(panel->messageLabel->text(), QString::fromUtf8("Plus d'écoute : les 4 sont prises"));

    // An octave up from F3 is beyond the bass's range: refused with a word, F3 stays.
    type({{Qt::Key_F, None}, {Qt::Key_Up, Qt::ControlModifier}});
    EXPECT_EQ(panel->messageLabel->text(), QString::fromUtf8("Trop aigu pour la basse (mi 2 à ré 4)"));
    EXPECT_EQ(panel->cursorLabel->text(), QString::fromUtf8("mesure 2, basse : fa 3"));
    type({{Qt::Key_Escape, None}});
    EXPECT_EQ(panel->exercise().state(), DictationState::GivenUp);
    EXPECT_EQ(ended.size(), 1U);
}

// The MIDI keyboard's keys, through the window's keyboard answers: one key writes the current
// voice and moves on; two keys at once the bass and the soprano.
TEST_F(DictationPanelTest, midiKeysWriteNotes)
{
    ProgressionKeyboardAnswers keyboard(*window);
    entry("Dictée : basse, soprano et chiffrages")->trigger();
    panel->ask(cadenceInC());
    keyboard.chordPlayed({53});
    keyboard.chordPlayed({43, 55, 62, 67});
    const auto &measures = panel->exercise().entry().measures();
    EXPECT_EQ(measures[1].bass, (WrittenNote{3, 0, 3}));
    EXPECT_EQ(measures[2].bass, (WrittenNote{4, 0, 2}));
    EXPECT_EQ(measures[2].soprano, (WrittenNote{4, 0, 4}));
    EXPECT_EQ(panel->exercise().entry().measure(), 3);
    EXPECT_EQ(panel->exercise().entry().voice(), Bass);
    keyboard.chordPlayed({90});
    EXPECT_EQ(panel->messageLabel->text(), QString::fromUtf8("Trop aigu pour la basse (mi 2 à ré 4)"));
}

// Each note is in the history once written, the dictation unmarked until it is marked: a kill
// loses at most the note being written. Moves and hearings alone write nothing new.
TEST_F(DictationPanelTest, eachNoteKeptAsItIsWritten)
{
    entry("Dictée : basse, soprano et chiffrages")->trigger();
    panel->ask(cadenceInC());
    type({{Qt::Key_Space, None}, {Qt::Key_Right, None}, {Qt::Key_Left, None}});
    EXPECT_TRUE(dictations(*history).empty()) << "nothing written yet";

    type({{Qt::Key_F, None}});
    auto kept = dictations(*history);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_FALSE(kept[0].marked);
    EXPECT_EQ(kept[0].hearingsUsed, 2);
    EXPECT_EQ(kept[0].measures[1].bassWritten, "F3");
    const std::int64_t firstWrite = kept[0].markedAtUtcMs;

    type({{Qt::Key_Right, None}, {Qt::Key_Left, None}});
    EXPECT_EQ(dictations(*history)[0].markedAtUtcMs, firstWrite) << "a move rewrote the dictation";
    type({{Qt::Key_Tab, None}, {Qt::Key_C, None}});
    kept = dictations(*history);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].measures[1].sopranoWritten, "C5");
    type({{Qt::Key_Tab, None}, {Qt::Key_Return, None}});
    EXPECT_EQ(dictations(*history)[0].measures[1].figure, 1);
    EXPECT_TRUE(dictationMarks(*history).empty()) << "an unmarked dictation has no mark";

    type({{Qt::Key_Escape, None}});
    kept = dictations(*history);
    ASSERT_EQ(kept.size(), 1U) << "marked in place of the row being written";
    EXPECT_TRUE(kept[0].marked);
    EXPECT_TRUE(kept[0].givenUp);
    EXPECT_EQ(kept[0].bassRight, 1);
    EXPECT_EQ(dictationMarks(*history).size(), 1U);

    // The next dictation has a row of its own; left unmarked when the window closes, it stays.
    panel->ask(cadenceInC());
    type({{Qt::Key_G, None}});
    window->close();
    kept = dictations(*history);
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_FALSE(kept[1].marked);
    EXPECT_EQ(kept[1].measures[1].bassWritten, "G2");
}

// Corriger too early names the first measure still lacking something and puts the cursor on
// it; the note buttons write as the letters do, in the octave nearest the note before.
TEST_F(DictationPanelTest, anIncompleteDictationSaysWhereAndNoteButtonsWrite)
{
    entry("Dictée : basse, soprano et chiffrages")->trigger();
    panel->ask(cadenceInC());
    EXPECT_TRUE(panel->replayButton->isEnabled());
    EXPECT_TRUE(panel->noteButtons[4]->isVisible());
    EXPECT_EQ(panel->noteButtons[4]->text(), QString::fromUtf8("sol"));
    // The first measure's figure from the grid: the cursor goes on to measure 2's bass.
    type({{Qt::Key_Left, None}, {Qt::Key_Backtab, None}, {Qt::Key_Return, None}});
    EXPECT_EQ(panel->staff->accessibleName(), QString::fromUtf8("mesure 2, basse : vide"));
    // Measure 2's bass by its button, then away to measure 4 and Corriger.
    panel->noteButtons[3]->click(); // fa
    EXPECT_EQ(panel->staff->accessibleName(), QString::fromUtf8("mesure 2, basse : fa 3"));
    EXPECT_EQ(QApplication::focusWidget(), panel->staff);
    type({{Qt::Key_Right, None}, {Qt::Key_Right, None}, {Qt::Key_Return, None}});
    EXPECT_EQ(panel->messageLabel->text(), QString::fromUtf8("La mesure 2 attend son soprano et son chiffrage"));
    EXPECT_EQ(panel->staff->accessibleName(), QString::fromUtf8("mesure 2, soprano : vide"));
    EXPECT_EQ(QApplication::focusWidget(), panel->staff);
    type({{Qt::Key_C, None}, {Qt::Key_Right, None}, {Qt::Key_Return, None}});
    EXPECT_EQ(panel->messageLabel->text(), QString::fromUtf8("La mesure 2 attend son chiffrage"));
    EXPECT_EQ(QApplication::focusWidget(), panel->grid);
    type({{Qt::Key_Return, None}, {Qt::Key_Return, None}});
    EXPECT_EQ(panel->messageLabel->text(), QString::fromUtf8("La mesure 3 attend sa basse, son soprano et son chiffrage"));
    EXPECT_EQ(panel->staff->accessibleName(), QString::fromUtf8("mesure 3, basse : vide"));
    EXPECT_TRUE(panel->exercise().writing());
}

// The marks cannot be written when they are given (another program holds the history's
// lock): they are written at the window's next event, in place of the row being written.
TEST_F(DictationPanelTest, marksHeldByALockAreWrittenAtTheNextEvent)
{
    entry("Dictée : basse, soprano et chiffrages")->trigger();
    history->setBusyTimeouts(5, 5);
    panel->ask(cadenceInC());
    type({{Qt::Key_Space, None}, {Qt::Key_F, None}});
    ASSERT_EQ(dictations(*history).size(), 1U);

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(history->file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    type({{Qt::Key_Escape, None}});
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(dictations(*history)[0].marked) << "not yet written";

    panel->ask(cadenceInC());
    const auto kept = dictations(*history);
    ASSERT_EQ(kept.size(), 1U) << "the marks in place of the row being written";
    EXPECT_TRUE(kept[0].marked);
    EXPECT_TRUE(kept[0].givenUp);
    EXPECT_EQ(dictationMarks(*history).size(), 1U);
}
