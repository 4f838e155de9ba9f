// SPDX-License-Identifier: GPL-3.0-or-later
// "Séance du jour" on the real window: a history written over past days through the
// program's own recorder, the guided listening run step by step, the session answered.
#include "FormFixture.h"

#include "history/CellMemoryStore.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/LocalDay.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/Voicing.h"
#include "ui/full/DaySessionMode.h"
#include "ui/trainer/PictureBox.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>

using namespace accords;
using namespace accords::fakes;

namespace {

constexpr std::int64_t Day = 86'400'000;
// 2026-12-16 10:00 UTC
constexpr std::int64_t Now = 1797415200000;

class DaySessionModeTest : public FormFixture {
protected:
    DaySessionModeTest()
    {
        form->addTrainerObserver(recorder);
        DaySessionMode::Services services;
        services.nowUtcMs = [] { return Now; };
        services.settings = [this] { return settings; };
        services.later = [this](int milliseconds, std::function<void()> task) {
            delays.push_back(milliseconds);
            tasks.push_back(std::move(task));
        };
        session = std::make_unique<DaySessionMode>(*form, store, std::move(services));
        port.clearMessages();
    }

    ~DaySessionModeTest() override { session.reset(); }

    // The tasks due now, those they schedule included.
    void runTasks()
    {
        while (!tasks.empty())
            runOneTask();
    }
    void runOneTask()
    {
        auto task = std::move(tasks.front());
        tasks.pop_front();
        task();
    }

    // A question asking `type` answered `daysAgo` days before Now, through the recorder.
    void answerInThePast(int daysAgo, int type, bool right)
    {
        pastNow = Now - daysAgo * Day;
        TrainerState s;
        s.Category = 6;
        s.ChordTypeCount = 40;
        s.AskedChord = type;
        s.ChordNotes = "485255";
        past.questionAsked(s);
        if (!right) {
            s.ClickedCell = type % 40 + 1;
            past.pressJudged(s);
        }
        s.ClickedCell = type;
        past.pressJudged(s);
    }

    // Two cells right once a day for a week, then missed twice the same day six days ago; four
    // cells right every day of the last thirty; the rest never asked.
    void writeTheWeekHistory()
    {
        for (int daysAgo = 30; daysAgo >= 1; --daysAgo)
            for (int type = 1; type <= 4; ++type)
                answerInThePast(daysAgo, type, true);
        for (int daysAgo = 13; daysAgo >= 7; --daysAgo)
            for (int type : {5, 6})
                answerInThePast(daysAgo, type, true);
        for (int type : {5, 6}) {
            answerInThePast(6, type, false);
            answerInThePast(6, type, false);
        }
    }

    // Asks and answers until the session is over: right at once, or first on a wrong cell when
    // `missFirst` says so. The cells asked, in order.
    std::vector<int> answerTheSession(const std::function<bool(int index)> &missFirst = {})
    {
        std::vector<int> asked;
        for (int guard = 0; guard < 60 && session->active(); ++guard) {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            asked.push_back(state.AskedChord);
            if (missFirst && missFirst(static_cast<int>(asked.size()) - 1))
                pressCell(wrongCellFor(state.AskedChord));
            pressCell(state.AskedChord);
            runTasks();
        }
        return asked;
    }

    // A new DaySessionMode over the same window and history, as after a restart.
    void restart()
    {
        session.reset();
        DaySessionMode::Services services;
        services.nowUtcMs = [] { return Now; };
        services.settings = [this] { return settings; };
        services.later = [this](int milliseconds, std::function<void()> task) {
            delays.push_back(milliseconds);
            tasks.push_back(std::move(task));
        };
        session = std::make_unique<DaySessionMode>(*form, store, std::move(services));
    }

    // Asks and answers `count` questions of the session as answerTheSession does.
    std::vector<int> answerSome(int count, const std::function<bool(int cell)> &missFirst)
    {
        std::vector<int> asked;
        for (int i = 0; i < count && session->active(); ++i) {
            QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
            asked.push_back(state.AskedChord);
            if (missFirst(state.AskedChord))
                pressCell(wrongCellFor(state.AskedChord));
            pressCell(state.AskedChord);
            runTasks();
        }
        return asked;
    }

    HistoryStore store{resultsFolder.parent_path() / "share" / "history.sqlite", Now, nullptr};
    std::int64_t pastNow = Now;
    HistoryRecorder past{store, {[this] { return pastNow; }, [] { return 0; }}};
    HistoryRecorder recorder{store, {[] { return Now; }, [this] { return clock.elapsedMilliseconds(); }}};
    DayPlanSettings settings;
    std::deque<std::function<void()>> tasks;
    std::vector<int> delays;
    std::unique_ptr<DaySessionMode> session;
};

TEST_F(DaySessionModeTest, AsksTheMissedCellsFirstThenTheNewOnesAndWritesItsRecordLine)
{
    writeTheWeekHistory();
    session->entry()->trigger();
    ASSERT_TRUE(session->active());
    EXPECT_EQ(session->entry(), form->PopupMenu1->actions().back());

    // The guided listening: each due and new cell once, framed and named, a second each.
    std::vector<int> framed;
    while (session->listening()) {
        framed.push_back(hitTest(session->listeningFrame()->x() + 36, session->listeningFrame()->y() + 18));
        EXPECT_TRUE(session->listeningFrame()->isVisible());
        EXPECT_TRUE(session->panel()->text().startsWith(QStringLiteral("Accord")));
        ASSERT_EQ(tasks.size(), 1u);
        runOneTask();
    }
    EXPECT_EQ(framed, (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_EQ(delays, (std::vector<int>(5, DaySessionMode::ListeningMilliseconds)));
    EXPECT_FALSE(session->listeningFrame()->isVisible());
    EXPECT_EQ(session->panel()->text(), QStringLiteral("Séance du jour : 2 à revoir, 3 nouveaux"));

    const std::vector<int> asked = answerTheSession();
    EXPECT_EQ(asked, (std::vector<int>{5, 6, 7, 8, 5, 6, 7, 8, 9, 7, 9, 8, 9}));
    for (int mastered = 1; mastered <= 4; ++mastered)
        EXPECT_EQ(std::count(asked.begin(), asked.end(), mastered), 0);

    EXPECT_FALSE(session->active());
    EXPECT_NE(resultsFileBytes().find("Reconnaissance auditive d'accords , S\xe9""ance du jour, Positions r\xe9""duites"),
              std::string::npos);
    // How it went, as its record line says, and what comes next: the Mémoire chart counts
    // the cells due each day, the new cells are said apart.
    EXPECT_EQ(session->panel()->text(), QStringLiteral("Séance terminée : 13 questions, 13 du premier coup, 20/20, 0 s\n"
                                                       "Prochaine séance : demain, 3 accords dont 3 nouveaux"));
    // The longest text still ends inside the window, its last line on the style's, above "?".
    EXPECT_LE(session->panel()->geometry().right(), form->width() - 1);
    EXPECT_LE(session->panel()->geometry().bottom(), form->Label9->geometry().bottom() + 2);
    EXPECT_LT(session->panel()->geometry().bottom(), form->BitBtn1->y());
    EXPECT_GT(session->panel()->y(), form->Image1->geometry().bottom());
    if (const char *picture = std::getenv("ACCORDS_DAY_SESSION_PICTURE"))
        form->grab().save(QString::fromUtf8(picture));
    // "?" then starts an ordinary series of the family.
    EXPECT_EQ(state.Category, 1);
    EXPECT_EQ(state.QuestionCount, 0);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    EXPECT_GE(state.AskedChord, 1);
    EXPECT_LE(state.AskedChord, 8);
    // The session's answers moved the cells' memories: the missed ones are no longer due.
    const CellMemories memories = readCellMemories(store);
    EXPECT_GT(dueDay(memories[4]), localDayOf(Now));
    EXPECT_EQ(memories[6].reviews, 3);
}

TEST_F(DaySessionModeTest, AWrongFirstPressBringsTheCellBackAndEscapeSkipsTheListening)
{
    writeTheWeekHistory();
    session->start();
    ASSERT_TRUE(session->listening());
    // The first chord sounds at once: the first due cell's first voicing over the bass.
    const std::vector<std::string> expected =
        arpeggio(chordNotesText(chordNotesOf(chordVoicing(5, 1), DaySessionMode::ListeningBass)));
    std::vector<std::string> sent = takeSent();
    sent.erase(std::remove_if(sent.begin(), sent.end(), [](const std::string &m) { return !m.starts_with("o"); }),
               sent.end());
    EXPECT_EQ(sent, expected);

    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(session->listening());
    EXPECT_FALSE(session->listeningFrame()->isVisible());
    runTasks(); // the listening's next step, now void
    EXPECT_FALSE(session->listening());

    const std::vector<int> asked = answerTheSession([](int index) { return index == 0; });
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 5), 3);
    EXPECT_EQ(asked.front(), 5);
    EXPECT_EQ(asked[4], 5); // after three other questions
}

TEST_F(DaySessionModeTest, NothingToReviewSaysWhenAndChangesNothing)
{
    settings.newCellsPerDay = 0;
    for (int type = 1; type <= 40; ++type)
        answerInThePast(1, type, true); // due in two days
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
    const int asked = state.AskedChord;

    session->start();
    EXPECT_FALSE(session->active());
    EXPECT_FALSE(session->listening());
    EXPECT_EQ(session->panel()->text(), QStringLiteral("Rien à revoir aujourd'hui. Prochaine séance : demain, 40 accords"));
    EXPECT_EQ(state.Category, 1);
    EXPECT_EQ(state.QuestionCount, 1);
    EXPECT_EQ(state.AskedChord, asked);
    EXPECT_FALSE(resultsFileExists());
}

// Killed after three answers, left for another series after six: chosen again each time, the
// session asks what it would have asked without a stop, the missed cells' repeats and the new
// cells' three askings included, and sums up the whole of it.
TEST_F(DaySessionModeTest, StoppedAndChosenAgainTheSameDayItGoesOnWhereItStood)
{
    writeTheWeekHistory();
    std::map<int, int> askings;
    const auto missFirst = [&askings](int cell) { return askings[cell]++ == 0 && (cell == 5 || cell == 6); };
    std::vector<int> expected;
    {
        DaySession uninterrupted(planDay(readCellMemories(store), readConfusionCounts(store), localDayOf(Now), settings),
                                 settings.questionsPerSession);
        std::map<int, int> seen;
        while (!uninterrupted.finished()) {
            expected.push_back(uninterrupted.nextCell());
            uninterrupted.answered(!(seen[expected.back()]++ == 0 && (expected.back() == 5 || expected.back() == 6)));
        }
    }
    ASSERT_EQ(std::count(expected.begin(), expected.end(), 5), 3);

    session->start();
    runTasks(); // the guided listening
    std::vector<int> asked = answerSome(3, missFirst);
    restart(); // killed: nothing of the session but the history is left
    session->start();
    ASSERT_TRUE(session->active());
    EXPECT_FALSE(session->listening()); // taken up again: no listening
    EXPECT_EQ(session->panel()->text(),
              QStringLiteral("Séance du jour reprise : 2 à revoir, 3 nouveaux, 3 questions faites"));
    for (int cell : answerSome(3, missFirst))
        asked.push_back(cell);
    QTest::mouseClick(form->BitBtn1, Qt::LeftButton); // a question left open
    form->Barmezro1->trigger();                       // another series
    ASSERT_FALSE(session->active());
    session->start();
    ASSERT_TRUE(session->active());
    for (int cell : answerTheSession([&](int) { return missFirst(state.AskedChord); }))
        asked.push_back(cell);
    EXPECT_EQ(asked, expected);
    EXPECT_FALSE(session->active());
    const QString summary = session->panel()->text();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Séance terminée : %1 questions, %2 du premier coup, ")
                                       .arg(expected.size())
                                       .arg(expected.size() - 2)))
        << summary.toStdString();
    // Right answers and wrong presses of all three series: 20 × 15 / 17.
    EXPECT_TRUE(summary.contains(QStringLiteral(", 17,64/20, "))) << summary.toStdString();
    EXPECT_LE(session->panel()->geometry().right(), form->width() - 1);
}

// Chosen again while it runs, the session goes on and still ends on the series it started from.
TEST_F(DaySessionModeTest, ChosenAgainWhileItRunsItEndsOnTheSeriesBefore)
{
    ASSERT_TRUE(form->applySettings({Category::SpeciesSevenths, VoicingWidth::Close, PlayingStyle::Arpeggiated, {}}));
    session->start(); // no history: the first row's three first cells
    runTasks();
    const std::vector<int> first = answerSome(2, [](int) { return false; });
    session->start();
    runTasks();
    EXPECT_TRUE(session->panel()->text().startsWith(QStringLiteral("Séance du jour reprise : ")));
    const std::vector<int> rest = answerTheSession();
    EXPECT_EQ(first.size() + rest.size(), 9u);
    EXPECT_FALSE(session->active());
    EXPECT_EQ(state.Category, 3);
}

TEST_F(DaySessionModeTest, AnotherMenuChoiceEndsTheSession)
{
    session->start(); // no history: the first row's three first cells
    runTasks();
    ASSERT_TRUE(session->active());
    EXPECT_EQ(session->panel()->text(), QStringLiteral("Séance du jour : 0 à revoir, 3 nouveaux"));
    EXPECT_EQ(state.Category, DaySessionCategory);
    form->Barmezro1->trigger();
    EXPECT_FALSE(session->active());
    EXPECT_FALSE(session->panel()->isVisible());
}

} // namespace
