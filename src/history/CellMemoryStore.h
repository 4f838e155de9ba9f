// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of each cell of the grid across days (review/CellMemory.h), kept in the history's
// table cell_memory: updated in the transaction that writes each question, read whole in one
// small query, rebuilt from the questions once when the schema step that brings it is made.
#pragma once

#include "history/HistoryRecords.h"
#include "review/CellMemory.h"
#include "review/DayPlan.h"

#include <memory>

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

// The migration's pass: cell_memory filled from the questions already kept. An SQLite result code.
int rebuildCellMemories(sqlite3 *connection);

} // namespace accords
