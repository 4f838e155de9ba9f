// SPDX-License-Identifier: GPL-3.0-or-later
// What the progression exercise tells its window and the history, as each event happens.
#pragma once

namespace accords {

class ProgressionExercise;

// How a progression ended.
enum class ProgressionEnd {
    Answered, // its last chord answered right
    GivenUp,  // the chord being answered and those after it given up
    Left,     // the window closed on it: the chords not answered stay open
};

// Each hook runs once, after the exercise has taken the event in (its state tells the rest);
// the defaults do nothing.
class ProgressionObserver {
public:
    virtual ~ProgressionObserver() = default;

    // A progression was asked and its sound started: the first chord is the active one.
    virtual void progressionAsked(const ProgressionExercise &) {}
    // A degree was chosen for the active chord (chosenDegree()).
    virtual void degreeChosen(const ProgressionExercise &) {}
    // A figure press was judged wrong: the active chord stays (lastWrongPart() says which
    // part was wrong).
    virtual void pressWrong(const ProgressionExercise &) {}
    // Chord slot (0-based) is done, answered right or given up: its slot is final. Told for
    // each chord in turn, before progressionEnded for the last ones.
    virtual void chordDone(const ProgressionExercise &, int /*slot*/) {}
    // The progression ended; nothing is pending any more.
    virtual void progressionEnded(const ProgressionExercise &, ProgressionEnd) {}
    // The settings chosen changed (they apply from the next progression).
    virtual void settingsChanged(const ProgressionExercise &) {}
};

} // namespace accords
