// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/ReviewEvidenceQuery.h"

#include "history/HistoryStore.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <deque>
#include <functional>
#include <queue>

namespace accords {

namespace {

// ?1 category. Outcome 0 open, 1 right, 2 given up.
constexpr const char *CategorySql = R"sql(
SELECT asked_type, first_press, outcome, reflection_ms FROM questions
WHERE category = ?1 ORDER BY asked_at, id
)sql";

// The lower median of the times put in so far, kept in two heaps.
class RunningMedian {
public:
    // Empty only before the first add(): the rebalancing there leaves the lower heap at least as
    // large as the upper one, so once a time is in, value() has a top to read. Calling value()
    // while this is true is undefined.
    bool empty() const { return m_lower.empty(); }
    std::int64_t value() const { return m_lower.top(); }
    // Keeps the lower heap equal in size to the upper one or one larger, so its top is the lower
    // median. Adding 5, 9, 7: 5 goes low, 9 high, then 7 high too; the upper heap now has two
    // against one, so 7 moves down and value() is 7. A fourth time of 11 leaves it at 7, the lower
    // of the two middle ones.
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

struct Answer {
    bool missed = false;
    bool slow = false;
};

struct FirstPress {
    int asked = 0;
    int first = 0; // 0: none
};

} // namespace

// Entry k of the result stands for chord type k + 1. The vector has chordTypeCount entries even
// when the store is unavailable, all at their defaults, so callers can index it without checking.
std::vector<ReviewEvidence> reviewEvidence(const HistoryStore &store, int category, int chordTypeCount)
{
    std::vector<ReviewEvidence> evidence(static_cast<std::size_t>(chordTypeCount));
    if (!store.available())
        return evidence;

    // One pass over the category's questions in the order asked. A right first press is
    // judged slow against the median of the right first presses before it, so that later,
    // faster answers do not turn an old answer slow afterwards.
    std::vector<std::deque<Answer>> lastAnswers(static_cast<std::size_t>(chordTypeCount));
    std::deque<FirstPress> lastPresses;
    // The presses share one window for the whole category, sized as if each type had its own: with
    // 3 types, the last 3 * ReviewWindowQuestions questions, whichever types they asked.
    const std::size_t pressesKept = static_cast<std::size_t>(ReviewWindowQuestions * chordTypeCount);
    RunningMedian median;
    SqliteStatement questions(store.connection(), CategorySql);
    questions.bind(1, category);
    while (questions.step() == SQLITE_ROW) {
        const int asked = questions.integer32(0);
        const int first = questions.isNull(1) ? 0 : questions.integer32(1);
        const int outcome = questions.integer32(2);
        lastPresses.push_back({asked, first});
        if (lastPresses.size() > pressesKept)
            lastPresses.pop_front();

        // A right answer without a stored time stays out of the median and cannot be slow.
        const bool rightAtOnce = outcome == 1 && first == asked && !questions.isNull(3);
        Answer answer;
        // A wrong first press counts as missed even when the question ended right.
        answer.missed = outcome == 2 || (first != 0 && first != asked);
        if (rightAtOnce) {
            const std::int64_t ms = questions.integer(3);
            // Compared before its own time is added: the first right press has nothing to be
            // judged against and is not slow, and a time equal to the median is not slow either.
            answer.slow = !median.empty() && ms > median.value();
            median.add(ms);
        }
        // An open question has already left its press in lastPresses but is no answer yet. The
        // range check protects the index below.
        if (outcome == 0 || asked < 1 || asked > chordTypeCount)
            continue;
        std::deque<Answer> &answers = lastAnswers[static_cast<std::size_t>(asked - 1)];
        answers.push_back(answer);
        if (answers.size() > static_cast<std::size_t>(ReviewWindowQuestions))
            answers.pop_front();
    }

    for (std::size_t k = 0; k < evidence.size(); ++k) {
        ReviewEvidence &e = evidence[k];
        e.questions = static_cast<int>(lastAnswers[k].size());
        for (const Answer &answer : lastAnswers[k]) {
            e.missed += answer.missed ? 1 : 0;
            e.slow += answer.slow ? 1 : 0;
        }
    }
    for (const FirstPress &press : lastPresses) {
        // Charged to the type pressed, not the one asked: asked 3, pressed 5 raises entry 4. A
        // first of 0, no press, fails the range check.
        if (press.first >= 1 && press.first <= chordTypeCount && press.first != press.asked)
            ++evidence[static_cast<std::size_t>(press.first - 1)].pressedInstead;
    }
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

// An empty round means that the category has no finished question to weigh, or that the store is
// unavailable.
std::vector<int> drawReviewRound(const HistoryStore &store, int category, int chordTypeCount, int previous,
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
