// SPDX-License-Identifier: GPL-3.0-or-later
// The day's plan from the cells' memories: one table of histories and the session they give
// when every answer is right, then the session's answers that change it.
#include "review/DayPlan.h"

#include <gtest/gtest.h>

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
}

TEST(DueCounts, PutOverdueCellsOnTodayAndLeaveOutThoseBeyondTheDays)
{
    CellMemories cells{};
    cells[0] = reviewed({{10, true}});           // due 8 days ago
    cells[1] = reviewed({{0, true}});            // in 2 days
    cells[2] = reviewed({{0, true}});            // in 2 days
    cells[3] = reviewed(rightDaily(30, 0));      // in 109 days
    EXPECT_EQ(dueCountsPerDay(cells, Today, 4), (std::vector<int>{1, 0, 2, 0}));
}

} // namespace
} // namespace accords
