// SPDX-License-Identifier: GPL-3.0-or-later
// Judges a right first press slow, or not, when it is written into the history.
#include "history/SlownessJudge.h"

#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <functional>
#include <map>
#include <optional>
#include <queue>

namespace accords {

namespace {

// ?1 category.
constexpr const char *PivotSql = "SELECT pivot_ms, below, total FROM first_right_median WHERE category = ?1";
// ?1 category, ?2 a time.
constexpr const char *CountAtSql =
    "SELECT count FROM first_right_reflection_totals WHERE category = ?1 AND reflection_ms = ?2";
// The strict comparison with LIMIT 1 gives the nearest faster time that has a row; NextAboveSql
// mirrors it.
constexpr const char *NextBelowSql = "SELECT reflection_ms, count FROM first_right_reflection_totals"
                                     " WHERE category = ?1 AND reflection_ms < ?2 ORDER BY reflection_ms DESC LIMIT 1";
constexpr const char *NextAboveSql = "SELECT reflection_ms, count FROM first_right_reflection_totals"
                                     " WHERE category = ?1 AND reflection_ms > ?2 ORDER BY reflection_ms LIMIT 1";
// ?1 category, ?2 asked at, ?3 how many at most.
constexpr const char *LaterSql = R"sql(
SELECT id, reflection_ms, slow FROM questions
WHERE category = ?1 AND asked_at > ?2 AND outcome = 1 AND first_press = asked_type AND reflection_ms IS NOT NULL
ORDER BY asked_at, id LIMIT ?3
)sql";
constexpr const char *SetSlowSql = "UPDATE questions SET slow = ?2 WHERE id = ?1";
constexpr const char *MovePivotSql = "UPDATE first_right_median SET pivot_ms = ?2, below = ?3 WHERE category = ?1";

// These values index m_statements, so their order must match the list of SQL texts in the
// constructor.
enum StatementIndex { Pivot, CountAt, NextBelow, NextAbove, LaterAnswers, SetSlow, MovePivot, StatementCount };

// The same condition as the WHERE clause of LaterSql, on a record not yet written. The test for
// empty presses must come before front().
bool isRightFirstPress(const QuestionRecord &q)
{
    return q.outcome == Outcome::Right && q.reflectionMs && !q.presses.empty()
           && q.presses.front().cell == q.askedType;
}

// The lower median of the times put in so far, kept in two heaps.
class RunningMedian {
public:
    bool empty() const { return m_lower.empty(); }
    // Needs at least one time put in; callers ask empty() first.
    std::int64_t value() const { return m_lower.top(); }
    // Keeps the lower heap equal in size to the upper one or one larger, so its top is the lower
    // median. Adding 5, 9, 7: 5 goes low, 9 high, 7 high; the upper heap is then larger and its
    // smallest, 7, moves down, leaving 5 and 7 below 9 and a median of 7.
    void add(std::int64_t ms)
    {
        if (m_lower.empty() || ms <= m_lower.top())
            m_lower.push(ms);
        else
            m_upper.push(ms);
        if (m_lower.size() > m_upper.size() + 1) {
            m_upper.push(m_lower.top());
            m_lower.pop();
        } else if (m_lower.size() < m_upper.size()) {
            m_lower.push(m_upper.top());
            m_upper.pop();
        }
    }

private:
    std::priority_queue<std::int64_t> m_lower;                                            // the smaller half
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, std::greater<>> m_upper; // the larger half
};

} // namespace

// The lower median of a category's right first presses, some of them left out, found by
// stepping from value to value of the totals from the pivot: one step for each answer
// added or left out since the pivot was at the median.
class SlownessJudge::Walk {
public:
    // Borrows the judge's statements, so a walk must not outlive it, and two walks must not step
    // the same statement at once.
    Walk(std::vector<std::unique_ptr<SqliteStatement>> &statements, int category)
        : m_s(statements), m_category(category)
    {
    }

    // From the pivot as kept, without `left` (times counted in the totals).
    int start(const std::vector<Later> &left)
    {
        // Counted per time, since several answers can share one.
        for (const Later &l : left)
            ++m_left[l.ms];
        SqliteStatement &pivot = *m_s[Pivot];
        pivot.reset();
        pivot.bind(1, m_category);
        int result = pivot.step();
        if (result == SQLITE_ROW) {
            m_value = pivot.integer(0);
            m_below = pivot.integer(1);
            m_total = pivot.integer(2);
            result = SQLITE_OK;
        } else if (result == SQLITE_DONE) {
            result = SQLITE_OK; // nothing yet
        }
        pivot.reset();
        if (result != SQLITE_OK || m_total == 0)
            return result;
        // Answers left out leave the total, and those faster than the pivot leave m_below as well.
        // Those equal to the pivot are taken off m_at further down.
        for (const auto &[ms, count] : m_left) {
            m_total -= count;
            m_below -= ms < m_value ? count : 0;
        }
        SqliteStatement &countAt = *m_s[CountAt];
        countAt.reset();
        countAt.bind(1, m_category);
        countAt.bind(2, m_value);
        result = countAt.step();
        // The pivot's time may have no row in the totals; m_at is then 0, and median() steps on to
        // a time that has answers.
        m_at = result == SQLITE_ROW ? countAt.integer(0) - leftAt(m_value) : 0;
        countAt.reset();
        return result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_OK : result;
    }

    // The median of the answers counted; none when there are none. Moves the pivot.
    int median(std::optional<std::int64_t> &value)
    {
        value.reset();
        if (m_total <= 0)
            return SQLITE_OK;
        // The lower of the two middle ranks when the count is even: 4 answers give rank 1, 5 give
        // rank 2.
        const std::int64_t rank = (m_total - 1) / 2; // 0: the fastest
        // m_value covers the ranks from m_below to m_below + m_at - 1. With 3 answers counted,
        // m_below 3 and m_at 0, rank 1 lies below; if the next faster time has 2 answers, m_below
        // becomes 1, the ranks covered are 1 and 2, and the loop ends.
        while (rank < m_below || rank >= m_below + m_at) {
            const bool down = rank < m_below;
            SqliteStatement &next = *m_s[down ? NextBelow : NextAbove];
            next.reset();
            next.bind(1, m_category);
            next.bind(2, m_value);
            const int result = next.step();
            if (result != SQLITE_ROW) {
                next.reset();
                if (result != SQLITE_DONE)
                    return result;
                // The totals and the pivot disagree (rows changed by hand): the nearest value.
                value = m_value;
                return SQLITE_OK;
            }
            // Going up, the answers of the old value become faster ones, so they are added before
            // m_at is overwritten. Going down, the count of the new value is taken off after it
            // has been read.
            if (!down)
                m_below += m_at;
            m_value = next.integer(0);
            m_at = next.integer(1) - leftAt(m_value);
            if (down)
                m_below -= m_at;
            next.reset();
        }
        value = m_value;
        return SQLITE_OK;
    }

    // An answer left out counted again.
    void putBack(std::int64_t ms)
    {
        // ms must be one of the times given to start() and not yet put back.
        if (--m_left[ms] == 0)
            m_left.erase(ms);
        // With nothing counted before, m_value may be a time no counted answer has, so the walk
        // starts afresh at ms. A time slower than m_value changes only the total.
        if (m_total++ == 0) { // the only one counted
            m_value = ms;
            m_below = 0;
            m_at = 1;
        } else if (ms < m_value) {
            ++m_below;
        } else if (ms == m_value) {
            ++m_at;
        }
    }

    std::int64_t value() const { return m_value; }
    std::int64_t below() const { return m_below; }

private:
    std::int64_t leftAt(std::int64_t ms) const
    {
        const auto found = m_left.find(ms);
        return found == m_left.end() ? 0 : found->second;
    }

    std::vector<std::unique_ptr<SqliteStatement>> &m_s;
    int m_category;
    std::map<std::int64_t, std::int64_t> m_left;
    std::int64_t m_value = 0;
    std::int64_t m_below = 0; // counted answers faster than m_value
    std::int64_t m_at = 0;    // counted answers of m_value
    std::int64_t m_total = 0; // counted answers
};

SlownessJudge::SlownessJudge(sqlite3 *connection)
{
    // In the order of StatementIndex. The raw pointers taken below refer to the statements
    // themselves, which the vector owns.
    for (const char *sql : {PivotSql, CountAtSql, NextBelowSql, NextAboveSql, LaterSql, SetSlowSql, MovePivotSql})
        m_statements.push_back(std::make_unique<SqliteStatement>(connection, sql));
    m_later = m_statements[LaterAnswers].get();
    m_setSlow = m_statements[SetSlow].get();
    m_movePivot = m_statements[MovePivot].get();
}

// Defined here because SqliteStatement is only declared in the header, and destroying the
// unique_ptrs needs the full type.
SlownessJudge::~SlownessJudge() = default;

bool SlownessJudge::prepared() const
{
    return preparationResult() == SQLITE_OK;
}

int SlownessJudge::preparationResult() const
{
    // The first statement that failed to prepare gives the code.
    for (const auto &statement : m_statements) {
        if (!statement->prepared())
            return statement->preparationResult();
    }
    return SQLITE_OK;
}

int SlownessJudge::readLater(int category, std::int64_t askedAt)
{
    m_laterAnswers.clear();
    m_later->reset();
    m_later->bind(1, category);
    m_later->bind(2, askedAt);
    // One row more than the limit tells "exactly 1000" from "more": 1000 rows are kept, 1001 empty
    // the list.
    m_later->bind(3, LaterAnswersJudgedAgain + 1);
    int result = SQLITE_OK;
    while ((result = m_later->step()) == SQLITE_ROW)
        m_laterAnswers.push_back({m_later->integer(0), m_later->integer(1), m_later->integer(2) != 0});
    m_later->reset();
    if (m_laterAnswers.size() > static_cast<std::size_t>(LaterAnswersJudgedAgain))
        m_laterAnswers.clear();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

int SlownessJudge::judge(const QuestionRecord &question, bool &slow)
{
    // Both are cleared first, so that settle() does nothing after a question that is not a right
    // first press.
    slow = false;
    m_judged = false;
    if (!isRightFirstPress(question))
        return SQLITE_OK;
    m_judged = true;
    m_category = question.settings.category;
    int result = readLater(m_category, question.askedAtUtcMs);
    if (result != SQLITE_OK)
        return result;
    // The question is not in the totals yet, and the later answers are left out, so the median
    // covers only what was asked up to its time.
    Walk walk(m_statements, m_category);
    std::optional<std::int64_t> median;
    if ((result = walk.start(m_laterAnswers)) != SQLITE_OK || (result = walk.median(median)) != SQLITE_OK)
        return result;
    // A time equal to the median is not slow, and neither is the category's first answer, which
    // has no median to compare with.
    slow = median && *question.reflectionMs > *median;
    return SQLITE_OK;
}

int SlownessJudge::settle()
{
    if (!m_judged)
        return SQLITE_OK;
    m_judged = false;
    // A new walk, because the totals now include the answer just written. The later answers are
    // those judge() read, so no other judge() may come between the two calls.
    Walk walk(m_statements, m_category);
    std::optional<std::int64_t> median;
    int result = walk.start(m_laterAnswers);
    // Each later answer is compared before it is put back, so its median holds only answers that
    // precede it. The next one then sees it counted.
    for (const Later &later : m_laterAnswers) {
        if (result != SQLITE_OK || (result = walk.median(median)) != SQLITE_OK)
            return result;
        const bool slow = median && later.ms > *median;
        // Only flags that change are written.
        if (slow != later.slow) {
            m_setSlow->reset();
            m_setSlow->bind(1, later.id);
            m_setSlow->bind(2, slow);
            result = m_setSlow->step();
            m_setSlow->reset();
            result = result == SQLITE_DONE ? SQLITE_OK : result;
        }
        walk.putBack(later.ms);
    }
    // By now every later answer is counted again, so this moves the walk to the median of the
    // whole category. value() and below() are right for the pivot only after this call.
    if (result != SQLITE_OK || (result = walk.median(median)) != SQLITE_OK || !median)
        return result;
    m_movePivot->reset();
    m_movePivot->bind(1, m_category);
    m_movePivot->bind(2, walk.value());
    m_movePivot->bind(3, walk.below());
    result = m_movePivot->step();
    m_movePivot->reset();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

int judgeAllSlowness(sqlite3 *connection)
{
    // Ids first, then the updates: the pass does not change the rows it reads.
    std::vector<std::int64_t> slowIds;
    // One median per category, kept after the pass to place the pivots.
    std::map<int, RunningMedian> medians;
    {
        SqliteStatement answers(connection, R"sql(
SELECT id, category, reflection_ms FROM questions
WHERE outcome = 1 AND first_press = asked_type AND reflection_ms IS NOT NULL
ORDER BY category, asked_at, id
)sql");
        int result = SQLITE_OK;
        while ((result = answers.step()) == SQLITE_ROW) {
            RunningMedian &median = medians[answers.integer32(1)];
            const std::int64_t ms = answers.integer(2);
            // Compared before it is added, so an answer never weighs in its own median. Times 800,
            // 1200, 900 in order: 800 has no median, 1200 is above 800 and slow, and 900 is slow
            // too, as the lower median of 800 and 1200 is 800.
            if (!median.empty() && ms > median.value())
                slowIds.push_back(answers.integer(0));
            median.add(ms);
        }
        if (result != SQLITE_DONE)
            return result;
    }
    // Only sets flags: rows not listed keep the value they have.
    SqliteStatement setSlow(connection, "UPDATE questions SET slow = 1 WHERE id = ?1");
    for (const std::int64_t id : slowIds) {
        setSlow.reset();
        setSlow.bind(1, id);
        if (const int result = setSlow.step(); result != SQLITE_DONE)
            return result;
    }
    // SUM over no rows is NULL, hence the COALESCE when the median is the category's fastest time.
    // The total is left as it stands, and a category without a pivot row gets none.
    SqliteStatement movePivot(connection, R"sql(
UPDATE first_right_median SET pivot_ms = ?2,
    below = (SELECT COALESCE(SUM(count), 0) FROM first_right_reflection_totals
             WHERE category = ?1 AND reflection_ms < ?2)
WHERE category = ?1
)sql");
    for (const auto &[category, median] : medians) {
        movePivot.reset();
        movePivot.bind(1, category);
        movePivot.bind(2, median.value());
        if (const int result = movePivot.step(); result != SQLITE_DONE)
            return result;
    }
    return SQLITE_OK;
}

} // namespace accords
