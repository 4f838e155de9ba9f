// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistorySchema.h"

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

constexpr std::array<const char *, HistorySchemaVersion> Steps = {Version1, Version2, Version3};

} // namespace

std::span<const char *const> historyMigrationSteps()
{
    return Steps;
}

} // namespace accords
