// SPDX-License-Identifier: GPL-3.0-or-later
// An Accords part in the trainer's own window: the part's series applied and put back after a
// menu choice, each press in the copy, the series' record written at the part's end.
#include "FormFixture.h"
#include "ui/devoirs/DevoirExerciseRunner.h"

#include <QPushButton>
#include <QTest>

using namespace accords;

namespace {

class ChordsPartTest : public fakes::FormFixture {
protected:
    std::vector<int> programs;
    std::vector<bool> told;
    int ended = 0;
    std::unique_ptr<DevoirExerciseRunner> runner;
    CopyPart copyPart;
    DevoirPart part;

    void SetUp() override
    {
        DevoirExerciseRunner::Services services;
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

    void ask()
    {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        ASSERT_TRUE(state.QuestionPending);
    }
};

TEST_F(ChordsPartTest, RunsThePartsSeriesRecordsEachPressAndEndsWithTheSeriesRecord)
{
    EXPECT_EQ(state.Category, 3);
    EXPECT_EQ(state.PositionMode, 2);
    EXPECT_FALSE(state.Arpeggiated);
    EXPECT_EQ(programs, (std::vector<int>{20}));
    ask();
    const int first = state.AskedChord;
    clock.advanceMilliseconds(1500);
    pressCell(first);
    ask();
    const int second = state.AskedChord;
    pressCell(wrongCellFor(second));
    pressCell(second);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    ASSERT_EQ(copyPart.questions.size(), 2u);
    EXPECT_EQ(copyPart.questions[0].asked, first);
    EXPECT_EQ(copyPart.questions[0].presses.size(), 1u);
    EXPECT_EQ(copyPart.questions[1].presses.front().cell, wrongCellFor(second));
    EXPECT_TRUE(copyPart.finished);
    QTRY_COMPARE(ended, 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(resultsFileExists()); // the series' record, as at any end of a series
    EXPECT_NE(resultsFileBytes().find("Positions moyennes"), std::string::npos) << resultsFileBytes();
}

TEST_F(ChordsPartTest, TheTrainersWindowClosedMidWayLeavesThePart)
{
    ask();
    pressCell(state.AskedChord);
    ask();
    pressCell(wrongCellFor(state.AskedChord));
    form->close();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(copyPart.questions.size(), 1u); // the open question dropped
    EXPECT_FALSE(copyPart.finished);
    // Later presses go to nobody's copy.
    form->show();
    pressCell(state.AskedChord);
    EXPECT_EQ(copyPart.questions.size(), 1u);
    EXPECT_EQ(told, (std::vector<bool>{false}));
}

TEST_F(ChordsPartTest, PutsThePartsSeriesBackAfterAnotherOneIsChosen)
{
    form->applySettings({Category::Triads, VoicingWidth::Close, PlayingStyle::Arpeggiated, {}});
    QTRY_COMPARE(state.Category, 3);
    EXPECT_EQ(state.PositionMode, 2);
}

} // namespace
