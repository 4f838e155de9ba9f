// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace accords {

// The settings in force when a question was asked.
struct HistorySettings {
    int category = 1;         // 1 .. 6
    int chordTypeCount = 8;   // the chord types 1 .. chordTypeCount are in play
    int positionMode = 1;     // 1 réduites, 2 moyennes, 3 larges
    bool arpeggiated = true;
    int instrument = 0;       // General MIDI program number, 0 .. 127
    std::string chordSet{};   // a personal set's types ("2,7", category 7); empty for a family

    bool operator==(const HistorySettings &) const = default;
};

// How a question ended. The numbers are stored.
enum class Outcome { Open = 0, Right = 1, GivenUp = 2 };

struct Press {
    Press() = default;
    Press(int pressedCell, std::int64_t afterAsked, std::string notes = {})
        : cell(pressedCell), millisecondsAfterAsked(afterAsked), playedNotes(std::move(notes))
    {
    }

    int cell = 0;                          // as the grid's hit test gives it
    std::int64_t millisecondsAfterAsked = 0;
    // The MIDI notes of a chord played on a keyboard that made the press, lowest first with a
    // blank between two ("48 52 55"); empty for a press on the grid.
    std::string playedNotes;

    bool operator==(const Press &) const = default;
};

// One question, as kept in the history.
struct QuestionRecord {
    std::int64_t askedAtUtcMs = 0;         // milliseconds since 1970-01-01 00:00 UTC
    HistorySettings settings;
    int askedType = 0;                     // chord type 1 .. 40
    std::string chordNotes;                // two digits a MIDI note, bass first
    std::vector<Press> presses;            // every judged press, in order
    Outcome outcome = Outcome::Open;
    std::optional<std::int64_t> reflectionMs; // asked to answered or given up; none when open
    int replays = 0;
    bool review = false;                   // asked in a review series
    int comparisons = 0;                   // other cells' chords played to compare with it

    bool operator==(const QuestionRecord &) const = default;
};

// One series, with the counters and the mark of its record line.
struct SeriesRecord {
    std::int64_t startedAtUtcMs = 0;
    std::optional<std::int64_t> endedAtUtcMs; // none while running or when never finished
    HistorySettings settings;
    int questionCount = 0;
    int correctCount = 0;
    int wrongCount = 0;
    int abandonCount = 0;
    std::optional<double> mark;            // out of 20; none: "Pas de notation"
    double meanReflectionSeconds = 0;      // the record line's "Rapidité"

    bool operator==(const SeriesRecord &) const = default;
};

} // namespace accords
