// SPDX-License-Identifier: GPL-3.0-or-later
// The day's progressions from the chords in a key's memories: one table of memories, formulas
// and keys heard today, and the progressions the plan chooses.
#include "review/ProgressionPlan.h"

#include <gtest/gtest.h>

#include <string>

namespace accords {
namespace {

constexpr std::int64_t Today = 20000;

// Right once, `daysAgo` days ago: due after FSRS's first interval (a few days).
CellMemory rightOnce(std::int64_t daysAgo)
{
    return afterReview({}, Today - daysAgo, true);
}

const ChordInMode I{1, 1, false}, IV{4, 1, false}, V{5, 1, false}, V7{5, 9, false}, II6{2, 2, false};
const ChordInMode i{1, 5, true}, V6m{5, 2, true}, iv{4, 5, true};

std::vector<CandidateFormula> formulas()
{
    return {
        {0, false, {I, IV, V, I}},       // holds I, IV, V
        {1, false, {I, II6, V7, I}},     // holds I, II6, V7
        {2, false, {I, V, I, IV, V, I}}, // holds I, V, IV again
        {3, true, {i, iv, V6m, i}},      // the minor one
    };
}

struct PlanCase {
    std::string name;
    ChordMemories memories;
    std::vector<HeardKey> heard;
    int count;
    std::vector<PlannedProgression> expected;
};

std::vector<PlanCase> cases()
{
    const CellMemory due = rightOnce(30);        // long overdue
    const CellMemory lessDue = rightOnce(10);    // due, better recalled
    const CellMemory notDue = rightOnce(0);      // asked today
    std::vector<PlanCase> c;
    c.push_back({"never did the exercise: none", {}, {}, 3, {}});
    c.push_back({"nothing due: none", {{I, notDue}, {V, notDue}, {i, notDue}}, {}, 3, {}});
    c.push_back({"the formula holding the most due chords first, then the one holding those left",
                 {{I, due}, {IV, due}, {V, due}, {V7, due}, {i, notDue}},
                 {},
                 3,
                 {{0, 0, false, 3}, {1, 7, false, 1}}});
    c.push_back({"a tie goes to the most forgotten chord; a mode's key not heard today",
                 {{V7, lessDue}, {V6m, due}, {I, notDue}},
                 {{9, true}, {4, true}},
                 3,
                 {{3, 2, true, 1}, {1, 0, false, 1}}});
    c.push_back({"no more than asked", {{I, due}, {V7, due}, {V6m, due}}, {}, 1, {{1, 0, false, 2}}});
    c.push_back({"every key of the mode heard today: the first again",
                 {{V6m, due}},
                 {{9, true}, {4, true}, {2, true}, {11, true}, {7, true}, {6, true}, {0, true}, {1, true}, {5, true},
                  {8, true}, {10, true}, {3, true}},
                 3,
                 {{3, 9, true, 1}}});
    return c;
}

TEST(ProgressionPlan, ChoosesTheFormulasHoldingTheMostDueChordsInKeysNotHeardToday)
{
    ASSERT_LT(dueDay(rightOnce(10)), Today + 1);
    ASSERT_LT(retrievabilityOn(rightOnce(30), Today), retrievabilityOn(rightOnce(10), Today));
    for (const PlanCase &c : cases())
        EXPECT_EQ(planProgressions(c.memories, formulas(), c.heard, Today, c.count), c.expected) << c.name;
}

TEST(ProgressionPlan, TonicsByAccidentalsHoldEachKeyOnce)
{
    for (const bool minor : {false, true}) {
        std::vector<int> tonics = tonicsByAccidentals(minor);
        std::sort(tonics.begin(), tonics.end());
        EXPECT_EQ(tonics, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    }
}

} // namespace
} // namespace accords
