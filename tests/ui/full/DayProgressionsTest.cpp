// SPDX-License-Identifier: GPL-3.0-or-later
// The progressions of "Séance du jour": planned from the chords in a key that the history
// holds, told on the panel beside the cells, asked one after the other in the real
// "Enchaînements" window once the cells are done; none for a learner who never did them.
#include "FormFixture.h"
#include "RecordingProgressionSound.h"

#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/progression/ProgressionHistory.h"
#include "theory/progression/ProgressionFormulas.h"
#include "ui/full/DayProgressions.h"
#include "ui/full/DaySessionMode.h"
#include "ui/progressions/ProgressionWindow.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <functional>

using namespace accords;
using namespace accords::fakes;

namespace {

// Runs the day's session with its progressions on real windows and a real history store, with the
// time fixed and the delays queued by hand. DaySessionMode asks DayProgressions for a plan when
// the session starts and hands over to it when the cells are done; DayProgressions then opens the
// window and asks the planned items in turn. Tests write the past into the store first, because
// the plan is made from it, and call runTasks() wherever the program would wait for a timer.
constexpr std::int64_t Day = 86'400'000;
// 2026-12-16 10:00 UTC
constexpr std::int64_t Now = 1797415200000;

class DayProgressionsTest : public FormFixture {
protected:
    DayProgressionsTest()
    {
        DayProgressions::Services services;
        services.nowUtcMs = [] { return Now; };
        // Read through this at each call, so a test can change perSession after the object is
        // built.
        services.perSession = [this] { return perSession; };
        services.exercise = [] { return ProgressionSettings{1, ModeChoice::Both}; };
        // Counts every request but builds the window only once; the fixture keeps ownership and
        // lends a plain pointer.
        services.openWindow = [this] {
            ++opened;
            if (!window)
                window = std::make_unique<ProgressionWindow>(sound, clock, random, ',');
            return window.get();
        };
        // Nothing waits for real: the delay is noted and the task kept until runTasks().
        services.later = [this](int milliseconds, std::function<void()> task) {
            delays.push_back(milliseconds);
            tasks.push_back(std::move(task));
        };
        progressions = std::make_unique<DayProgressions>(store, random, std::move(services));

        DaySessionMode::Services day;
        day.nowUtcMs = [] { return Now; };
        day.settings = [] { return DayPlanSettings{}; };
        // The session's own delays are not noted, so delays holds nothing but the pauses between
        // progressions.
        day.later = [this](int, std::function<void()> task) { tasks.push_back(std::move(task)); };
        day.planProgressions = [this] { return progressions->planToday(); };
        day.askProgressions = [this] { progressions->askPlanned(); };
        session = std::make_unique<DaySessionMode>(*form, store, std::move(day));
        form->addTrainerObserver(recorder);
    }

    ~DayProgressionsTest() override
    {
        // Left to the members' reverse order, the window would go after progressions; here the
        // session goes first, then the window, while progressions still exists.
        session.reset();
        window.reset();
    }

    void runTasks()
    {
        // A task may queue another, so each is taken off the queue before it runs, and the loop
        // goes on until none is left.
        while (!tasks.empty()) {
            auto task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
    }

    // The first formula of level 1 in major, every chord right at the first press `daysAgo`
    // days ago, in C major.
    void heardInThePast(int daysAgo, int tonic = 0)
    {
        const int formula = formulasFor(1, ModeChoice::Major).front();
        std::vector<ProgressionChordRow> chords;
        int position = 0;
        for (const ChordInKey &c : progressionFormulas()[static_cast<std::size_t>(formula)].chords) {
            ProgressionChordRow row;
            row.position = ++position;
            row.tonic = tonic;
            row.mode = "major";
            row.degree = c.degree;
            row.chordType = c.chordType;
            row.chordNotes = "48556476";
            row.pressCount = 1;
            row.firstPressRight = true;
            row.firstDegree = c.degree;
            row.firstChordType = c.chordType;
            row.outcome = 1;
            chords.push_back(row);
        }
        // Day is 64 bits wide, which makes the product so too: 30 days are 2,592,000,000 ms, more
        // than a 32-bit int holds.
        ASSERT_TRUE(recordProgressionChords(store, Now - daysAgo * Day, chords));
    }

    HistoryStore store{resultsFolder.parent_path() / "share" / "history.sqlite", Now, nullptr};
    HistoryRecorder recorder{store, {[] { return Now; }, [this] { return clock.elapsedMilliseconds(); }}};
    RecordingProgressionSound sound;
    std::unique_ptr<ProgressionWindow> window;
    std::unique_ptr<DayProgressions> progressions;
    std::unique_ptr<DaySessionMode> session;
    std::deque<std::function<void()>> tasks;
    std::vector<int> delays;
    int perSession = 3;
    int opened = 0;
};

// With an empty history the plan is empty, the panel keeps its short wording without progressions,
// and even a direct askPlanned() opens no window.
TEST_F(DayProgressionsTest, ALearnerWhoNeverDidTheExerciseGetsNone)
{
    EXPECT_TRUE(progressions->plan().empty());
    session->entry()->trigger();
    session->skipListening();
    EXPECT_EQ(session->panel()->text(), QStringLiteral("Séance du jour : 0 à revoir, 3 nouveaux"));
    progressions->askPlanned();
    EXPECT_EQ(opened, 0);
}

TEST_F(DayProgressionsTest, TheDueChordsComeBackInKeysNotHeardTodayAfterTheCells)
{
    heardInThePast(30);
    // C major heard today already, its one chord left open without a press: no review.
    ProgressionChordRow open;
    open.mode = "major";
    open.chordNotes = "48556476";
    // One hour before Now. This row alone must keep C major out of the plan, though the chords of
    // 30 days ago are due in it.
    ASSERT_TRUE(recordProgressionChords(store, Now - 3'600'000, {open}));
    const std::vector<PlannedProgression> plan = progressions->plan();
    ASSERT_FALSE(plan.empty());
    for (const PlannedProgression &p : plan) {
        EXPECT_FALSE(p.minor);
        EXPECT_NE(p.tonic, 0) << "C major was heard today";
        EXPECT_GT(p.dueChords, 0);
    }
    EXPECT_EQ(plan.front().tonic, 7) << "the next key by its accidentals: G";
    // Set back to 3 below, before the session starts, because the plan is made anew at that
    // moment.
    perSession = 0;
    EXPECT_TRUE(progressions->plan().empty()) << "\"Enchaînements par séance\" at 0";
    perSession = 3;

    // The panel counts them beside the cells; the cells first.
    const int count = static_cast<int>(plan.size());
    const QString them = count == 1 ? QStringLiteral("1 enchaînement") : QString::number(count) + QStringLiteral(" enchaînements");
    session->entry()->trigger();
    session->skipListening();
    EXPECT_EQ(session->panel()->text(), QStringLiteral("Séance du jour : 0 accords à revoir, 3 nouveaux, ") + them);
    // Three new cells asked three times each make nine turns. The guard of 60 turns a session that
    // never ends into a failure below instead of a hang.
    for (int guard = 0; guard < 60 && session->active(); ++guard) {
        EXPECT_EQ(opened, 0) << "not before the cells are done";
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        pressCell(state.AskedChord);
        // Runs what the answer queued; after the last answer the session has ended and the first
        // progression is asked.
        runTasks();
    }
    ASSERT_FALSE(session->active());
    // The cells summed up, the progressions counted apart.
    EXPECT_TRUE(session->panel()->text().startsWith(QStringLiteral("Séance terminée : 9 questions, 9 du premier coup")))
        << session->panel()->text().toStdString();
    EXPECT_TRUE(session->panel()->text().endsWith(QStringLiteral("\nÀ suivre : ") + them))
        << session->panel()->text().toStdString();
    ASSERT_EQ(opened, 1);

    // Asked one after the other, each as planned, the next a pause after the one before ends.
    for (std::size_t k = 0; k < plan.size(); ++k) {
        // Compared before giveUp(), which ends this question and queues the pause leading to the
        // next.
        const Progression &asked = window->exercise().progression();
        EXPECT_EQ(asked.formula, plan[k].formula) << k;
        EXPECT_EQ(asked.key, (Key{plan[k].tonic, Mode::Major})) << k;
        window->giveUp();
        // The last one queues nothing. With a plan of three, the pause is queued after the first
        // and second only.
        if (k + 1 < plan.size()) {
            ASSERT_EQ(tasks.size(), 1U);
            EXPECT_EQ(delays.back(), DayProgressions::PauseMilliseconds);
            runTasks();
        }
    }
    EXPECT_TRUE(tasks.empty()) << "none left to ask";
    EXPECT_EQ(progressions->waiting(), 0);
}

TEST_F(DayProgressionsTest, WithNoCellToAskTheSessionGoesStraightToTheProgressions)
{
    heardInThePast(30);
    DaySessionMode::Services day;
    day.nowUtcMs = [] { return Now; };
    // The 0 allows no new cell, and the history holds progressions only, so no cell is due either.
    day.settings = [] { return DayPlanSettings{40, 0}; };
    day.later = [this](int, std::function<void()> task) { tasks.push_back(std::move(task)); };
    day.planProgressions = [this] { return progressions->planToday(); };
    day.askProgressions = [this] { progressions->askPlanned(); };
    // The new session is built before the old one is destroyed; from here on, entry() and panel()
    // are those of the new one.
    session = std::make_unique<DaySessionMode>(*form, store, std::move(day));
    session->entry()->trigger();
    EXPECT_FALSE(session->active());
    EXPECT_TRUE(session->panel()->text().startsWith(QStringLiteral("Séance du jour : ")));
    EXPECT_TRUE(session->panel()->text().endsWith(QStringLiteral("enchaînement"))
                || session->panel()->text().endsWith(QStringLiteral("enchaînements")));
    // No runTasks() was needed: the window is opened within trigger() itself, and its first
    // question is already pending.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(window->exercise().pending());
}

} // namespace
