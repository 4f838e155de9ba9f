// SPDX-License-Identifier: GPL-3.0-or-later
// The history's tables of dictations (schema step 10): one row a dictation, one row a measure of it.
#pragma once

namespace accords {

// A dictation, when it was marked: its key and formula (mode 'major' or 'minor', formula the index in
// progressionFormulas), the hearings allowed (0 unlimited) and used, whether it was given up
// (STOP) rather than corrected, its counts and its mark out of 20. A measure: the corrigé
// (degree, chord type, the four voices bass first, two digits a note) and what was written:
// the bass and the soprano as MIDI notes and as spelt ("F#3", "Bb2", "Fx3" for a double
// sharp, "Ebb3"), NULL when left empty, the figure as a chord type (NULL when none), each
// right (1) or wrong (0). The first measure's notes are given: written as the corrigé's.
inline constexpr const char *DictationTablesSql = R"sql(
CREATE TABLE dictations (
    id INTEGER PRIMARY KEY,
    marked_at INTEGER NOT NULL,
    level INTEGER NOT NULL,
    tonic INTEGER NOT NULL CHECK (tonic BETWEEN 0 AND 11),
    mode TEXT NOT NULL CHECK (mode IN ('major', 'minor')),
    formula INTEGER NOT NULL,
    hearing_limit INTEGER NOT NULL,
    hearings_used INTEGER NOT NULL,
    given_up INTEGER NOT NULL,
    bass_right INTEGER NOT NULL,
    bass_count INTEGER NOT NULL,
    soprano_right INTEGER NOT NULL,
    soprano_count INTEGER NOT NULL,
    figures_right INTEGER NOT NULL,
    figure_count INTEGER NOT NULL,
    mark REAL NOT NULL
);
CREATE INDEX dictations_by_time ON dictations (marked_at, id);
CREATE TABLE dictation_measures (
    dictation_id INTEGER NOT NULL REFERENCES dictations (id),
    position INTEGER NOT NULL,
    degree INTEGER NOT NULL CHECK (degree BETWEEN 1 AND 7),
    chord_type INTEGER NOT NULL CHECK (chord_type BETWEEN 1 AND 40),
    chord_notes TEXT NOT NULL,
    bass_note INTEGER,
    bass_written TEXT,
    soprano_note INTEGER,
    soprano_written TEXT,
    figure INTEGER,
    bass_right INTEGER NOT NULL,
    soprano_right INTEGER NOT NULL,
    figure_right INTEGER NOT NULL,
    PRIMARY KEY (dictation_id, position)
) WITHOUT ROWID;
)sql";

// Schema step 11: a dictation is kept from its first note written, and rewritten at each
// change, so that a kill loses at most the note being written. Until it is marked (corrected
// or given up) it holds marked = 0, marked_at the time of its last change, its counts and
// rights 0; one never marked (the window closed, the program killed) stays so. The rows of
// step 10 were all marked.
inline constexpr const char *DictationMarkedSql = R"sql(
ALTER TABLE dictations ADD COLUMN marked INTEGER NOT NULL DEFAULT 1;
)sql";

} // namespace accords
