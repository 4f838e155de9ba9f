// SPDX-License-Identifier: GPL-3.0-or-later
// What a review series learns from the history, on a small history known answer by answer.

#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/HistoryStore.h"
#include "history/ReviewEvidenceQuery.h"

#include <gtest/gtest.h>

#include <fstream>

namespace accords {
void PrintTo(const ReviewEvidence &e, std::ostream *out)
{
    *out << "{" << e.questions << ", " << e.missed << ", " << e.slow << ", " << e.pressedInstead << "}";
}
} // namespace accords

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

const HistorySettings CategoryOne{1, 8, 1, true, 0};
const HistorySettings CategoryTwo{2, 12, 1, true, 0};

class ReviewEvidenceQuery : public ::testing::Test {
protected:
    void write(const HistorySettings &settings, const std::vector<QuestionRecord> &questions)
    {
        std::int64_t id = 0;
        for (const QuestionRecord &q : questions)
            id = store.record(id, seriesAt(March14 - Day, settings), &q).value();
    }

    TemporaryFolder folder;
    HistoryStore store{folder.path() / "history.sqlite", March14, nullptr};
};

TEST_F(ReviewEvidenceQuery, CountsMissesSlowAnswersAndConfusionsPerType)
{
    const std::int64_t t = March14 - Day;
    // Another category's answers stay out, its fast right answers out of the median too:
    // taken in, they would make every right answer below slow.
    std::vector<QuestionRecord> two = {question(t - 100, 3, {7, 3}, Outcome::Right, 9000, CategoryTwo)};
    for (int i = 0; i < 20; ++i)
        two.push_back(question(t - 90 + i, 1 + i % 8, {1 + i % 8}, Outcome::Right, 100, CategoryTwo));
    write(CategoryTwo, two);

    // A right first press is slow when slower than the median of the category's right
    // first presses before it (the lower one of an even count).
    std::vector<QuestionRecord> one = {
        question(t + 1, 3, {6, 3}, Outcome::Right, 4000, CategoryOne), // 3 missed, taken for 6
        question(t + 2, 3, {6}, Outcome::GivenUp, 9000, CategoryOne),  // 3 missed again, and given up
        question(t + 3, 3, {3}, Outcome::Right, 2000, CategoryOne),    // the first right one: not slow
        question(t + 4, 1, {1}, Outcome::Right, 1000, CategoryOne),    // median 2000 before it
        question(t + 5, 1, {1}, Outcome::Right, 5000, CategoryOne),    // median 1000 before it: slow
        question(t + 6, 2, {2}, Outcome::Right, 3000, CategoryOne),    // median 2000 before it: slow
        question(t + 7, 4, {}, Outcome::Open, std::nullopt, CategoryOne), // never ended: not counted
        question(t + 8, 7, {}, Outcome::GivenUp, 3000, CategoryOne),      // given up without a press: missed
    };
    // Type 5, twelve times right and fast: only its last ten count, and coming later they
    // leave type 1's 1000 ms as it was judged.
    for (int i = 0; i < 12; ++i)
        one.push_back(question(t + 10 + i, 5, {5}, Outcome::Right, 500, CategoryOne));
    write(CategoryOne, one);

    const std::vector<ReviewEvidence> evidence = reviewEvidence(store, 1, 8);
    ASSERT_EQ(evidence.size(), 8u);
    const std::vector<ReviewEvidence> expected = {
        {2, 0, 1, 0},  // 1: 5000 ms slow
        {1, 0, 1, 0},  // 2
        {3, 2, 0, 0},  // 3: two misses, one right
        {0, 0, 0, 0},  // 4: open only
        {10, 0, 0, 0}, // 5
        {0, 0, 0, 2},  // 6: pressed twice for type 3
        {1, 1, 0, 0},  // 7: given up, no press
        {0, 0, 0, 0},
    };
    EXPECT_EQ(evidence, expected);
    EXPECT_TRUE(anyEvidence(evidence));
    EXPECT_GT(reviewWeight(evidence[2]), reviewWeight(evidence[4]));
}

TEST_F(ReviewEvidenceQuery, NothingOfTheCategoryGivesNoEvidence)
{
    write(CategoryTwo, {question(March14 - Day, 3, {7, 3}, Outcome::Right, 9000, CategoryTwo)});
    EXPECT_FALSE(anyEvidence(reviewEvidence(store, 1, 8)));

    std::ofstream(folder.path() / "a-file") << "not a folder";
    HistoryStore unavailable(folder.path() / "a-file" / "history.sqlite", March14, nullptr);
    ASSERT_FALSE(unavailable.available());
    const std::vector<ReviewEvidence> none = reviewEvidence(unavailable, 1, 8);
    EXPECT_EQ(none.size(), 8u);
    EXPECT_FALSE(anyEvidence(none));
}

} // namespace
