// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/StoredReal.h"

#include <array>
#include <string>

namespace accords {

// The mark of a series that has no judged press nor abandon yet: one above the best mark.
constexpr double NoMark = 21;
constexpr int MaxChordTypes = 40;
// Marks an empty slot of ShuffleOrder while the order is being built.
constexpr int EmptySlot = 100;

// The one set of variables through which the window's handlers cooperate. One instance
// lives for the program's whole run; it starts zeroed and the window's creation sets it up.
struct TrainerState {
    // Settings
    int Category = 0;       // 1..6
    int ChordTypeCount = 0; // 8, 12, 24, 28, 36 or 40
    int PositionMode = 0;   // 1 réduites, 2 moyennes, 3 larges
    bool Arpeggiated = false;

    // Shuffled order of asking: positions 1..40 (index 0 is unused).
    std::array<int, MaxChordTypes + 1> ShuffleOrder{};
    int ShufflePos = 0;

    // The question in progress
    bool QuestionPending = false;
    int AskedChord = 0;
    int ClickedCell = 0;
    std::string ChordNotes;

    // The series' counters
    int QuestionCount = 0;
    int CorrectCount = 0;
    int WrongCount = 0;
    int AbandonCount = 0;

    StoredReal Mark;            // out of 20, or NoMark
    StoredReal ClockReading;    // whole seconds since local midnight
    StoredReal QuestionStart;   // seconds
    StoredReal QuestionEnd;     // seconds
    StoredReal TotalReflection; // seconds

    // Whole seconds on the monotonic clock, read with each ClockReading: reflection times
    // come from these, so a clock set back or forward during a question changes nothing.
    double SteadyReading = 0;
    double SteadyStart = 0;
    double SteadyEnd = 0;
};

} // namespace accords
