// SPDX-License-Identifier: GPL-3.0-or-later
// An Accords part in the trainer's own window: the part's series applied, the settings entries
// that would change it disabled with the reason (and put back after a choice made anyway),
// each press in the copy, the series' record written at the part's end.
#include "FormFixture.h"
#include "ui/devoirs/DevoirExerciseRunner.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace accords;

namespace {

// Runs a two-question part in the trainer's real window through DevoirExerciseRunner and checks
// what it does to the window and to the copy. SetUp adds two menu entries, records the menu's
// state and then starts the part, in that order, because the part changes the menu. The runner
// reports through callbacks that fill programs, told and ended, and it writes the presses into
// copyPart. The tests answer by asking with the button and pressing cells, then compare those
// records with the trainer's state.
class ChordsPartTest : public fakes::FormFixture {
protected:
    std::vector<int> programs;
    // One value for each question completed; true marks the one that finishes the part.
    std::vector<bool> told;
    int ended = 0;
    // As a member of the derived class, it is destroyed before the base fixture releases the
    // window it works on.
    std::unique_ptr<DevoirExerciseRunner> runner;
    CopyPart copyPart;
    DevoirPart part;
    QAction *seriesEntry = nullptr; // an addition's entry that changes the series
    QAction *otherEntry = nullptr;  // one that does not
    std::vector<std::pair<QAction *, bool>> menuBefore;

    void SetUp() override
    {
        seriesEntry = form->addSettingsEntry(QStringLiteral("Séance du jour"), QStringLiteral("Seancedujour"),
                                             TrainerWindow::EntryRole::ChangesSeries);
        otherEntry = form->addSettingsEntry(QStringLiteral("Clavier MIDI…"), QStringLiteral("ClavierMidi"));
        for (QAction *entry : form->PopupMenu1->actions())
            menuBefore.emplace_back(entry, entry->isEnabled());
        DevoirExerciseRunner::Services services;
        // The services borrow the fixture's objects by pointer, so these stay owned by the
        // fixture.
        services.trainer = form.get();
        services.chordsPartStarting = [this](const DevoirPart &p) { programs.push_back(p.program); };
        services.clock = &clock;
        services.random = &random;
        runner = std::make_unique<DevoirExerciseRunner>(std::move(services));
        part.series = {Category::SpeciesSevenths, VoicingWidth::Medium, PlayingStyle::Block, {}};
        part.program = 20;
        part.count = 2;
        runner->runPart(part, copyPart, [this](bool finished) { told.push_back(finished); }, [this] { ++ended; });
    }

    std::vector<std::pair<QAction *, bool>> menuNow() const
    {
        std::vector<std::pair<QAction *, bool>> now;
        for (QAction *entry : form->PopupMenu1->actions())
            now.emplace_back(entry, entry->isEnabled());
        return now;
    }

    void expectSettingsBackAsBefore()
    {
        // Compares the actions and their enabled flags in order, so an entry left behind, missing
        // or moved fails as well as a wrong flag.
        EXPECT_EQ(menuNow(), menuBefore);
        EXPECT_TRUE(form->Button25->toolTip().isEmpty());
    }

    void ask()
    {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        // Makes sure a question is open, since the tests read AskedChord right after this.
        ASSERT_TRUE(state.QuestionPending);
    }
};

TEST_F(ChordsPartTest, RunsThePartsSeriesRecordsEachPressAndEndsWithTheSeriesRecord)
{
    // The window's own numbers for the series: SpeciesSevenths is 3, Medium is 2 and Block means
    // no arpeggio.
    EXPECT_EQ(state.Category, 3);
    EXPECT_EQ(state.PositionMode, 2);
    EXPECT_FALSE(state.Arpeggiated);
    EXPECT_EQ(programs, (std::vector<int>{20}));
    ask();
    // Kept now because the next question replaces AskedChord.
    const int first = state.AskedChord;
    clock.advanceMilliseconds(1500);
    pressCell(first);
    ask();
    const int second = state.AskedChord;
    // A wrong press leaves the question open and adds nothing to told; the right one then closes
    // it.
    pressCell(wrongCellFor(second));
    pressCell(second);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    ASSERT_EQ(copyPart.questions.size(), 2u);
    EXPECT_EQ(copyPart.questions[0].asked, first);
    EXPECT_EQ(copyPart.questions[0].presses.size(), 1u);
    EXPECT_EQ(copyPart.questions[1].presses.front().cell, wrongCellFor(second));
    EXPECT_TRUE(copyPart.finished);
    // The end comes through the event loop after the last press, so this waits for it instead of
    // comparing at once.
    QTRY_COMPARE(ended, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(resultsFileExists()); // the series' record, as at any end of a series
    EXPECT_NE(resultsFileBytes().find("Positions moyennes"), std::string::npos) << resultsFileBytes();
}

TEST_F(ChordsPartTest, TheEntriesThatWouldChangeThePartAreDisabledSayingWhyUntilItEnds)
{
    const QList<QAction *> entries = form->PopupMenu1->actions();
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first()->text(), QStringLiteral("Réglages fixés par le devoir"));
    EXPECT_FALSE(entries.first()->isEnabled());
    EXPECT_EQ(form->Button25->toolTip(), QStringLiteral("Réglages fixés par le devoir"));
    // The series entry added in SetUp is locked with the built-in ones because of its
    // ChangesSeries role; the entry added without that role stays usable below.
    for (QAction *locked : {form->Ascendants1, form->Descendants1, form->N1, form->reduites, form->Larges,
                            form->plaques, form->arpeg, form->Barmezro1, form->Choixdutimbre, seriesEntry})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    EXPECT_TRUE(otherEntry->isEnabled());
    ask();
    pressCell(state.AskedChord);
    ask();
    pressCell(state.AskedChord);
    QTRY_COMPARE(ended, 1);
    expectSettingsBackAsBefore(); // the default run's entries disabled as they were, the others enabled
    EXPECT_TRUE(form->Ascendants1->isEnabled());
    EXPECT_FALSE(form->Descendants1->isEnabled());
}

TEST_F(ChordsPartTest, TheTrainersWindowClosedMidWayLeavesThePart)
{
    ask();
    pressCell(state.AskedChord);
    ask();
    pressCell(wrongCellFor(state.AskedChord));
    form->close();
    // Compared without waiting: closing the window ends the part before close() returns.
    EXPECT_EQ(ended, 1);
    expectSettingsBackAsBefore();
    EXPECT_EQ(copyPart.questions.size(), 1u); // the open question dropped
    EXPECT_FALSE(copyPart.finished);
    // Later presses go to nobody's copy.
    form->show();
    pressCell(state.AskedChord);
    EXPECT_EQ(copyPart.questions.size(), 1u);
    // The single false is the first question; neither the wrong press nor the press after closing
    // reported anything.
    EXPECT_EQ(told, (std::vector<bool>{false}));
}

TEST_F(ChordsPartTest, PutsThePartsSeriesBackAfterAnotherOneIsChosen)
{
    // Calls the window directly, so the disabled menu entries do not stand in the way of the
    // change.
    form->applySettings({Category::Triads, VoicingWidth::Close, PlayingStyle::Arpeggiated, {}});
    // The part's series returns through the event loop, hence the wait; the position is then
    // expected to be back as well.
    QTRY_COMPARE(state.Category, 3);
    EXPECT_EQ(state.PositionMode, 2);
}

} // namespace
