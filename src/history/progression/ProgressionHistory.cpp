// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/ProgressionHistory.h"

#include "history/HistoryStore.h"
#include "history/HistoryTransaction.h"
#include "history/LocalDay.h"
#include "history/SqliteStatement.h"
#include "history/progression/ChordMemoryStore.h"

#include <sqlite3.h>

namespace accords {

namespace {

// Stores progression chords as rows of progression_chords and reads them back, row by row for one
// progression or grouped into success counts and confusions. Both writers pass through
// insertChords inside inHistoryTransaction, and it also moves the chord memory, so a row and its
// memory move share one transaction. The first write of a progression yields the id that later
// additions and reads need. The readers return an empty list when the store has no connection.
constexpr const char *Writing = "enregistrement d'un enchaînement";
// Its window writes a chord not written with the progression's next one.
constexpr const char *Kept = "l'accord est gardé pour le suivant";

// Writes the chords under id, each moving its chord in a key's memory, inside the caller's
// transaction: an SQLite result code.
int insertChords(sqlite3 *db, std::int64_t id, std::int64_t askedAtUtcMs, const std::vector<ProgressionChordRow> &chords)
{
    // One prepared statement serves the whole list, reset before each row. The bind numbers below
    // follow the column order named here, so a column added in the middle shifts those after it.
    SqliteStatement insert(db, "INSERT INTO progression_chords (progression_id, position, asked_at, level, tonic,"
                               " mode, degree, chord_type, chord_notes, press_count, first_press_right, first_degree,"
                               " first_chord_type, outcome, reflection_ms, wrong_degree_presses)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const ProgressionChordRow &c : chords) {
        insert.reset();
        insert.bind(1, id);
        insert.bind(2, c.position);
        insert.bind(3, askedAtUtcMs);
        insert.bind(4, c.level);
        insert.bind(5, c.tonic);
        insert.bind(6, c.mode);
        insert.bind(7, c.degree);
        insert.bind(8, c.chordType);
        insert.bind(9, c.chordNotes);
        insert.bind(10, c.pressCount);
        insert.bind(11, c.firstPressRight);
        // A first degree of 0 means that no pair was pressed, and both columns are then NULL:
        // progressionConfusions leaves such rows out, and progressionChords turns them back into
        // 0.
        if (c.firstDegree == 0) {
            insert.bindNull(12);
            insert.bindNull(13);
        } else {
            insert.bind(12, c.firstDegree);
            insert.bind(13, c.firstChordType);
        }
        insert.bind(14, c.outcome);
        insert.bind(15, c.reflectionMs);
        insert.bind(16, c.wrongDegreePresses);
        if (const int result = insert.step(); result != SQLITE_DONE)
            return result;
        // progressionChordReview decides whether this chord moves the memory at all, and right
        // carries its verdict. The day comes from the time of asking, so a chord written at a
        // later attempt still counts for the day it was asked.
        bool right = false;
        if (progressionChordReview(c.pressCount, c.firstPressRight, c.outcome, right))
            if (const int result = reviewChordMemory(db, {c.degree, c.chordType, c.mode == "minor"},
                                                     localDayOf(askedAtUtcMs), right);
                result != SQLITE_OK)
                return result;
    }
    return SQLITE_OK;
}

} // namespace

std::optional<std::int64_t> recordProgressionChords(HistoryStore &store, std::int64_t askedAtUtcMs,
                                                    const std::vector<ProgressionChordRow> &chords)
{
    if (chords.empty())
        return std::nullopt;
    std::int64_t id = 1;
    const bool written = inHistoryTransaction(store, Writing, [&](sqlite3 *db) {
        // The id is read in the same transaction as the inserts that use it. With 7 as the highest
        // id kept the new one is 8; in an empty table max is NULL, coalesce makes it 0, and the id
        // is 1.
        SqliteStatement next(db, "SELECT coalesce(max(progression_id), 0) + 1 FROM progression_chords");
        if (const int result = next.step(); result != SQLITE_ROW)
            return result;
        id = next.integer(0);
        return insertChords(db, id, askedAtUtcMs, chords);
    }, Kept);
    if (!written)
        return std::nullopt;
    return id;
}

// Uses progressionId as given, without looking it up first. An empty list returns false before a
// transaction is opened.
bool addProgressionChords(HistoryStore &store, std::int64_t progressionId, std::int64_t askedAtUtcMs,
                          const std::vector<ProgressionChordRow> &chords)
{
    if (chords.empty())
        return false;
    return inHistoryTransaction(
        store, Writing, [&](sqlite3 *db) { return insertChords(db, progressionId, askedAtUtcMs, chords); }, Kept);
}

std::vector<ProgressionChordRow> progressionChords(HistoryStore &store, std::int64_t progressionId)
{
    std::vector<ProgressionChordRow> rows;
    if (!store.connection())
        return rows;
    // The columns are selected in the order of ProgressionChordRow's members, because the braces
    // below fill them by position: a change to one needs the same change to the other.
    SqliteStatement read(store.connection(),
                         "SELECT position, level, tonic, mode, degree, chord_type, chord_notes, press_count,"
                         " first_press_right, coalesce(first_degree, 0), coalesce(first_chord_type, 0), outcome,"
                         " reflection_ms, wrong_degree_presses FROM progression_chords"
                         " WHERE progression_id = ? ORDER BY position");
    read.bind(1, progressionId);
    while (read.step() == SQLITE_ROW) {
        rows.push_back({read.integer32(0), read.integer32(1), read.integer32(2), read.text(3), read.integer32(4),
                        read.integer32(5), read.text(6), read.integer32(7), read.integer(8) != 0,
                        read.integer32(9), read.integer32(10), read.integer32(11), read.integer(12),
                        read.integer32(13)});
    }
    return rows;
}

std::vector<ProgressionChordSuccess> progressionChordSuccess(HistoryStore &store)
{
    std::vector<ProgressionChordSuccess> rows;
    if (!store.connection())
        return rows;
    // Levels and tonics are merged, so one degree and chord type in C major and in G major share a
    // row. first_press_right is 0 or 1, so its sum counts the successes: ten chords asked with
    // seven right at once give 10 and 7.
    SqliteStatement read(store.connection(),
                         "SELECT degree, chord_type, count(*), sum(first_press_right), mode = 'minor' FROM progression_chords"
                         " WHERE outcome <> 0 GROUP BY mode, degree, chord_type"
                         " ORDER BY count(*) DESC, mode, degree, chord_type");
    while (read.step() == SQLITE_ROW)
        rows.push_back({read.integer32(0), read.integer32(1), read.integer32(2), read.integer32(3),
                        read.integer32(4) != 0 ? Mode::Minor : Mode::Major});
    return rows;
}

std::vector<ProgressionConfusion> progressionConfusions(HistoryStore &store, int limit)
{
    std::vector<ProgressionConfusion> rows;
    if (!store.connection())
        return rows;
    // Outcome is not tested, so a chord left open after a wrong first press counts too. The
    // columns after the count settle ties, which keeps the rows cut off by the limit the same from
    // one call to the next.
    SqliteStatement read(store.connection(),
                         "SELECT degree, chord_type, first_degree, first_chord_type, count(*), mode = 'minor'"
                         " FROM progression_chords WHERE first_degree IS NOT NULL AND first_press_right = 0"
                         " GROUP BY mode, degree, chord_type, first_degree, first_chord_type"
                         " ORDER BY count(*) DESC, mode, degree, chord_type, first_degree, first_chord_type LIMIT ?");
    // SQLite reads a negative LIMIT as no limit; 0 gives no rows.
    read.bind(1, limit);
    while (read.step() == SQLITE_ROW)
        rows.push_back({{read.integer32(0), read.integer32(1)},
                        {read.integer32(2), read.integer32(3)},
                        read.integer32(4),
                        read.integer32(5) != 0 ? Mode::Minor : Mode::Major});
    return rows;
}

} // namespace accords
