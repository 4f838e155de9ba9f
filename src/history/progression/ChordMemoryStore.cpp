// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/ChordMemoryStore.h"

#include "history/HistoryStore.h"
#include "history/LocalDay.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

namespace accords {

namespace {

constexpr const char *ReadOneSql = "SELECT reviews, stability, difficulty, first_day, last_day FROM chord_memory"
                                   " WHERE degree = ?1 AND chord_type = ?2 AND mode = ?3";
constexpr const char *ReadAllSql =
    "SELECT degree, chord_type, mode = 'minor', reviews, stability, difficulty, first_day, last_day FROM chord_memory";
// The values go in by position, so ?1 .. ?8 must follow the column order of ChordMemoryTableSql.
// The primary key (degree, chord_type, mode) makes a second write for the same chord replace its
// row.
constexpr const char *WriteSql = "INSERT OR REPLACE INTO chord_memory VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
// The progression chords and the marked dictations' measures, by time, each progression's
// chords in the order written, each dictation's measures by position.
constexpr const char *ReviewsInOrderSql = R"sql(
SELECT at, degree, chord_type, minor, press_count, first_press_right, outcome FROM (
    SELECT asked_at AS at, 0 AS source, id AS rank, degree, chord_type, mode = 'minor' AS minor,
           press_count, first_press_right, outcome
    FROM progression_chords
    UNION ALL
    SELECT d.marked_at, 1, d.id * 100 + m.position, m.degree, m.chord_type, d.mode = 'minor',
           1, m.figure_right, 1
    FROM dictation_measures m JOIN dictations d ON d.id = m.dictation_id WHERE d.marked = 1)
ORDER BY at, source, rank
)sql";

// The two words that the table's CHECK on mode accepts; the queries compare with 'minor' to get
// the flag back.
const char *modeText(bool minor)
{
    return minor ? "minor" : "major";
}

// Resets first, so that one prepared statement can write many chords in a loop: SQLite refuses new
// bindings on a statement that has been stepped and not reset.
void bindMemory(SqliteStatement &write, const ChordInMode &chord, const CellMemory &memory)
{
    write.reset();
    write.bind(1, chord.degree);
    write.bind(2, chord.chordType);
    write.bind(3, std::string(modeText(chord.minor)));
    write.bind(4, memory.reviews);
    write.bind(5, memory.memory.stability);
    write.bind(6, memory.memory.difficulty);
    write.bind(7, memory.firstDay);
    write.bind(8, memory.lastDay);
}

// The range a chord must be in to have a memory. Both the single review and the replay of the
// history go through it, so they leave out the same chords.
bool isChord(const ChordInMode &chord)
{
    return chord.degree >= 1 && chord.degree <= 7 && chord.chordType >= 1 && chord.chordType <= MemoryCellCount;
}

} // namespace

// A press decides before the outcome does: a chord pressed wrong and then given up is a review
// through its first press, and outcome 2 matters only with no press at all. Dictation measures
// arrive with a press count of 1, so each is a review, right when its figure was.
bool progressionChordReview(int pressCount, bool firstPressRight, int outcome, bool &right)
{
    if (pressCount > 0) {
        right = firstPressRight;
        return true;
    }
    if (outcome == 2) {
        right = false;
        return true;
    }
    return false;
}

// Reads the chord's row, moves it with afterReview() and writes it back whole. The read and the
// write belong in one transaction, or a review written between them would be lost.
int reviewChordMemory(sqlite3 *connection, const ChordInMode &chord, std::int64_t day, bool right)
{
    // Reported as success, so that a chord without a memory does not make the caller roll back the
    // answer or dictation it is writing.
    if (!isChord(chord))
        return SQLITE_OK;
    SqliteStatement read(connection, ReadOneSql);
    read.bind(1, chord.degree);
    read.bind(2, chord.chordType);
    read.bind(3, std::string(modeText(chord.minor)));
    // Stays at its defaults when the chord has no row yet; afterReview() then starts from an empty
    // memory.
    CellMemory memory;
    const int found = read.step();
    if (found == SQLITE_ROW) {
        memory.reviews = read.integer32(0);
        memory.memory = {read.real(1), read.real(2)};
        memory.firstDay = read.integer(3);
        // SQLITE_DONE here means no row, a first review. Another code is a failed read: going on
        // would replace a kept memory with a new one.
        memory.lastDay = read.integer(4);
    } else if (found != SQLITE_DONE) {
        return found;
    }
    SqliteStatement write(connection, WriteSql);
    bindMemory(write, chord, afterReview(memory, day, right));
    const int result = write.step();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// The order matters to visitors that carry a state from one review to the next, as
// recomputeChordMemories() does. Rows that are no review, or whose chord is out of range, are
// passed over without ending the walk.
int forEachChordReview(sqlite3 *connection, const ChordReviewVisitor &visit)
{
    SqliteStatement rows(connection, ReviewsInOrderSql);
    int step = SQLITE_OK;
    while ((step = rows.step()) == SQLITE_ROW) {
        bool right = false;
        if (!progressionChordReview(rows.integer32(4), rows.integer(5) != 0, rows.integer32(6), right))
            continue;
        const ChordInMode chord{rows.integer32(1), rows.integer32(2), rows.integer(3) != 0};
        if (isChord(chord))
            visit(chord, rows.integer(0), right);
    }
    return step == SQLITE_DONE ? SQLITE_OK : step;
}

ChordMemories readChordMemories(HistoryStore &store)
{
    ChordMemories chords;
    if (!store.connection())
        return chords;
    SqliteStatement read(store.connection(), ReadAllSql);
    int result = SQLITE_OK;
    while ((result = read.step()) == SQLITE_ROW) {
        CellMemory memory;
        memory.reviews = read.integer32(3);
        memory.memory = {read.real(4), read.real(5)};
        memory.firstDay = read.integer(6);
        memory.lastDay = read.integer(7);
        chords[{read.integer32(0), read.integer32(1), read.integer(2) != 0}] = memory;
    }
    // The chords read before the error are dropped: a partial map would look like a history in
    // which the others were never reviewed.
    if (result != SQLITE_DONE) {
        store.fail("lecture de la mémoire des accords dans le ton");
        return {};
    }
    return chords;
}

// Replays the reviews from nothing, each one moving the memory left by the one before. When the
// read fails, the map holds only the reviews before the failure, so `result` has to be looked at
// before the map is used.
ChordMemories recomputeChordMemories(sqlite3 *connection, int *result)
{
    ChordMemories chords;
    const int read = forEachChordReview(connection, [&chords](const ChordInMode &chord, std::int64_t utcMs, bool right) {
        // Creates a default memory at the chord's first review, the same start as in
        // reviewChordMemory().
        CellMemory &memory = chords[chord];
        memory = afterReview(memory, localDayOf(utcMs), right);
    });
    if (result)
        *result = read;
    return chords;
}

std::vector<HeardKey> keysHeardOn(HistoryStore &store, std::int64_t day, std::int64_t nowUtcMs)
{
    std::vector<HeardKey> keys;
    if (!store.connection())
        return keys;
    // 172,800,000 ms back. A local day lasts about 25 hours at most when the clocks change, so
    // this reaches its start from any instant in it; the exact day is tested with localDayOf()
    // below.
    const std::int64_t since = nowUtcMs - 2 * 24 * 3600 * 1000LL;
    const auto add = [&](SqliteStatement &rows, bool newestFirst) {
        while (rows.step() == SQLITE_ROW) {
            const std::int64_t at = rows.integer(0);
            if (newestFirst && at < since)
                break; // written in order: the older ones were asked before
            const HeardKey key{rows.integer32(1), rows.integer(2) != 0};
            if (localDayOf(at) == day && std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(key);
        }
    };
    // Newest first without a WHERE on the time: the loop stops at the first row older than `since`
    // instead of reading the whole table.
    SqliteStatement chords(store.connection(),
                           "SELECT asked_at, tonic, mode = 'minor' FROM progression_chords ORDER BY id DESC");
    add(chords, true);
    // No order is asked for, so the loop must not stop early; the WHERE already bounds the rows.
    // Dictations not yet marked are included.
    SqliteStatement dictations(store.connection(),
                               "SELECT marked_at, tonic, mode = 'minor' FROM dictations WHERE marked_at >= ?1");
    dictations.bind(1, since);
    add(dictations, false);
    return keys;
}

// Writes nothing until the whole history has been read without error, then stops at the first
// write that fails and returns its code.
int rebuildChordMemories(sqlite3 *connection)
{
    int read = SQLITE_OK;
    const ChordMemories chords = recomputeChordMemories(connection, &read);
    if (read != SQLITE_OK)
        return read;
    SqliteStatement write(connection, WriteSql);
    for (const auto &[chord, memory] : chords) {
        bindMemory(write, chord, memory);
        if (const int result = write.step(); result != SQLITE_DONE)
            return result;
    }
    return SQLITE_OK;
}

} // namespace accords
