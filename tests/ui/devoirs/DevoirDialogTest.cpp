// SPDX-License-Identifier: GPL-3.0-or-later
// "Créer un devoir…": parts built with the exercises' choices, saved, read back as a student's
// Accords reads them, and opened again to change them.
#include "devoirs/DevoirFile.h"
#include "theory/progression/ProgressionFormulas.h"
#include "ui/devoirs/DevoirDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace accords;

namespace {

// Ticks the first entry that begins with the text, so whatever an entry shows after its name does
// not matter. A failed assertion leaves this helper but not the test that called it, which goes on
// with the box unticked.
void check(QListWidget *list, const QString &text)
{
    const auto found = list->findItems(text, Qt::MatchStartsWith);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    found.front()->setCheckState(Qt::Checked);
}

// Follows one devoir through the dialog, the file and a second dialog. `addPart` makes the new
// part the current one, and the boxes set after it write into that part, which is why each part's
// choices come right after its `addPart`.
TEST(DevoirDialog, BuildsPartsSavesThemAndOpensThemAgain)
{
    std::vector<DevoirPart> previewed;
    DevoirDialog dialog([&previewed](const DevoirPart &part) { previewed.push_back(part); });
    dialog.titleEdit->setText(QStringLiteral("Devoir n° 4"));
    dialog.teacherEdit->setText(QStringLiteral("M. Durand"));
    dialog.dueEdit->setText(QStringLiteral("2027-02-01"));
    dialog.addPart(PartKind::Chords);
    dialog.familyBox->setCurrentIndex(1); // + Septièmes de dominante
    dialog.widthBox->setCurrentIndex(2);  // larges
    dialog.chordStyleBox->setCurrentIndex(1);
    dialog.instrumentBox->setValue(20);
    dialog.questionsBox->setValue(10);
    dialog.addPart(PartKind::Dictation);
    dialog.levelBox->setCurrentIndex(1);
    dialog.modesBox->setCurrentIndex(1); // mineur
    check(dialog.formulasList, QStringLiteral("Cadence rompue (mineur)"));
    check(dialog.keysList, QStringLiteral("la mineur"));
    check(dialog.keysList, QStringLiteral("ré mineur"));
    // Looked up by the value it stands for, so the test does not depend on where 6 comes in the
    // list.
    dialog.hearingsBox->setCurrentIndex(dialog.hearingsBox->findData(6));
    dialog.countBox->setValue(2);
    dialog.previewButton->click();
    ASSERT_EQ(previewed.size(), 1u);
    // The part asks for 2 dictations, but the preview receives a copy of it cut down to 1. It is
    // also the current part, not the first one.
    EXPECT_EQ(previewed.front().count, 1); // one question of the part
    EXPECT_EQ(previewed.front().kind, PartKind::Dictation);
    EXPECT_EQ(dialog.partsList->count(), 2);

    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("d.accords"));
    ASSERT_EQ(dialog.saveTo(file), QString());
    const DevoirFileReading reading = readDevoirFile(file.toStdString());
    ASSERT_TRUE(reading.devoir) << reading.error;
    // Equality shows that the file loses nothing. The fields are checked one by one below because
    // a choice stored wrongly in the dialog would be equal on both sides.
    EXPECT_EQ(*reading.devoir, dialog.devoir());
    const Devoir &d = *reading.devoir;
    EXPECT_EQ(d.title, "Devoir n° 4");
    EXPECT_EQ(d.due, "2027-02-01");
    ASSERT_EQ(d.parts.size(), 2u);
    EXPECT_EQ(d.parts[0].series, (SeriesSettings{Category::DominantSevenths, VoicingWidth::Wide, PlayingStyle::Block, {}}));
    EXPECT_EQ(d.parts[0].program, 20);
    EXPECT_EQ(d.parts[0].count, 10);
    EXPECT_EQ(d.parts[1].progression.level, 2);
    EXPECT_EQ(d.parts[1].progression.modes, ModeChoice::Minor);
    // La was ticked before ré, yet ré (2) comes before la (9): the keys do not follow the order of
    // ticking.
    EXPECT_EQ(d.parts[1].keys, (std::vector<Key>{{2, Mode::Minor}, {9, Mode::Minor}}));
    ASSERT_EQ(d.parts[1].formulas.size(), 1u);
    EXPECT_EQ(formulaText(d.parts[1].formulas.front()), "Cadence rompue (mineur)");
    EXPECT_EQ(d.parts[1].hearingLimit, 6);
    EXPECT_EQ(d.parts[1].count, 2);

    DevoirDialog again;
    // No callback was given, so there is nothing to preview with and the button is hidden.
    // `isVisibleTo` is needed because `isVisible` is false for everything in a dialog not yet
    // shown.
    EXPECT_FALSE(again.previewButton->isVisibleTo(&again));
    EXPECT_EQ(again.openFrom(file), QString());
    EXPECT_EQ(again.devoir(), d);
    EXPECT_EQ(again.titleEdit->text(), QStringLiteral("Devoir n° 4"));
    again.selectPart(1);
    // Selecting a part loads its values back into the boxes, here the limit of 6 hearings.
    EXPECT_EQ(again.hearingsBox->currentData().toInt(), 6);
    again.movePart(-1);
    EXPECT_EQ(again.devoir().parts[0].kind, PartKind::Dictation);
    again.removePart();
    EXPECT_EQ(again.devoir().parts.size(), 1u);
}

// Each step mends the fault named before it and meets the next: no title, then an unreadable date,
// then no part. All three saves aim at the same path, so one check at the end shows that no
// refused save left a file.
TEST(DevoirDialog, SaysWhatAStudentsAccordsWouldRefuse)
{
    DevoirDialog dialog;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("d.accords"));
    dialog.addPart(PartKind::Chords);
    EXPECT_EQ(dialog.saveTo(file), QStringLiteral("Ce devoir ne peut pas être enregistré : ce devoir n'a pas de titre"));
    dialog.titleEdit->setText(QStringLiteral("T"));
    dialog.dueEdit->setText(QStringLiteral("demain"));
    EXPECT_EQ(dialog.saveTo(file),
              QStringLiteral("Ce devoir ne peut pas être enregistré : date de rendu «demain» illisible (AAAA-MM-JJ attendu)"));
    dialog.dueEdit->clear();
    dialog.removePart();
    EXPECT_EQ(dialog.saveTo(file), QStringLiteral("Ce devoir ne peut pas être enregistré : ce devoir n'a aucune partie"));
    EXPECT_FALSE(QFile::exists(file));
    // The message names the file without its folder.
    EXPECT_EQ(dialog.openFrom(folder.filePath(QStringLiteral("absent.accords"))),
              QStringLiteral("le fichier «absent.accords» n'existe pas"));
    EXPECT_EQ(dialog.messageLabel->textFormat(), Qt::PlainText); // what it says quotes files: no markup
}

} // namespace
