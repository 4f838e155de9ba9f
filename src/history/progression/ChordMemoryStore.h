// SPDX-License-Identifier: GPL-3.0-or-later
// The memory of each chord in a key (review/ChordMemory.h), kept in the history's table
// chord_memory: moved in the transaction that writes each progression chord answered and
// each dictation marked, read whole in one small query, rebuilt from the rows already kept
// once, by the schema step that brings it.
#pragma once

#include "review/ChordMemory.h"
#include "review/ProgressionPlan.h"

#include <cstdint>
#include <functional>
#include <vector>

struct sqlite3;

namespace accords {

class HistoryStore;

// The table (schema step 12). mode 'major' or 'minor'; days as in cell_memory.
inline constexpr const char *ChordMemoryTableSql = R"sql(
CREATE TABLE chord_memory (
    degree INTEGER NOT NULL CHECK (degree BETWEEN 1 AND 7),
    chord_type INTEGER NOT NULL CHECK (chord_type BETWEEN 1 AND 40),
    mode TEXT NOT NULL CHECK (mode IN ('major', 'minor')),
    reviews INTEGER NOT NULL,
    stability REAL NOT NULL,
    difficulty REAL NOT NULL,
    first_day INTEGER NOT NULL,
    last_day INTEGER NOT NULL,
    PRIMARY KEY (degree, chord_type, mode)
) WITHOUT ROWID;
)sql";

// Whether a chord of the progression exercise is a review of its chord in a key, and how it
// went: a chord pressed is right when its first press had the degree and the figure right
// (Good), missed otherwise (Again); one given up without a press is missed; one left open
// without a press is none. Returns false when it is none; `right` is then unchanged.
bool progressionChordReview(int pressCount, bool firstPressRight, int outcome, bool &right);

// Inside the caller's transaction: the memory of `chord` moved by a review on `day` (a day
// before its last review counts on that review's day). An SQLite result code.
int reviewChordMemory(sqlite3 *connection, const ChordInMode &chord, std::int64_t day, bool right);

// Every review of a chord in a key that the history holds, in the order they count: the
// progression chords by the time their progression was asked, the measures of each marked
// dictation (its figure right or not) at the time it was marked, in order. An SQLite result
// code (SQLITE_OK when every row was read).
using ChordReviewVisitor = std::function<void(const ChordInMode &chord, std::int64_t utcMs, bool right)>;
int forEachChordReview(sqlite3 *connection, const ChordReviewVisitor &visit);

// Every chord in a key's memory as kept; empty when the store is unavailable or the read failed.
ChordMemories readChordMemories(HistoryStore &store);
// The memories recomputed from the whole history; the read's SQLite result code in `result`.
ChordMemories recomputeChordMemories(sqlite3 *connection, int *result = nullptr);
// The keys of the progressions and dictations heard on the local day `day`, each once; `nowUtcMs`
// is an instant of that day (only the rows of the two days before it are read: the latest
// progression chords, the dictations through their index of time).
std::vector<HeardKey> keysHeardOn(HistoryStore &store, std::int64_t day, std::int64_t nowUtcMs);

// The migration's pass: chord_memory filled from the rows already kept. An SQLite result code.
int rebuildChordMemories(sqlite3 *connection);

} // namespace accords
