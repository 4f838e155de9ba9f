// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ReviewEvidenceQuery.h"

#include "history/HistoryStore.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

namespace accords {

namespace {

// ?1 category, ?2 chord type count, ?3 questions kept per type. Outcome 1 right, 2 given up.
constexpr const char *PerTypeSql = R"sql(
WITH fast AS (
    SELECT reflection_ms AS ms FROM questions
    WHERE category = ?1 AND outcome = 1 AND first_press = asked_type AND reflection_ms IS NOT NULL
),
median AS (
    SELECT ms FROM fast ORDER BY ms LIMIT 1 OFFSET (SELECT (COUNT(*) - 1) / 2 FROM fast)
),
recent AS (
    SELECT asked_type, first_press, outcome, reflection_ms,
           ROW_NUMBER() OVER (PARTITION BY asked_type ORDER BY asked_at DESC, id DESC) AS age
    FROM questions
    WHERE category = ?1 AND asked_type BETWEEN 1 AND ?2 AND outcome != 0
)
SELECT asked_type,
       COUNT(*),
       SUM(outcome = 2 OR (first_press IS NOT NULL AND first_press != asked_type)),
       SUM(outcome = 1 AND first_press = asked_type AND reflection_ms > (SELECT ms FROM median))
FROM recent WHERE age <= ?3 GROUP BY asked_type
)sql";

// ?1 category, ?2 chord type count, ?3 how many of the category's last questions.
constexpr const char *PressedInsteadSql = R"sql(
SELECT first_press, COUNT(*) FROM (
    SELECT first_press, asked_type FROM questions WHERE category = ?1
    ORDER BY asked_at DESC, id DESC LIMIT ?3
)
WHERE first_press BETWEEN 1 AND ?2 AND first_press != asked_type
GROUP BY first_press
)sql";

} // namespace

std::vector<ReviewEvidence> reviewEvidence(const HistoryStore &store, int category, int chordTypeCount)
{
    std::vector<ReviewEvidence> evidence(static_cast<std::size_t>(chordTypeCount));
    if (!store.available())
        return evidence;

    SqliteStatement perType(store.connection(), PerTypeSql);
    perType.bind(1, category);
    perType.bind(2, chordTypeCount);
    perType.bind(3, ReviewWindowQuestions);
    while (perType.step() == SQLITE_ROW) {
        ReviewEvidence &e = evidence[static_cast<std::size_t>(perType.integer32(0) - 1)];
        e.questions = perType.integer32(1);
        e.missed = perType.integer32(2);
        e.slow = perType.isNull(3) ? 0 : perType.integer32(3);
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
