// SPDX-License-Identifier: GPL-3.0-or-later
// Judges a right first press slow, or not, when it is written into the history.
#pragma once

#include "history/HistoryRecords.h"

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;

namespace accords {

class SqliteStatement;

// A right first press is slow when it took longer than the lower median of the right first
// presses of its category asked before it, in the order asked (asked_at, then id): the
// review reads the flag with a type's last questions instead of going through the whole
// category. An answer written after others asked later than it (another trainer's, answers
// kept while the file was locked) is judged against those asked before it only, and the
// later ones are judged again with it, up to LaterAnswersJudgedAgain of them; beyond that
// (a clock set back by weeks) it is judged against all the category's right first presses
// and the later ones keep their flags. Works in the writer's transaction, on the schema's
// first_right_median pivots.
class SlownessJudge {
public:
    static constexpr int LaterAnswersJudgedAgain = 1000;

    explicit SlownessJudge(sqlite3 *connection);
    ~SlownessJudge();
    SlownessJudge(const SlownessJudge &) = delete;
    SlownessJudge &operator=(const SlownessJudge &) = delete;

    bool prepared() const;
    int preparationResult() const;

    // Before `question` is written: whether it is slow (false for anything but a right first
    // press). An SQLite result code.
    int judge(const QuestionRecord &question, bool &slow);
    // Once it is written, its totals with it: the category's answers asked after it judged
    // again, and the pivot moved to the median. An SQLite result code.
    int settle();

private:
    struct Later {
        std::int64_t id = 0;
        std::int64_t ms = 0;
        bool slow = false;
    };
    class Walk;

    int readLater(int category, std::int64_t askedAt);

    std::vector<std::unique_ptr<SqliteStatement>> m_statements;
    SqliteStatement *m_later = nullptr;
    SqliteStatement *m_setSlow = nullptr;
    SqliteStatement *m_movePivot = nullptr;

    bool m_judged = false; // a right first press waits for settle()
    int m_category = 0;
    std::vector<Later> m_laterAnswers; // in the order asked; empty when more than judged again
};

// The migration's pass: every right first press already kept judged in one pass over the
// questions in the order asked, and each category's pivot put at its median. An SQLite
// result code.
int judgeAllSlowness(sqlite3 *connection);

} // namespace accords
