// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/queries/ReviewEvidenceQuery.h"

#include "history/HistoryStore.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

namespace accords {

namespace {

// ?1 category, ?2 chord type, ?3 how many. Outcome 0 open, 1 right, 2 given up. Read
// through questions_latest_of_category.
constexpr const char *LastOfTypeSql = R"sql(
SELECT first_press, outcome, slow FROM questions
WHERE category = ?1 AND asked_type = ?2 AND outcome != 0
ORDER BY asked_at DESC, id DESC LIMIT ?3
)sql";

// ?1 category, ?2 how many. Read through questions_latest_in_category.
constexpr const char *LastOfCategorySql = R"sql(
SELECT asked_type, first_press FROM questions WHERE category = ?1
ORDER BY asked_at DESC, id DESC LIMIT ?2
)sql";

} // namespace

// Counts how each chord type fared in the recent questions, then turns the counts into weights for
// drawing a review round. Two queries fill the same vector: one, run once per type, gives the
// questions, misses and slow answers; the other, run once for the category, adds the presses made
// in place of another type. drawReviewRound gives up with an empty round when anyEvidence finds no
// question.
std::vector<ReviewEvidence> reviewEvidence(const HistoryStore &store, Category category, int chordTypeCount)
{
    std::vector<ReviewEvidence> evidence(static_cast<std::size_t>(chordTypeCount));
    if (!store.available())
        return evidence;

    // Each type's last questions that ended; whether a right first press was slow was
    // judged when it was written (SlownessJudge).
    SqliteStatement lastOfType(store.connection(), LastOfTypeSql);
    lastOfType.bind(1, categoryNumber(category));
    lastOfType.bind(3, ReviewWindowQuestions);
    for (int type = 1; type <= chordTypeCount; ++type) {
        ReviewEvidence &e = evidence[static_cast<std::size_t>(type - 1)];
        // The reset comes before the new type is bound, since SQLite refuses to bind on a
        // statement still in the middle of its rows.
        lastOfType.reset();
        lastOfType.bind(2, type);
        while (lastOfType.step() == SQLITE_ROW) {
            const int first = lastOfType.isNull(0) ? 0 : lastOfType.integer32(0);
            ++e.questions;
            // A question is missed at most once, even when a wrong first press was followed by
            // giving up. For type 3, a first press on 5 counts although 3 was found later; giving
            // up without a press counts too.
            e.missed += lastOfType.integer32(1) == 2 || (first != 0 && first != type) ? 1 : 0;
            e.slow += lastOfType.integer32(2) != 0 ? 1 : 0;
        }
    }

    SqliteStatement lastOfCategory(store.connection(), LastOfCategorySql);
    lastOfCategory.bind(1, categoryNumber(category));
    lastOfCategory.bind(2, ReviewWindowQuestions * chordTypeCount);
    // Open questions are read here, unlike above: their first press may already be wrong.
    while (lastOfCategory.step() == SQLITE_ROW) {
        const int asked = lastOfCategory.integer32(0);
        const int first = lastOfCategory.isNull(1) ? 0 : lastOfCategory.integer32(1);
        // The range test drops the 0 of a missing press and keeps the index inside the vector.
        // Asked 2 and pressed 5 adds one to element 4.
        if (first >= 1 && first <= chordTypeCount && first != asked)
            ++evidence[static_cast<std::size_t>(first - 1)].pressedInstead;
    }
    return evidence;
}

// Looks at ended questions only: a wrong press in a question still open raises pressedInstead but
// is not evidence here.
bool anyEvidence(const std::vector<ReviewEvidence> &evidence)
{
    for (const ReviewEvidence &e : evidence) {
        if (e.questions > 0)
            return true;
    }
    return false;
}

std::vector<int> drawReviewRound(const HistoryStore &store, Category category, int chordTypeCount, int previous,
                                 RandomSource &random)
{
    const std::vector<ReviewEvidence> evidence = reviewEvidence(store, category, chordTypeCount);
    if (!anyEvidence(evidence))
        return {};
    std::vector<double> weights;
    weights.reserve(evidence.size());
    for (const ReviewEvidence &e : evidence)
        weights.push_back(reviewWeight(e));
    return drawReviewQuestions(weights, chordTypeCount, previous, random);
}

} // namespace accords
