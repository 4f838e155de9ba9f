// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ReviewEvidenceQuery.h"

#include "history/HistoryStore.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <optional>
#include <utility>

namespace accords {

namespace {

// ?1 category: the times of its right first presses, with their counts, the shortest first.
constexpr const char *FirstRightTimesSql =
    "SELECT reflection_ms, count FROM first_right_reflection_totals WHERE category = ?1 ORDER BY reflection_ms";

// ?1 category, ?2 chord type, ?3 how many: its latest questions that ended, newest first.
constexpr const char *LatestOfTypeSql =
    "SELECT first_press, outcome, reflection_ms FROM questions INDEXED BY questions_latest_of_category"
    " WHERE category = ?1 AND asked_type = ?2 AND outcome != 0 ORDER BY asked_at DESC, id DESC LIMIT ?3";

// ?1 category, ?2 chord type count, ?3 how many of the category's last questions.
constexpr const char *PressedInsteadSql = R"sql(
SELECT first_press, COUNT(*) FROM (
    SELECT first_press, asked_type FROM questions INDEXED BY questions_latest_in_category WHERE category = ?1
    ORDER BY asked_at DESC, id DESC LIMIT ?3
)
WHERE first_press BETWEEN 1 AND ?2 AND first_press != asked_type
GROUP BY first_press
)sql";

// The lower median of times given with their counts, in increasing order.
std::optional<std::int64_t> lowerMedian(const std::vector<std::pair<std::int64_t, std::int64_t>> &counts)
{
    std::int64_t total = 0;
    for (const auto &entry : counts)
        total += entry.second;
    if (total == 0)
        return std::nullopt;
    std::int64_t index = (total - 1) / 2;
    for (const auto &[ms, count] : counts) {
        if (index < count)
            return ms;
        index -= count;
    }
    return std::nullopt;
}

} // namespace

std::vector<ReviewEvidence> reviewEvidence(const HistoryStore &store, int category, int chordTypeCount)
{
    std::vector<ReviewEvidence> evidence(static_cast<std::size_t>(chordTypeCount));
    if (!store.available())
        return evidence;

    // Every read is bounded: the category's times by their distinct values, each type by
    // its last ReviewWindowQuestions questions through an index.
    SqliteStatement times(store.connection(), FirstRightTimesSql);
    times.bind(1, category);
    std::vector<std::pair<std::int64_t, std::int64_t>> counts;
    while (times.step() == SQLITE_ROW)
        counts.emplace_back(times.integer(0), times.integer(1));
    const std::optional<std::int64_t> median = lowerMedian(counts);

    SqliteStatement latest(store.connection(), LatestOfTypeSql);
    for (int chordType = 1; chordType <= chordTypeCount; ++chordType) {
        ReviewEvidence &e = evidence[static_cast<std::size_t>(chordType - 1)];
        latest.reset();
        latest.bind(1, category);
        latest.bind(2, chordType);
        latest.bind(3, ReviewWindowQuestions);
        while (latest.step() == SQLITE_ROW) {
            const bool pressed = !latest.isNull(0);
            const int firstPress = pressed ? latest.integer32(0) : 0;
            const int outcome = latest.integer32(1);
            ++e.questions;
            if (outcome == 2 || (pressed && firstPress != chordType))
                ++e.missed;
            if (outcome == 1 && pressed && firstPress == chordType && median && !latest.isNull(2)
                && latest.integer(2) > *median)
                ++e.slow;
        }
    }

    SqliteStatement pressedInstead(store.connection(), PressedInsteadSql);
    pressedInstead.bind(1, category);
    pressedInstead.bind(2, chordTypeCount);
    pressedInstead.bind(3, ReviewWindowQuestions * chordTypeCount);
    while (pressedInstead.step() == SQLITE_ROW)
        evidence[static_cast<std::size_t>(pressedInstead.integer32(0) - 1)].pressedInstead = pressedInstead.integer32(1);
    return evidence;
}

bool anyEvidence(const std::vector<ReviewEvidence> &evidence)
{
    for (const ReviewEvidence &e : evidence) {
        if (e.questions > 0)
            return true;
    }
    return false;
}

} // namespace accords
