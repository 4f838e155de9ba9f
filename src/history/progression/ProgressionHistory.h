// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's chords in the history: written as each is answered, read back per degree and figure.
#pragma once

#include "theory/progression/Key.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace accords {

class HistoryStore;

// One chord of an asked progression as the table progression_chords keeps it.
struct ProgressionChordRow {
    int position = 1; // 1 .. n
    int level = 1;
    int tonic = 0;    // 0 .. 11, C = 0
    std::string mode; // "major" or "minor"
    int degree = 1;   // 1 .. 7
    int chordType = 1;
    std::string chordNotes; // bass first, two digits a note
    int pressCount = 0;
    bool firstPressRight = false;
    int firstDegree = 0;    // the first pair pressed; 0 when none was
    int firstChordType = 0;
    int outcome = 0; // 0 open, 1 right, 2 given up
    std::int64_t reflectionMs = 0;
    int wrongDegreePresses = 0; // wrong presses with the degree wrong; the other wrong ones had the figure wrong

    friend bool operator==(const ProgressionChordRow &, const ProgressionChordRow &) = default;
};

// Writes chords of one progression in one transaction under a new progression id (one more
// than the highest kept), all asked at askedAtUtcMs. The id; none when nothing was written
// (the store reports the failure).
std::optional<std::int64_t> recordProgressionChords(HistoryStore &store, std::int64_t askedAtUtcMs,
                                                    const std::vector<ProgressionChordRow> &chords);
// Writes more chords of the progression progressionId (positions not yet kept) in one
// transaction. False when nothing was written (the store reports the failure).
bool addProgressionChords(HistoryStore &store, std::int64_t progressionId, std::int64_t askedAtUtcMs,
                          const std::vector<ProgressionChordRow> &chords);

// The chords of progression id, by position.
std::vector<ProgressionChordRow> progressionChords(HistoryStore &store, std::int64_t progressionId);

// A degree and a chord type.
struct ChordKey {
    int degree = 1;
    int chordType = 1;

    friend bool operator==(const ChordKey &, const ChordKey &) = default;
};

// Per mode, degree and chord type asked: chords asked (right or given up; open ones left out)
// and right at the first press, most asked first. The mode tells how its figure is written.
struct ProgressionChordSuccess {
    int degree = 1;
    int chordType = 1;
    int asked = 0;
    int rightFirst = 0;
    Mode mode = Mode::Major;

    friend bool operator==(const ProgressionChordSuccess &, const ProgressionChordSuccess &) = default;
};
std::vector<ProgressionChordSuccess> progressionChordSuccess(HistoryStore &store);

// The first pair pressed for another, most frequent first (at most limit).
struct ProgressionConfusion {
    ChordKey asked;
    ChordKey pressed;
    int count = 0;
    Mode mode = Mode::Major; // of the key both were heard in

    friend bool operator==(const ProgressionConfusion &, const ProgressionConfusion &) = default;
};
std::vector<ProgressionConfusion> progressionConfusions(HistoryStore &store, int limit);

} // namespace accords
