// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of each cell of the grid across days (review/CellMemory.h), kept in the history's
// table cell_memory: updated in the transaction that writes each question, read whole in one
// small query, rebuilt from the questions once when the schema step that brings it is made.
#pragma once

#include "history/HistoryRecords.h"
#include "review/CellMemory.h"
#include "review/DayPlan.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace accords {

class HistoryStore;
class SqliteStatement;

// Whether a question is a review of its cell, and how it went: right at the first press, or
// missed (a wrong first press, or given up without a press). A question left open without a
// press is none. Returns false when it is none; `right` is then unchanged.
bool memoryReviewOf(int firstPress, bool pressed, Outcome outcome, int askedType, bool &right);

// Keeps cell_memory up to date as questions are written, inside the writer's transaction.
// A question asked on a day before its cell's last review counts on the day of that review.
class CellMemoryWriter {
public:
    explicit CellMemoryWriter(sqlite3 *connection);
    ~CellMemoryWriter();
    CellMemoryWriter(const CellMemoryWriter &) = delete;
    CellMemoryWriter &operator=(const CellMemoryWriter &) = delete;

    bool prepared() const;
    int preparationResult() const;
    // After `question` is written: its cell's memory moved by it. An SQLite result code.
    int review(const QuestionRecord &question);

private:
    std::unique_ptr<SqliteStatement> m_read;
    std::unique_ptr<SqliteStatement> m_write;
};

// Every cell's memory as kept; cells never asked at their defaults. A store that is not
// available (or a failed read) gives every cell as never asked.
CellMemories readCellMemories(HistoryStore &store);
// The memories recomputed from every question of the history, in the order asked; the
// SQLite result code of the read in `result` when given.
CellMemories recomputeCellMemories(sqlite3 *connection, int *result = nullptr);
// How often each type was pressed first, by mistake, for each other, whatever the settings.
ConfusionCounts readConfusionCounts(HistoryStore &store);

// One question of a day, as "Séance du jour" rebuilds itself from it and sums it up.
struct DayQuestion {
    AskedToday asked;
    int pressCount = 0;
    Outcome outcome = Outcome::Open;
    std::optional<std::int64_t> reflectionMs;
};
// The questions asked on one local day, in the order asked (as recomputeCellMemories takes
// them), with each cell's memory and the confusions as they were before the first of them.
struct DayQuestions {
    CellMemories cellsBefore{};
    ConfusionCounts confusionsBefore{};
    std::vector<DayQuestion> questions;
};
// The questions of `day` among those asked in the 48 hours before `nowUtcMs` (and after it).
// A store that is not available, or a failed read, gives no question and the memories as kept.
DayQuestions readDayQuestions(HistoryStore &store, std::int64_t day, std::int64_t nowUtcMs);
// The day's questions as resumeDaySession takes them.
std::vector<AskedToday> askedToday(const DayQuestions &day);

// The migration's pass: cell_memory filled from the questions already kept. An SQLite result code.
int rebuildCellMemories(sqlite3 *connection);

} // namespace accords
