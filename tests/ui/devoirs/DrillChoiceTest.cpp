// SPDX-License-Identifier: GPL-3.0-or-later
// "Tonalités et formules…" in "Enchaînements": the choice kept in the settings file, "?" of
// both modes drawing from it within the level and modes in play, saved as a devoir.
#include "devoirs/DevoirFile.h"
#include "theory/progression/ProgressionFormulas.h"
#include "ui/devoirs/DrillChoice.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/ProgressionWindow.h"

#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "base/RandomSource.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace accords;

namespace {

// Follows a learner's own choice of formulas and keys from end to end. A DrillChoice attached to a
// window narrows what its question button draws, keeps itself in an INI file for the next
// DrillChoice to read, and hands the dialog a part that can be saved as a devoir. Each test first
// sets level and modes on the window, since these limit what the choice may draw. formulaIndex()
// turns a name and mode into the library index used by choices and exercises alike.
int formulaIndex(std::string_view name, Mode mode)
{
    const auto &library = progressionFormulas();
    for (std::size_t i = 0; i < library.size(); ++i) {
        if (library[i].name == name && library[i].mode == mode)
            return static_cast<int>(i);
    }
    // No match gives -1, which the tests pass on unchecked: the names they use must be spelled as
    // in the library.
    return -1;
}

// The order of the members matters: settings is built from home, and window is handed sound, clock
// and random, so it is created after them and destroyed before them.
struct DrillChoiceTest : ::testing::Test {
    QTemporaryDir home;
    QString settings = home.filePath(QStringLiteral("Accords.conf"));
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random{3};
    ProgressionWindow window{sound, clock, random, ','};
};

TEST_F(DrillChoiceTest, KeepsTheChoiceAndDrawsFromItInBothModes)
{
    const int deceptive = formulaIndex("Cadence rompue", Mode::Major);
    window.applySettings({2, ModeChoice::Both, 60, false});
    {
        // The braces end this DrillChoice before the file is read, so the rest of the test relies
        // on what was saved.
        DrillChoice choice(window, random, settings);
        EXPECT_EQ(window.settingsMenu->actions().back()->text(), QStringLiteral("Tonalités et formules…"));
        // A key's number counts semitones up from C: 2 is ré here, 7 is sol in the dialog test.
        choice.setChoice({deceptive}, {{2, Mode::Major}});
    }
    EXPECT_EQ(QSettings(settings, QSettings::IniFormat).value(QStringLiteral("progressions/keys")).toStringList(),
              QStringList{QStringLiteral("ré majeur")});

    ProgressionWindow again(sound, clock, random, ',');
    again.applySettings({2, ModeChoice::Both, 60, false});
    DrillChoice kept(again, random, settings);
    EXPECT_EQ(kept.formulas(), (std::vector<int>{deceptive}));
    // One draw could hit the chosen formula and key by chance, five in a row hardly. giveUp() ends
    // each question so that the next click asks a new one.
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(again.questionButton, Qt::LeftButton);
        ASSERT_TRUE(again.exercise().pending());
        EXPECT_EQ(again.exercise().progression().formula, deceptive);
        EXPECT_EQ(again.exercise().progression().key, (Key{2, Mode::Major}));
        again.giveUp();
    }
    DictationPanel *panel = again.dictationPanel();
    panel->setDictationMode(true);
    QTest::mouseClick(panel->questionButton, Qt::LeftButton);
    ASSERT_TRUE(panel->exercise().writing());
    EXPECT_EQ(panel->exercise().progression().formula, deceptive);
    EXPECT_EQ(kept.part().kind, PartKind::Dictation);
}

TEST_F(DrillChoiceTest, AChoiceOutsideTheLevelInPlayLeavesTheWindowsOwnDraw)
{
    const int triton = formulaIndex("Triton", Mode::Major); // level 3
    window.applySettings({1, ModeChoice::Major, 60, false});
    DrillChoice choice(window, random, QString());
    choice.setChoice({triton}, {});
    // The level 3 formula is filtered out at level 1, and the empty list left is no restriction:
    // the window draws as usual.
    EXPECT_TRUE(choice.part().formulas.empty());
    QTest::mouseClick(window.questionButton, Qt::LeftButton);
    ASSERT_TRUE(window.exercise().pending());
    EXPECT_EQ(progressionFormulas()[static_cast<std::size_t>(window.exercise().progression().formula)].level, 1);
}

TEST_F(DrillChoiceTest, TheDialogTicksFormulasAndKeysAndSavesThemAsADevoir)
{
    // Tempo 72 and the arpeggio are not touched in the dialog; they must reach the saved file
    // through choice.part().
    window.applySettings({1, ModeChoice::Minor, 72, true});
    DrillChoice choice(window, random, QString());
    DrillChoiceDialog dialog(choice.part());
    EXPECT_EQ(dialog.keysList->count(), 12); // the minor keys
    // front() needs a match, so the label must be exact, mode included.
    dialog.formulasList->findItems(QStringLiteral("Demi-cadence (mineur)"), Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    dialog.keysList->findItems(QStringLiteral("sol mineur"), Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    EXPECT_EQ(dialog.formulas(), (std::vector<int>{formulaIndex("Demi-cadence", Mode::Minor)}));
    EXPECT_EQ(dialog.keys(), (std::vector<Key>{{7, Mode::Minor}}));
    const QString file = home.filePath(QStringLiteral("moi.accords"));
    EXPECT_EQ(dialog.saveAsDevoir(file, QStringLiteral("Mes demi-cadences")), QString());
    const DevoirFileReading reading = readDevoirFile(file.toStdString());
    ASSERT_TRUE(reading.devoir) << reading.error;
    EXPECT_EQ(reading.devoir->title, "Mes demi-cadences");
    ASSERT_EQ(reading.devoir->parts.size(), 1u);
    const DevoirPart &part = reading.devoir->parts.front();
    EXPECT_EQ(part.kind, PartKind::Progressions);
    EXPECT_EQ(part.keys, (std::vector<Key>{{7, Mode::Minor}}));
    EXPECT_EQ(part.progression.tempo, 72);
    EXPECT_TRUE(part.progression.arpeggiated);
}

} // namespace
