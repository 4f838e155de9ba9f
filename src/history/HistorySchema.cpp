// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistorySchema.h"

#include "history/CellMemoryStore.h"
#include "history/progression/ChordMemoryStore.h"
#include "history/progression/DictationSchema.h"
#include "history/SlownessJudge.h"

#include <array>

namespace accords {

namespace {

// Times are milliseconds since 1970-01-01 00:00 UTC; settings as in HistorySettings;
// outcome 0 open, 1 right, 2 given up. A question repeats its series' settings so that the
// statistics read one table through one covering index.
constexpr const char *Version1 = R"sql(
CREATE TABLE series (
    id INTEGER PRIMARY KEY,
    started_at INTEGER NOT NULL,
    ended_at INTEGER,
    category INTEGER NOT NULL,
    chord_type_count INTEGER NOT NULL,
    position_mode INTEGER NOT NULL,
    arpeggiated INTEGER NOT NULL,
    instrument INTEGER NOT NULL,
    question_count INTEGER NOT NULL,
    correct_count INTEGER NOT NULL,
    wrong_count INTEGER NOT NULL,
    abandon_count INTEGER NOT NULL,
    mark REAL,
    mean_reflection_s REAL NOT NULL
);
CREATE INDEX series_by_start ON series (started_at);

CREATE TABLE questions (
    id INTEGER PRIMARY KEY,
    series_id INTEGER NOT NULL REFERENCES series (id),
    asked_at INTEGER NOT NULL,
    category INTEGER NOT NULL,
    chord_type_count INTEGER NOT NULL,
    position_mode INTEGER NOT NULL,
    arpeggiated INTEGER NOT NULL,
    instrument INTEGER NOT NULL,
    asked_type INTEGER NOT NULL,
    chord_notes TEXT NOT NULL,
    first_press INTEGER,
    press_count INTEGER NOT NULL,
    outcome INTEGER NOT NULL,
    reflection_ms INTEGER,
    replays INTEGER NOT NULL,
    review INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX questions_for_statistics ON questions (
    asked_at, category, position_mode, arpeggiated, asked_type, outcome, first_press, reflection_ms,
    chord_type_count);
CREATE INDEX questions_of_series ON questions (series_id);

CREATE TABLE presses (
    question_id INTEGER NOT NULL REFERENCES questions (id),
    ordinal INTEGER NOT NULL,
    cell INTEGER NOT NULL,
    ms_after_asked INTEGER NOT NULL,
    PRIMARY KEY (question_id, ordinal)
) WITHOUT ROWID;
)sql";

// Version 2: how many other cells' chords the learner played to compare with the question's.
constexpr const char *Version2 = R"sql(
ALTER TABLE questions ADD COLUMN comparisons INTEGER NOT NULL DEFAULT 0;
)sql";

// Version 3: the notes of a chord played on a MIDI keyboard that made the press (blank
// between two MIDI note numbers, lowest first); NULL for a press on the grid.
constexpr const char *Version3 = R"sql(
ALTER TABLE presses ADD COLUMN played_notes TEXT;
)sql";

// Version 4: totals kept up to date by triggers as questions are written, so that the
// statistics over everything read a bounded number of rows
// whatever the history's length; indexes for a chord type's and a category's latest
// questions. The totals are built from the questions already kept.
constexpr const char *Version4 = R"sql(
CREATE TABLE type_totals (
    category INTEGER NOT NULL,
    position_mode INTEGER NOT NULL,
    arpeggiated INTEGER NOT NULL,
    asked_type INTEGER NOT NULL,
    questions INTEGER NOT NULL,
    right_first INTEGER NOT NULL,
    given_up INTEGER NOT NULL,
    PRIMARY KEY (category, position_mode, arpeggiated, asked_type)
) WITHOUT ROWID;
-- pressed: the first wrong press, 0 when on no chord type in play.
CREATE TABLE confusion_totals (
    category INTEGER NOT NULL,
    position_mode INTEGER NOT NULL,
    arpeggiated INTEGER NOT NULL,
    asked_type INTEGER NOT NULL,
    pressed INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (category, position_mode, arpeggiated, asked_type, pressed)
) WITHOUT ROWID;
-- Questions answered right, by their time to the answer rounded down to a tenth of a second
-- (as the statistics show it): a bounded number of rows per chord type and settings.
CREATE TABLE right_reflection_totals (
    category INTEGER NOT NULL,
    position_mode INTEGER NOT NULL,
    arpeggiated INTEGER NOT NULL,
    asked_type INTEGER NOT NULL,
    reflection_ms INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (asked_type, category, position_mode, arpeggiated, reflection_ms)
) WITHOUT ROWID;
-- Questions answered right at the first press, by their time, for the review's median.
CREATE TABLE first_right_reflection_totals (
    category INTEGER NOT NULL,
    reflection_ms INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (category, reflection_ms)
) WITHOUT ROWID;

INSERT INTO type_totals
SELECT category, position_mode, arpeggiated, asked_type, COUNT(*),
       SUM(first_press IS NOT NULL AND first_press = asked_type), SUM(outcome = 2)
FROM questions GROUP BY category, position_mode, arpeggiated, asked_type;
INSERT INTO confusion_totals
SELECT category, position_mode, arpeggiated, asked_type,
       CASE WHEN first_press BETWEEN 1 AND chord_type_count THEN first_press ELSE 0 END AS pressed, COUNT(*)
FROM questions WHERE first_press IS NOT NULL AND first_press != asked_type
GROUP BY category, position_mode, arpeggiated, asked_type, pressed;
INSERT INTO right_reflection_totals
SELECT category, position_mode, arpeggiated, asked_type, reflection_ms / 100 * 100 AS tenths, COUNT(*)
FROM questions WHERE outcome = 1 AND reflection_ms IS NOT NULL
GROUP BY category, position_mode, arpeggiated, asked_type, tenths;
INSERT INTO first_right_reflection_totals
SELECT category, reflection_ms, COUNT(*)
FROM questions WHERE outcome = 1 AND first_press = asked_type AND reflection_ms IS NOT NULL
GROUP BY category, reflection_ms;

CREATE TRIGGER questions_totals AFTER INSERT ON questions
BEGIN
    INSERT INTO type_totals
    VALUES (NEW.category, NEW.position_mode, NEW.arpeggiated, NEW.asked_type, 1,
            NEW.first_press IS NOT NULL AND NEW.first_press = NEW.asked_type, NEW.outcome = 2)
    ON CONFLICT DO UPDATE SET questions = questions + 1, right_first = right_first + excluded.right_first,
                              given_up = given_up + excluded.given_up;
    INSERT INTO confusion_totals
    SELECT NEW.category, NEW.position_mode, NEW.arpeggiated, NEW.asked_type,
           CASE WHEN NEW.first_press BETWEEN 1 AND NEW.chord_type_count THEN NEW.first_press ELSE 0 END, 1
    WHERE NEW.first_press IS NOT NULL AND NEW.first_press != NEW.asked_type
    ON CONFLICT DO UPDATE SET count = count + 1;
    INSERT INTO right_reflection_totals
    SELECT NEW.category, NEW.position_mode, NEW.arpeggiated, NEW.asked_type, NEW.reflection_ms / 100 * 100, 1
    WHERE NEW.outcome = 1 AND NEW.reflection_ms IS NOT NULL
    ON CONFLICT DO UPDATE SET count = count + 1;
    INSERT INTO first_right_reflection_totals
    SELECT NEW.category, NEW.reflection_ms, 1
    WHERE NEW.outcome = 1 AND NEW.first_press = NEW.asked_type AND NEW.reflection_ms IS NOT NULL
    ON CONFLICT DO UPDATE SET count = count + 1;
END;

CREATE INDEX questions_latest_of_type ON questions (asked_type, asked_at, id);
CREATE INDEX questions_latest_of_category ON questions (category, asked_type, asked_at, id);
CREATE INDEX questions_latest_in_category ON questions (category, asked_at, id);
)sql";

// Version 5: the chord types of a personal set ("2,7"), asked as category 7; empty for a family.
constexpr const char *Version5 = R"sql(
ALTER TABLE series ADD COLUMN chord_set TEXT NOT NULL DEFAULT '';
)sql";

// Version 6: the chords of the progression exercise, one row a chord, whatever became of it.
// mode 'major' or 'minor'; chord_type 1..40 names the figures; chord_notes the four voices,
// bass first, two digits a note; first_degree and first_chord_type the first pair pressed
// (none when the chord was never pressed).
constexpr const char *Version6 = R"sql(
CREATE TABLE progression_chords (
    id INTEGER PRIMARY KEY,
    progression_id INTEGER NOT NULL,
    position INTEGER NOT NULL,
    asked_at INTEGER NOT NULL,
    level INTEGER NOT NULL,
    tonic INTEGER NOT NULL CHECK (tonic BETWEEN 0 AND 11),
    mode TEXT NOT NULL CHECK (mode IN ('major', 'minor')),
    degree INTEGER NOT NULL CHECK (degree BETWEEN 1 AND 7),
    chord_type INTEGER NOT NULL CHECK (chord_type BETWEEN 1 AND 40),
    chord_notes TEXT NOT NULL,
    press_count INTEGER NOT NULL,
    first_press_right INTEGER NOT NULL,
    first_degree INTEGER,
    first_chord_type INTEGER,
    outcome INTEGER NOT NULL,
    reflection_ms INTEGER NOT NULL,
    UNIQUE (progression_id, position)
);
CREATE INDEX progression_chords_for_statistics ON progression_chords (degree, chord_type, outcome, first_press_right);
)sql";

// Version 7: whether a right first press was slow, judged when it was written against the
// lower median of its category's right first presses asked before it (asked_at, then id), so
// that the review reads each type's last questions only. The median is found by walking
// from a pivot, one of the values of first_right_reflection_totals, with how many of the
// category's right first presses lie below it and in all, kept by a trigger whoever writes;
// the program moves the pivot to the median as it writes. Made with the pivot at each
// category's fastest time; the existing answers are then judged in one pass
// (judgeAllSlowness).
constexpr const char *Version7 = R"sql(
ALTER TABLE questions ADD COLUMN slow INTEGER NOT NULL DEFAULT 0;
CREATE TABLE first_right_median (
    category INTEGER PRIMARY KEY,
    pivot_ms INTEGER NOT NULL,
    below INTEGER NOT NULL,
    total INTEGER NOT NULL
);
INSERT INTO first_right_median
SELECT category, MIN(reflection_ms), 0, SUM(count) FROM first_right_reflection_totals GROUP BY category;
CREATE TRIGGER questions_first_right_median AFTER INSERT ON questions
WHEN NEW.outcome = 1 AND NEW.first_press = NEW.asked_type AND NEW.reflection_ms IS NOT NULL
BEGIN
    INSERT INTO first_right_median VALUES (NEW.category, NEW.reflection_ms, 0, 1)
    ON CONFLICT DO UPDATE SET total = total + 1, below = below + (excluded.pivot_ms < pivot_ms);
END;
)sql";

// Version 8: of a progression chord's wrong presses, how many had the degree wrong (the others
// had the degree right and the figure wrong).
constexpr const char *Version8 = R"sql(
ALTER TABLE progression_chords ADD COLUMN wrong_degree_presses INTEGER NOT NULL DEFAULT 0;
)sql";

// Version 9: each grid cell's memory across days (FSRS-6), moved by each question as it is
// written (CellMemoryWriter), rebuilt here from the questions already kept
// (rebuildCellMemories). Days are local day numbers from 1970-01-01. Beside it the first
// wrong presses by cell whatever the settings (as confusion_totals counts them), kept by a
// trigger, so that the day's plan reads at most 40 x 40 rows. A day session's series and
// questions have the category 8 ("Séance du jour").
constexpr const char *Version9 = R"sql(
CREATE TABLE cell_memory (
    asked_type INTEGER PRIMARY KEY CHECK (asked_type BETWEEN 1 AND 40),
    reviews INTEGER NOT NULL,
    stability REAL NOT NULL,
    difficulty REAL NOT NULL,
    first_day INTEGER NOT NULL,
    last_day INTEGER NOT NULL
);
CREATE TABLE cell_confusions (
    asked_type INTEGER NOT NULL,
    pressed INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (asked_type, pressed)
) WITHOUT ROWID;
INSERT INTO cell_confusions
SELECT asked_type, pressed, SUM(count) FROM confusion_totals
WHERE asked_type BETWEEN 1 AND 40 AND pressed BETWEEN 1 AND 40 GROUP BY asked_type, pressed;
CREATE TRIGGER questions_cell_confusions AFTER INSERT ON questions
WHEN NEW.first_press IS NOT NULL AND NEW.first_press != NEW.asked_type
     AND NEW.first_press BETWEEN 1 AND MIN(NEW.chord_type_count, 40) AND NEW.asked_type BETWEEN 1 AND 40
BEGIN
    INSERT INTO cell_confusions VALUES (NEW.asked_type, NEW.first_press, 1)
    ON CONFLICT DO UPDATE SET count = count + 1;
END;
)sql";

// Version 10: the dictations (DictationSchema.h).
constexpr const char *Version10 = DictationTablesSql;

// Version 11: dictations kept note by note while they are written (DictationSchema.h).
constexpr const char *Version11 = DictationMarkedSql;

// Version 12: beside each cell's memory, the memory it had before the first review of the
// day of its last (reviews 0: never asked), so that "Séance du jour" taken up again reads the
// day's start without going through the whole history. NULL where the memory was moved before
// this version: the day's start is then recomputed from the questions.
constexpr const char *Version12 = R"sql(
ALTER TABLE cell_memory ADD COLUMN day_start_reviews INTEGER;
ALTER TABLE cell_memory ADD COLUMN day_start_stability REAL;
ALTER TABLE cell_memory ADD COLUMN day_start_difficulty REAL;
ALTER TABLE cell_memory ADD COLUMN day_start_first_day INTEGER;
ALTER TABLE cell_memory ADD COLUMN day_start_last_day INTEGER;
)sql";

// Version 13: each chord in a key's memory (ChordMemoryStore.h), moved by the progression
// chords and the marked dictations' measures as they are written, rebuilt here from those
// already kept (rebuildChordMemories).
constexpr const char *Version13 = ChordMemoryTableSql;

constexpr std::array<const char *, HistorySchemaVersion> Steps = {Version1, Version2, Version3, Version4, Version5,
                                                                  Version6, Version7, Version8, Version9, Version10,
                                                                  Version11, Version12, Version13};
constexpr std::array<HistoryMigrationPass, HistorySchemaVersion> Passes = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, judgeAllSlowness, nullptr, rebuildCellMemories, nullptr,
    nullptr, nullptr, rebuildChordMemories};

} // namespace

std::span<const char *const> historyMigrationSteps()
{
    return Steps;
}

std::span<const HistoryMigrationPass> historyMigrationPasses()
{
    return Passes;
}

} // namespace accords
