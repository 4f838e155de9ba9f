// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

struct TrainerState;

// What the window's handlers tell the additions about the question cycle. Each hook runs
// once, after the last step of its handler (never between notes); the defaults do nothing.
class TrainerObserver {
public:
    virtual ~TrainerObserver() = default;

    // A question was asked and its chord played: AskedChord and ChordNotes are set.
    virtual void questionAsked(const TrainerState &) {}
    // A press on the grid was judged: ClickedCell is the press, right when it is AskedChord.
    virtual void pressJudged(const TrainerState &) {}
    // The chord of the pending question was played again.
    virtual void chordReplayed(const TrainerState &) {}
    // The pending question was given up.
    virtual void questionGivenUp(const TrainerState &) {}
    // The series' record line was written; a new series starts after this.
    virtual void seriesFinished(const TrainerState &) {}
};

} // namespace accords
