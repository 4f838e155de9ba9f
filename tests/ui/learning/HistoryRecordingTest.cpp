// SPDX-License-Identifier: GPL-3.0-or-later
// The real window records its questions through the history recorder; a history that
// cannot be written changes nothing of the trainer: same sounds, same results file.

#include "FormFixture.h"

#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/queries/HistoryQueries.h"

#include <QPushButton>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace accords;
using namespace accords::fakes;

namespace {

constexpr std::int64_t March14 = 1710425262000;

class HistoryRecording : public FormFixture {
protected:
    // Ask, a wrong press, a replay, the right press; ask, give up; ask; close the window.
    void answerThreeQuestions()
    {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        firstAsked = state.AskedChord;
        pressCell(wrongCellFor(state.AskedChord));
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        pressCell(state.AskedChord);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        pressCell(wrongCellFor(state.AskedChord));
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
    }

    HistoryClocks clocks()
    {
        return {[] { return March14; }, [this] { return clock.elapsedMilliseconds(); }};
    }

    int firstAsked = 0;
    std::vector<std::string> reports;
    HistoryStore::Report sink()
    {
        return [this](const std::string &text) { reports.push_back(text); };
    }
};

TEST_F(HistoryRecording, TheWindowsQuestionsReachTheHistoryWithTheirPresses)
{
    HistoryStore store(resultsFolder.parent_path() / "share" / "history.sqlite", March14, sink());
    HistoryRecorder recorder(store, clocks());
    form->addTrainerObserver(recorder);
    answerThreeQuestions();

    const auto answers = HistoryQueries(store).answers({});
    ASSERT_EQ(answers.size(), 3u);
    const QuestionRecord &first = answers[0].question;
    EXPECT_EQ(first.askedType, firstAsked);
    ASSERT_EQ(first.presses.size(), 2u);
    EXPECT_EQ(first.presses[0].cell, wrongCellFor(firstAsked));
    EXPECT_EQ(first.presses[1].cell, firstAsked);
    EXPECT_EQ(first.replays, 1);
    EXPECT_EQ(first.outcome, Outcome::Right);
    // The failure jingle and the replayed chord took the clock's time while pending.
    EXPECT_GT(first.reflectionMs.value_or(0), 0);
    EXPECT_EQ(answers[1].question.outcome, Outcome::GivenUp);
    EXPECT_EQ(answers[1].question.presses.size(), 1u);
    EXPECT_EQ(answers[2].question.outcome, Outcome::Open);
    EXPECT_EQ(answers[2].seriesId, answers[0].seriesId);
    const auto series = HistoryQueries(store).series({});
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].questions, 3);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(resultsFileExists());
}

// Where the history lives on a read-only or a full file system. Needs root for the mounts.
TEST_F(HistoryRecording, AnUnwritableHistoryLeavesTheTrainerAndItsResultsFileAsTheyWere)
{
    // The same seed without a history gives the reference.
    answerThreeQuestions();
    const std::string expectedResults = resultsFileBytes();
    const std::vector<std::string> expectedSound = takeSent();
    ASSERT_FALSE(expectedResults.empty());

    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        const std::filesystem::path share = resultsFolder.parent_path() / (full ? "full" : "readonly");
        std::filesystem::create_directories(share);
        if (::geteuid() != 0
            || ::mount("tmpfs", share.c_str(), "tmpfs", full ? 0 : MS_RDONLY, "size=256k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
        {
            reports.clear();
            HistoryStore store(share / "accords" / "history.sqlite", March14, sink());
            if (full) {
                ASSERT_TRUE(store.available());
                std::ofstream filler(share / "filler", std::ios::binary);
                const std::string block(4096, 'f');
                for (int i = 0; i < 100 && filler.write(block.data(), 4096); ++i) {
                }
            }
            std::filesystem::remove(resultsFolder / "Résultats.txt");
            clock = ManualClock(); // time of day and monotonic reading as at the start
            state = TrainerState();
            random = RandomSource(20240314);
            form = std::make_unique<TForm1>(state, clock, random, resultsLog, RegionalSettings::french());
            form->show();
            port.clearMessages();
            HistoryRecorder recorder(store, clocks());
            form->addTrainerObserver(recorder);
            answerThreeQuestions();
            form.reset();
            EXPECT_EQ(reports.size(), 1u);
            EXPECT_EQ(takeSent(), expectedSound);
            EXPECT_TRUE(resultsFileBytes() == expectedResults) << resultsFileBytes();
        }
        ::umount2(share.c_str(), MNT_DETACH);
    }
}

} // namespace
