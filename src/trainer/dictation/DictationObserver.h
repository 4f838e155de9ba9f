// SPDX-License-Identifier: GPL-3.0-or-later
// What the dictation tells its window and the history, as each event happens.
#pragma once

namespace accords {

class DictationExercise;

// Each hook runs once, after the exercise has taken the event in (its state, its entry and its
// hearings tell the rest); the defaults do nothing.
class DictationObserver {
public:
    virtual ~DictationObserver() = default;

    // A dictation was asked and its first hearing started: the first measure's bass and
    // soprano are given.
    virtual void dictationAsked(const DictationExercise &) {}
    // What was written may have changed: a note, a figure, a hearing taken (or maybe not: a
    // move of the cursor or a note refused tells too).
    virtual void dictationChanged(const DictationExercise &) {}
    // The dictation was marked ("Corriger" or STOP): marks() and state() say how.
    virtual void dictationMarked(const DictationExercise &) {}
};

} // namespace accords
