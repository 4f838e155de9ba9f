// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/DictationHistory.h"

#include "history/HistoryStore.h"
#include "history/HistoryTransaction.h"
#include "history/LocalDay.h"
#include "history/SqliteStatement.h"
#include "history/progression/ChordMemoryStore.h"
#include "trainer/dictation/DictationExercise.h"
#include "trainer/dictation/DictationNotes.h"

#include <sqlite3.h>

#include <cstdio>

namespace accords {

namespace {

// Shared by both ways of writing a dictation, so that the store reports them under the same name.
constexpr const char *Writing = "enregistrement d'une dictée";
// A dictation not written is written whole at its next change (or its next event).
constexpr const char *Kept = "la dictée est gardée pour la suivante";

// Two digits a voice, in the order of the voices and without separators: 48, 55, 64, 72 gives
// "48556472". The zero padding keeps the width fixed for notes from 0 to 99, so that the text can
// be cut up again.
std::string chordNotesText(const FourVoices &voices)
{
    std::string text;
    for (int note : voices) {
        char two[4];
        std::snprintf(two, sizeof two, "%02d", note);
        text += two;
    }
    return text;
}

// A note takes two neighbouring parameters, its pitch at index and its written name at index + 1.
// With no note both are set to NULL, which also clears what the previous measure left bound, since
// reset() keeps bindings.
void bindNote(SqliteStatement &statement, int index, const std::optional<int> &note, const std::string &written)
{
    if (note) {
        statement.bind(index, *note);
        statement.bind(index + 1, written);
    } else {
        statement.bindNull(index);
        statement.bindNull(index + 1);
    }
}

// Binds the dictation's own columns, 1 .. 16, to statement.
void bindDictation(SqliteStatement &statement, const DictationRow &d)
{
    // These numbers follow the column order of both the INSERT in recordDictation() and the UPDATE
    // in keepDictation(). A column added or moved must change in all three places, and the id that
    // the UPDATE binds at 17 moves with it.
    statement.bind(1, d.markedAtUtcMs);
    statement.bind(2, d.level);
    statement.bind(3, d.tonic);
    statement.bind(4, d.mode);
    statement.bind(5, d.formula);
    statement.bind(6, d.hearingLimit);
    statement.bind(7, d.hearingsUsed);
    statement.bind(8, d.givenUp);
    statement.bind(9, d.bassRight);
    statement.bind(10, d.bassCount);
    statement.bind(11, d.sopranoRight);
    statement.bind(12, d.sopranoCount);
    statement.bind(13, d.figuresRight);
    statement.bind(14, d.figureCount);
    statement.bind(15, d.mark);
    statement.bind(16, d.marked);
}

// Writes the measures of dictation id, inside the caller's transaction: an SQLite result code.
int insertMeasures(sqlite3 *db, std::int64_t id, const std::vector<DictationMeasureRow> &measures)
{
    // Prepared once and stepped for each measure. The first failure ends the loop, and its code
    // makes the caller's transaction roll back the measures already inserted.
    SqliteStatement measure(db, "INSERT INTO dictation_measures (dictation_id, position, degree, chord_type,"
                                " chord_notes, bass_note, bass_written, soprano_note, soprano_written, figure,"
                                " bass_right, soprano_right, figure_right)"
                                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const DictationMeasureRow &m : measures) {
        measure.reset();
        measure.bind(1, id);
        measure.bind(2, m.position);
        measure.bind(3, m.degree);
        measure.bind(4, m.chordType);
        measure.bind(5, m.chordNotes);
        // Fills 6 and 7, and the soprano 8 and 9, which is why the figure comes at 10.
        bindNote(measure, 6, m.bassNote, m.bassWritten);
        bindNote(measure, 8, m.sopranoNote, m.sopranoWritten);
        // 0 stands for no figure in memory and is kept as NULL; dictations() turns it back into 0
        // with coalesce.
        if (m.figure == 0)
            measure.bindNull(10);
        else
            measure.bind(10, m.figure);
        measure.bind(11, m.bassRight);
        measure.bind(12, m.sopranoRight);
        measure.bind(13, m.figureRight);
        if (const int result = measure.step(); result != SQLITE_DONE)
            return result;
    }
    return SQLITE_OK;
}

// A dictation marked: each measure a review of its chord in a key, right when its figure was.
int reviewMeasures(sqlite3 *db, const DictationRow &d)
{
    // All the measures count on the local day of the marking. A chord that comes twice in the
    // dictation is reviewed twice, in the order of the measures, the second review starting from
    // the memory the first one wrote.
    for (const DictationMeasureRow &m : d.measures)
        if (const int result = reviewChordMemory(db, {m.degree, m.chordType, d.mode == "minor"},
                                                 localDayOf(d.markedAtUtcMs), m.figureRight);
            result != SQLITE_OK)
            return result;
    return SQLITE_OK;
}

// For statements that return no rows: turns SQLITE_DONE into SQLITE_OK, the success that
// inHistoryTransaction() tests for before it commits. Other codes pass unchanged.
int stepDone(SqliteStatement &statement)
{
    const int result = statement.step();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

} // namespace

// The letter counts from 0 for C to 6 for B and the accidental from -2 to 2; neither is checked,
// and a value outside reads past its table. Letter 3, accidental 1, octave 4 gives "F#4".
std::string writtenNoteText(int letter, int accidental, int octave)
{
    static const char *const accidentals[] = {"bb", "b", "", "#", "x"};
    std::string text(1, "CDEFGAB"[letter]);
    text += accidentals[accidental + 2];
    text += std::to_string(octave);
    return text;
}

// Takes a snapshot of the exercise at any stage, finished or not, without touching the store. The
// result goes to recordDictation() or keepDictation(), which look at `marked` to decide whether
// the chords' memories move.
DictationRow dictationRow(const DictationExercise &exercise, std::int64_t markedAtUtcMs)
{
    const Progression &p = exercise.progression();
    const DictationMarks &marks = exercise.marks();
    DictationRow row;
    row.markedAtUtcMs = markedAtUtcMs;
    row.level = exercise.settings().level;
    row.tonic = p.key.tonic;
    row.mode = modeWord(p.key.mode);
    row.formula = p.formula;
    row.hearingLimit = exercise.hearings().limit();
    row.hearingsUsed = exercise.hearings().used();
    row.givenUp = exercise.state() == DictationState::GivenUp;
    // Giving up counts as marked too, so its measures are reviews like those of a corrected
    // dictation.
    row.marked = row.givenUp || exercise.state() == DictationState::Corrected;
    row.bassRight = marks.bassRightCount;
    row.bassCount = marks.bassCount;
    row.sopranoRight = marks.sopranoRightCount;
    row.sopranoCount = marks.sopranoCount;
    row.figuresRight = marks.figureRightCount;
    row.figureCount = marks.figureCount;
    row.mark = marks.mark;
    const auto &written = exercise.entry().measures();
    // The progression's chords set the number of measures; its voices and the entry's measures are
    // indexed alongside without a check, so they must be at least as many.
    for (std::size_t m = 0; m < p.chords.size(); ++m) {
        DictationMeasureRow measure;
        // Counted from 1. The replay of the reviews ranks measures by dictation id * 100 +
        // position, which keeps dictations apart only while positions stay below 100.
        measure.position = static_cast<int>(m) + 1;
        measure.degree = p.chords[m].degree;
        measure.chordType = p.chords[m].chordType;
        measure.chordNotes = chordNotesText(p.voices[m]);
        // A note left blank keeps the pitch unset and the text empty, which bindNote() then stores
        // as two NULLs.
        const auto note = [](const std::optional<WrittenNote> &n, std::optional<int> &pitch, std::string &text) {
            if (!n)
                return;
            pitch = pitchOf(*n);
            text = writtenNoteText(n->letter, n->accidental, n->octave);
        };
        note(written[m].bass, measure.bassNote, measure.bassWritten);
        note(written[m].soprano, measure.sopranoNote, measure.sopranoWritten);
        measure.figure = written[m].figure;
        // The lists of marks may be shorter than the progression; a measure without a mark counts
        // as not right.
        measure.bassRight = m < marks.bassRight.size() && marks.bassRight[m];
        measure.sopranoRight = m < marks.sopranoRight.size() && marks.sopranoRight[m];
        measure.figureRight = m < marks.figureRight.size() && marks.figureRight[m];
        row.measures.push_back(measure);
    }
    return row;
}

// The row, its measures and the memories they move are written together or not at all. The id is
// returned only after the commit, so a rolled-back insert does not leave the caller with an id
// that has no row.
std::optional<std::int64_t> recordDictation(HistoryStore &store, const DictationRow &d)
{
    std::int64_t id = 0;
    const bool written = inHistoryTransaction(store, Writing, [&](sqlite3 *db) {
        SqliteStatement insert(db, "INSERT INTO dictations (marked_at, level, tonic, mode, formula, hearing_limit,"
                                   " hearings_used, given_up, bass_right, bass_count, soprano_right, soprano_count,"
                                   " figures_right, figure_count, mark, marked)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        bindDictation(insert, d);
        if (const int result = stepDone(insert); result != SQLITE_OK)
            return result;
        // Read before the measures go in, since their own inserts can change the connection's last
        // row id.
        id = sqlite3_last_insert_rowid(db);
        if (const int result = insertMeasures(db, id, d.measures); result != SQLITE_OK)
            return result;
        // A dictation kept unfinished moves no memory; keepDictation() does it when the dictation
        // is later saved as marked.
        return d.marked ? reviewMeasures(db, d) : SQLITE_OK;
    }, Kept);
    return written ? std::optional<std::int64_t>(id) : std::nullopt;
}

// Without an id, inserts. With one, updates that row and replaces its measures, or inserts the
// dictation anew when the row no longer exists, in which case the id returned differs from the one
// given. A write that fails gives nullopt even when an id came in.
std::optional<std::int64_t> keepDictation(HistoryStore &store, std::optional<std::int64_t> id, const DictationRow &d)
{
    if (!id)
        return recordDictation(store, d);
    bool found = false;
    const bool written = inHistoryTransaction(store, Writing, [&](sqlite3 *db) {
        // The memories move once, when the dictation becomes marked.
        SqliteStatement before(db, "SELECT marked FROM dictations WHERE id = ?");
        before.bind(1, *id);
        // Must come before the UPDATE, which overwrites the flag. SQLITE_DONE means that the row
        // is gone, not an error: the UPDATE then changes nothing and `found` stays false.
        const int read = before.step();
        if (read != SQLITE_ROW && read != SQLITE_DONE)
            return read;
        const bool wasMarked = read == SQLITE_ROW && before.integer(0) != 0;
        SqliteStatement update(db, "UPDATE dictations SET marked_at = ?, level = ?, tonic = ?, mode = ?, formula = ?,"
                                   " hearing_limit = ?, hearings_used = ?, given_up = ?, bass_right = ?,"
                                   " bass_count = ?, soprano_right = ?, soprano_count = ?, figures_right = ?,"
                                   " figure_count = ?, mark = ?, marked = ? WHERE id = ?");
        bindDictation(update, d);
        update.bind(17, *id);
        if (const int result = stepDone(update); result != SQLITE_OK)
            return result;
        // SQLite counts the rows matched, even when the values are the same, so 0 means that the
        // id has no row. Read at once, because the DELETE and INSERTs below change the count.
        found = sqlite3_changes(db) == 1;
        // Ends the transaction normally with nothing changed. The new insert waits until after it,
        // because recordDictation() begins its own transaction and SQLite does not nest BEGIN.
        if (!found)
            return SQLITE_OK;
        // The measures are replaced whole rather than compared one by one, so none from the
        // earlier save is left behind.
        SqliteStatement clear(db, "DELETE FROM dictation_measures WHERE dictation_id = ?");
        clear.bind(1, *id);
        if (const int result = stepDone(clear); result != SQLITE_OK)
            return result;
        if (const int result = insertMeasures(db, *id, d.measures); result != SQLITE_OK)
            return result;
        // Saved unmarked, then marked, then saved again: only the second save moves the memories.
        // Without the test on wasMarked, each later save would count the same measures as new
        // reviews.
        return d.marked && !wasMarked ? reviewMeasures(db, d) : SQLITE_OK;
    }, Kept);
    if (written && !found)
        return recordDictation(store, d);
    return written ? id : std::nullopt;
}

// Reads each dictation with its measures through two statements, the inner one run again for each
// row of the outer. Empty when there is no connection.
std::vector<DictationRow> dictations(HistoryStore &store)
{
    std::vector<DictationRow> rows;
    if (!store.connection())
        return rows;
    SqliteStatement read(store.connection(),
                         "SELECT id, marked_at, level, tonic, mode, formula, hearing_limit, hearings_used, given_up,"
                         " bass_right, bass_count, soprano_right, soprano_count, figures_right, figure_count, mark, marked"
                         " FROM dictations ORDER BY marked_at, id");
    SqliteStatement measures(store.connection(),
                             "SELECT position, degree, chord_type, chord_notes, bass_note, coalesce(bass_written, ''),"
                             " soprano_note, coalesce(soprano_written, ''), coalesce(figure, 0), bass_right,"
                             " soprano_right, figure_right FROM dictation_measures WHERE dictation_id = ?"
                             " ORDER BY position");
    while (read.step() == SQLITE_ROW) {
        // The values follow the order of DictationRow's fields, not that of the columns: `marked`,
        // the last column (16), comes right after given_up (8). The measures start empty and are
        // filled below.
        DictationRow d{read.integer(1), read.integer32(2), read.integer32(3), read.text(4), read.integer32(5),
                       read.integer32(6), read.integer32(7), read.integer(8) != 0, read.integer(16) != 0, read.integer32(9),
                       read.integer32(10), read.integer32(11), read.integer32(12), read.integer32(13),
                       read.integer32(14), read.real(15), {}};
        // Ends the previous dictation's run, so that the new id can be bound and the measures read
        // from their first row.
        measures.reset();
        measures.bind(1, read.integer(0));
        while (measures.step() == SQLITE_ROW) {
            DictationMeasureRow m;
            m.position = measures.integer32(0);
            m.degree = measures.integer32(1);
            m.chordType = measures.integer32(2);
            m.chordNotes = measures.text(3);
            // An integer read from a NULL column would give 0, a pitch like another, so the note
            // is left unset instead. Its text needs no such test, as the query already gives ''
            // for NULL.
            if (!measures.isNull(4))
                m.bassNote = measures.integer32(4);
            m.bassWritten = measures.text(5);
            if (!measures.isNull(6))
                m.sopranoNote = measures.integer32(6);
            m.sopranoWritten = measures.text(7);
            m.figure = measures.integer32(8);
            m.bassRight = measures.integer(9) != 0;
            m.sopranoRight = measures.integer(10) != 0;
            m.figureRight = measures.integer(11) != 0;
            d.measures.push_back(m);
        }
        rows.push_back(d);
    }
    return rows;
}

// Leaves out the dictations kept unfinished. Those marked at the same instant come in the order of
// their ids, so the sequence of points is the same at each call.
std::vector<DictationMarkPoint> dictationMarks(HistoryStore &store)
{
    std::vector<DictationMarkPoint> points;
    if (!store.connection())
        return points;
    SqliteStatement read(store.connection(), "SELECT marked_at, mark FROM dictations WHERE marked ORDER BY marked_at, id");
    while (read.step() == SQLITE_ROW)
        points.push_back({read.integer(0), read.real(1)});
    return points;
}

} // namespace accords
