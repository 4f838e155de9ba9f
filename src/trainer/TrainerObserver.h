// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

struct TrainerState;

// What the trainer tells the additions about the question cycle. Each hook runs once, after
// the last step of its handler (never between notes); the defaults do nothing.
class TrainerObserver {
public:
    virtual ~TrainerObserver() = default;

    // A question was asked and its chord played: AskedChord and ChordNotes are set.
    virtual void questionAsked(const TrainerState &) {}
    // The question just asked was the last of the order's round: the next one starts the
    // order again from ShufflePos 1 (told after questionAsked).
    virtual void roundFinished(const TrainerState &) {}
    // A press on the grid was judged: ClickedCell is the press, right when it is AskedChord.
    virtual void pressJudged(const TrainerState &) {}
    // The chord of the pending question was played again.
    virtual void chordReplayed(const TrainerState &) {}
    // The pending question was given up.
    virtual void questionGivenUp(const TrainerState &) {}
    // The series' record line was written; a new series starts after this.
    virtual void seriesFinished(const TrainerState &) {}
    // A new series has started (counters cleared, a new order): at every reset, settings
    // choices included, once the new settings are in the state.
    virtual void seriesStarted(const TrainerState &) {}
};

} // namespace accords
