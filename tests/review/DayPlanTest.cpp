// SPDX-License-Identifier: GPL-3.0-or-later
// The day's plan from the cells' memories: one table of histories and the session they give
// when every answer is right, then the session's answers that change it.
#include "review/DayPlan.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace accords {
namespace {

constexpr std::int64_t Today = 20000;

struct Review {
    std::int64_t daysAgo;
    bool right;
};

CellMemory reviewed(const std::vector<Review> &reviews)
{
    CellMemory memory;
    for (const Review &review : reviews)
        memory = afterReview(memory, Today - review.daysAgo, review.right);
    return memory;
}

std::vector<Review> rightDaily(std::int64_t fromDaysAgo, std::int64_t toDaysAgo)
{
    std::vector<Review> reviews;
    for (std::int64_t d = fromDaysAgo; d >= toDaysAgo; --d)
        reviews.push_back({d, true});
    return reviews;
}

// Right once a day for a week, then missed twice the same day, six days ago.
std::vector<Review> weekThenMissed()
{
    std::vector<Review> reviews = rightDaily(13, 7);
    reviews.push_back({6, false});
    reviews.push_back({6, false});
    return reviews;
}

struct PlanCase {
    std::string name;
    std::vector<std::pair<int, std::vector<Review>>> history; // cell, its reviews
    std::vector<std::pair<std::pair<int, int>, int>> confusions; // (asked, pressed), count
    DayPlanSettings settings;
    std::vector<int> due;
    std::vector<int> fresh;
    std::vector<int> questions; // every answer right at the first press
};

std::vector<PlanCase> planCases()
{
    std::vector<PlanCase> cases;
    cases.push_back({"no history: the first row's first cells, three times each", {}, {}, {}, {}, {1, 2, 3},
                     {1, 2, 3, 1, 2, 3, 1, 2, 3}});
    cases.push_back({"two missed, four mastered, the rest never asked",
                     {{1, rightDaily(30, 1)}, {2, rightDaily(30, 1)}, {3, rightDaily(30, 1)}, {4, rightDaily(30, 1)},
                      {5, weekThenMissed()}, {6, weekThenMissed()}},
                     {}, {}, {5, 6}, {7, 8, 9},
                     {5, 6, 7, 8, 5, 6, 7, 8, 9, 7, 9, 8, 9}});
    cases.push_back({"due: the most forgotten first; not yet due: not asked",
                     {{10, {{40, true}}}, {11, {{2, true}}}, {12, {{5, true}, {4, true}}}, {13, {{1, true}}}},
                     {}, {40, 0}, {10, 11}, {}, {10, 11, 10, 11}});
    cases.push_back({"a due cell's confusion right after it, pressed twice or more only",
                     {{1, rightDaily(30, 1)}, {2, rightDaily(30, 1)}, {5, weekThenMissed()}, {9, rightDaily(30, 1)}},
                     {{{5, 9}, 2}, {{5, 2}, 1}, {{9, 5}, 4}}, {40, 0}, {5}, {}, {5, 9, 5}});
    cases.push_back({"cells first asked today lower the day's new cells",
                     {{1, {{0, true}}}, {2, {{0, false}}}}, {}, {40, 3}, {}, {3}, {3, 3, 3}});
    cases.push_back({"nothing due, nothing new: nothing asked", {}, {}, {40, 0}, {}, {}, {}});
    cases.push_back({"the session stops at its number of questions", {}, {}, {4, 3}, {}, {1, 2, 3}, {1, 2, 3, 1}});
    return cases;
}

TEST(DayPlan, GivesTheDueCellsTheirConfusionsAndTheNewCells)
{
    for (const PlanCase &c : planCases()) {
        SCOPED_TRACE(c.name);
        CellMemories cells{};
        for (const auto &[cell, reviews] : c.history)
            cells[static_cast<std::size_t>(cell - 1)] = reviewed(reviews);
        ConfusionCounts confusions{};
        for (const auto &[pair, count] : c.confusions)
            confusions[static_cast<std::size_t>(pair.first - 1)][static_cast<std::size_t>(pair.second - 1)] = count;
        const DayPlan plan = planDay(cells, confusions, Today, c.settings);
        EXPECT_EQ(plan.due, c.due);
        EXPECT_EQ(plan.fresh, c.fresh);
        EXPECT_EQ(plannedQuestions(plan, c.settings.questionsPerSession), c.questions);
        EXPECT_EQ(plan.empty(), c.questions.empty());
    }
}

TEST(DaySession, BringsAMissedDueCellBackUntilRightTwice)
{
    DayPlan plan;
    plan.due = {4, 7};
    plan.confusions = {{}, {}};
    DaySession session(plan, 40);
    // 4 missed at its first two askings: back after 3, then 6 other questions, sooner when
    // nothing else is left, never twice in a row while 7 waits.
    std::vector<int> asked;
    const std::vector<bool> answers = {false, true, false, true, true, true};
    for (bool right : answers) {
        asked.push_back(session.nextCell());
        session.answered(right);
    }
    EXPECT_EQ(asked, (std::vector<int>{4, 7, 4, 7, 4, 4}));
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(session.askedCount(), 6);
}

TEST(DaySession, KeepsTheSpacingWhenOtherCellsWait)
{
    DayPlan plan;
    plan.due = {1, 2, 3, 4, 5, 6, 7, 8};
    plan.confusions.resize(8);
    std::vector<int> asked;
    DaySession session(plan, 12);
    while (!session.finished()) {
        asked.push_back(session.nextCell());
        session.answered(asked.back() != 1); // 1 is always missed
    }
    // 1 comes back after 3 other questions, then after 6; the others' second asking comes
    // before the cells not yet asked.
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 1}));
}

// A day of questions: two sessions, the first stopping at its number of questions, with a
// question of another series between two of its answers. The session rebuilt from the day's
// questions up to each point (a kill there, then "Séance du jour" again) is the one that
// went on, and given the same answers goes on the same to the day's end.
TEST(DaySession, RebuiltFromTheDaysQuestionsAtEachPointGoesOnAsIfNeverStopped)
{
    CellMemories cells{};
    for (int cell : {1, 2, 3, 4})
        cells[static_cast<std::size_t>(cell - 1)] = reviewed(rightDaily(30, 1));
    for (int cell : {5, 6})
        cells[static_cast<std::size_t>(cell - 1)] = reviewed(weekThenMissed());
    ConfusionCounts confusions{};
    confusions[4][8] = 2; // 5 taken for 9 twice: 9 beside 5
    const DayPlanSettings settings{6, 3}; // the first session ends before asking every new cell

    // The answers, as a learner gives them: each cell's first asking missed for 5, 6 and 7
    // (5 and 7 taken for 9, which adds to the confusions), every other one right.
    std::map<int, int> askings;
    auto answer = [&askings](int cell) {
        const bool missed = askings[cell]++ == 0 && (cell == 5 || cell == 6 || cell == 7);
        return std::pair{!missed, missed && cell != 6 ? 9 : 0};
    };
    std::vector<AskedToday> day;          // the day's questions as the history holds them
    std::vector<std::optional<DaySession>> states; // the session going on after each question
    std::optional<DaySession> going;
    CellMemories memories = cells;
    ConfusionCounts counts = confusions;
    int sessions = 0;
    while (sessions < 2 || (going && !going->finished())) {
        if (!going || going->finished()) {
            const DayPlan plan = planDay(memories, counts, Today, settings);
            if (plan.empty())
                break;
            going.emplace(plan, settings.questionsPerSession);
            ++sessions;
        }
        AskedToday asked;
        if (day.size() == 4) { // another series, then the session chosen again
            asked = {2, false, true, 0};
        } else {
            const auto [right, confused] = answer(going->nextCell());
            asked = {going->nextCell(), true, right, confused};
            going->answered(right);
        }
        memories[static_cast<std::size_t>(asked.cell - 1)] =
            afterReview(memories[static_cast<std::size_t>(asked.cell - 1)], Today, *asked.rightAtFirstPress);
        if (asked.confusedWith)
            ++counts[static_cast<std::size_t>(asked.cell - 1)][static_cast<std::size_t>(asked.confusedWith - 1)];
        day.push_back(asked);
        states.push_back(going->finished() ? std::nullopt : going);
    }
    ASSERT_EQ(sessions, 2);
    ASSERT_GT(day.size(), 8u);
    // A question left without a press does not count: the session asks it again.
    day.insert(day.begin() + 2, AskedToday{day[2].cell, true, std::nullopt, 0});
    states.insert(states.begin() + 2, states[1]);

    for (std::size_t stop = 0; stop < day.size(); ++stop) {
        SCOPED_TRACE("stopped after question " + std::to_string(stop + 1));
        const std::vector<AskedToday> before(day.begin(), day.begin() + static_cast<std::ptrdiff_t>(stop + 1));
        std::optional<ResumedSession> resumed = resumeDaySession(cells, confusions, before, Today, settings);
        ASSERT_EQ(resumed.has_value(), states[stop].has_value());
        if (!resumed)
            continue;
        EXPECT_TRUE(resumed->session == *states[stop]);
        for (std::size_t next = stop + 1; next < day.size() && !resumed->session.finished(); ++next) {
            if (!day[next].daySession || !day[next].rightAtFirstPress)
                continue;
            ASSERT_EQ(resumed->session.nextCell(), day[next].cell) << "question " << next + 1;
            resumed->session.answered(*day[next].rightAtFirstPress);
            if (states[next]) {
                EXPECT_TRUE(resumed->session == *states[next]) << "question " << next + 1;
            }
        }
    }
    // The first session's 6 questions, then the second's: each rebuilt counts its own.
    const std::optional<ResumedSession> late =
        resumeDaySession(cells, confusions, std::vector<AskedToday>(day.begin(), day.end() - 1), Today, settings);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->session.askedCount(), static_cast<int>(late->questions.size()));
    EXPECT_GT(late->questions.front(), 7u);
}

TEST(NextSession, IsTomorrowWhileNewCellsRemainOtherwiseTheFirstDueDay)
{
    CellMemories cells{};
    EXPECT_EQ(nextSession(cells, Today, {40, 3}), (NextSession{Today + 1, 3}));
    EXPECT_EQ(nextSession(cells, Today, {40, 0}), std::nullopt);

    for (CellMemory &cell : cells)
        cell = reviewed(rightDaily(30, 0));
    cells[3] = reviewed({{0, true}});  // due in 2 days
    cells[8] = reviewed({{1, true}});  // due tomorrow
    cells[9] = reviewed({{1, true}});
    EXPECT_EQ(nextSession(cells, Today, {40, 3}), (NextSession{Today + 1, 2}));
    cells[8] = cells[9] = cells[3];
    EXPECT_EQ(nextSession(cells, Today, {40, 3}), (NextSession{Today + 2, 3}));
    // A cell overdue since last week, left so today: tomorrow, never a day gone.
    cells[5] = reviewed({{10, true}});
    EXPECT_EQ(nextSession(cells, Today, {40, 0}), (NextSession{Today + 1, 1}));
}

TEST(DueCounts, PutOverdueCellsOnTodayAndLeaveOutThoseBeyondTheDays)
{
    CellMemories cells{};
    cells[0] = reviewed({{10, true}});           // due 8 days ago
    cells[1] = reviewed({{0, true}});            // in 2 days
    cells[2] = reviewed({{0, true}});            // in 2 days
    cells[3] = reviewed(rightDaily(30, 0));      // in 109 days
    EXPECT_EQ(dueCountsPerDay(cells, Today, 4), (std::vector<int>{1, 0, 2, 0}));
    // The last day counts too.
    EXPECT_EQ(dueCountsPerDay(cells, Today, 3), (std::vector<int>{1, 0, 2}));
    EXPECT_EQ(dueCountsPerDay(cells, Today, 1), (std::vector<int>{1}));
}

} // namespace
} // namespace accords
