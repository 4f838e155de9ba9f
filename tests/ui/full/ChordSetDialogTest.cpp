// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of a personal chord set, alone.
#include "ui/full/ChordSetDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace accords;

namespace {

using Types = std::vector<int>;

TEST(ChordSetDialog, OpensOnTheCategorysTypesOrOnTheSetKept)
{
    EXPECT_EQ(ChordSetDialog({}, 12, nullptr).chosen(), (Types{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    ChordSetDialog dialog({2, 7}, 8);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choix des accords"));
    EXPECT_EQ(dialog.chosen(), (Types{2, 7}));
    // Each box shows its cell and says its chord; each row button its grid row's title.
    EXPECT_EQ(dialog.cell(3)->iconSize(), QSize(69, 34));
    EXPECT_EQ(dialog.cell(3)->accessibleName(), QString::fromUtf8("Accord Parfait Majeur — 6 4"));
    EXPECT_EQ(dialog.rowButton(3)->accessibleName(), QString::fromUtf8("Accord de Septième de Dominante 1 esp."));
}

TEST(ChordSetDialog, RowsAndFamiliesAreChosenWhole)
{
    ChordSetDialog dialog({2, 7}, 8);
    dialog.rowButton(2)->click(); // 7 was in it: the whole row
    EXPECT_EQ(dialog.chosen(), (Types{2, 5, 6, 7, 8}));
    dialog.rowButton(2)->click(); // all were in it: none
    EXPECT_EQ(dialog.chosen(), (Types{2}));
    dialog.familyButton(Category::DominantSevenths)->click(); // "+ Septièmes de dominante": exactly its twelve
    EXPECT_EQ(dialog.chosen(), (Types{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(dialog.familyButton(Category::Everything)->text(), QStringLiteral("+ Retards et divers"));
}

TEST(ChordSetDialog, OkAsksForAtLeastTwoTypes)
{
    ChordSetDialog dialog({2, 7}, 8);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    dialog.cell(7)->click();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.cell(40)->click();
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.chosen(), (Types{2, 40}));
}

} // namespace
