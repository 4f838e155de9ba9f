// SPDX-License-Identifier: GPL-3.0-or-later
// Our FSRS-6 against the figures of the reference implementation (ts-fsrs), written once by
// fsrs-fixture/make_fixture.js: every review of every sequence, to 1e-6.
#include "review/Fsrs.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <string>
#include <vector>

namespace accords {
namespace {

// Reads comma-separated rows of expected values and replays them through Fsrs, comparing the
// results after each row. Every well-formed row becomes one ReferenceReview, and the test walks
// them in file order, carrying one memory and the last day from row to row. Rows of one sequence
// must therefore stand together in day order, since a change of name is what starts a new memory.
struct ReferenceReview {
    std::string sequence;
    std::int64_t day = 0;
    int grade = 0;
    double retrievability = 0;
    double stability = 0;
    double difficulty = 0;
    int interval = 0;
};

template <typename Number>
Number parsed(const std::string &field)
{
    Number value{};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars ignores the process locale, so a decimal point reads the same under a comma
    // locale. The whole field must be used up: "12x" records a failure, yet 12 is still returned.
    EXPECT_TRUE(error == std::errc() && end == field.data() + field.size()) << field;
    return value;
}

std::vector<ReferenceReview> referenceReviews()
{
    std::ifstream file(ACCORDS_FSRS_FIXTURE);
    std::vector<ReferenceReview> reviews;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#' || line.starts_with("sequence"))
            continue;
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            // For the last field comma is npos, and substr cuts the oversized length at the end of
            // the line.
            fields.push_back(line.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        if (fields.size() != 7) {
            ADD_FAILURE() << line;
            continue;
        }
        reviews.push_back({fields[0], parsed<std::int64_t>(fields[1]), parsed<int>(fields[2]),
                           parsed<double>(fields[3]), parsed<double>(fields[4]), parsed<double>(fields[5]),
                           parsed<int>(fields[6])});
    }
    return reviews;
}

TEST(Fsrs, FollowsTheReferenceImplementationReviewByReview)
{
    const std::vector<ReferenceReview> reviews = referenceReviews();
    // A file that does not open gives no rows, and the loop below would then pass without
    // comparing anything.
    ASSERT_GT(reviews.size(), 80u);
    const Fsrs fsrs;
    FsrsMemory memory;
    std::int64_t lastDay = 0;
    for (std::size_t i = 0; i < reviews.size(); ++i) {
        const ReferenceReview &review = reviews[i];
        SCOPED_TRACE(review.sequence + " day " + std::to_string(review.day));
        const auto grade = static_cast<FsrsGrade>(review.grade);
        if (i == 0 || reviews[i - 1].sequence != review.sequence) {
            memory = fsrs.first(grade);
        } else {
            // Checked before next replaces the memory, because it needs the stability left by the
            // previous review.
            EXPECT_NEAR(fsrs.retrievability(review.day - lastDay, memory.stability), review.retrievability, 1e-6);
            memory = fsrs.next(memory, review.day - lastDay, grade);
        }
        lastDay = review.day;
        EXPECT_NEAR(memory.stability, review.stability, 1e-6);
        EXPECT_NEAR(memory.difficulty, review.difficulty, 1e-6);
        EXPECT_EQ(fsrs.interval(memory.stability), review.interval);
    }
}

} // namespace
} // namespace accords
