// SPDX-License-Identifier: GPL-3.0-or-later
// The dictations in the history: each written with its measures in one transaction, read back, and their marks over time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace accords {

class DictationExercise;
class HistoryStore;

struct DictationMeasureRow {
    int position = 1; // 1 .. n
    int degree = 1;
    int chordType = 1;
    std::string chordNotes; // the corrigé's four voices, bass first, two digits a note
    std::optional<int> bassNote; // MIDI, none when left empty
    std::string bassWritten;     // "F#3", empty when left empty
    std::optional<int> sopranoNote;
    std::string sopranoWritten;
    int figure = 0; // the chord type written, 0 none
    bool bassRight = false;
    bool sopranoRight = false;
    bool figureRight = false;

    friend bool operator==(const DictationMeasureRow &, const DictationMeasureRow &) = default;
};

struct DictationRow {
    std::int64_t markedAtUtcMs = 0;
    int level = 1;
    int tonic = 0;
    std::string mode; // "major" or "minor"
    int formula = 0;
    int hearingLimit = 0; // 0 unlimited
    int hearingsUsed = 0;
    bool givenUp = false;
    bool marked = true; // false while it is being written
    int bassRight = 0;
    int bassCount = 0;
    int sopranoRight = 0;
    int sopranoCount = 0;
    int figuresRight = 0;
    int figureCount = 0;
    double mark = 0;
    std::vector<DictationMeasureRow> measures;

    friend bool operator==(const DictationRow &, const DictationRow &) = default;
};

// The row of a dictation as it stands at markedAtUtcMs: marked (corrected or given up), or
// being written (its counts and rights 0).
DictationRow dictationRow(const DictationExercise &exercise, std::int64_t markedAtUtcMs);

// Writes one dictation and its measures in one transaction: its id, none when nothing was
// written (the store reports the failure).
std::optional<std::int64_t> recordDictation(HistoryStore &store, const DictationRow &dictation);
// Puts dictation in place of the one kept under id, its measures too, in one transaction;
// writes it as a new one when id is none or no longer in the history (a damaged history's
// rows recovered into a new file, say). Its id; none when nothing was written.
std::optional<std::int64_t> keepDictation(HistoryStore &store, std::optional<std::int64_t> id,
                                          const DictationRow &dictation);

// Every dictation kept, marked or not, oldest first, with its measures.
std::vector<DictationRow> dictations(HistoryStore &store);

// The marks of the marked dictations over time, oldest first.
struct DictationMarkPoint {
    std::int64_t markedAtUtcMs = 0;
    double mark = 0;

    friend bool operator==(const DictationMarkPoint &, const DictationMarkPoint &) = default;
};
std::vector<DictationMarkPoint> dictationMarks(HistoryStore &store);

// "F#3", "Bb2", "Fx3", "Ebb3", "C4".
std::string writtenNoteText(int letter, int accidental, int octave);

} // namespace accords
