// SPDX-License-Identifier: GPL-3.0-or-later
// What the additions may ask of the trainer: one small control in, beside the events out
// (TrainerObserver). Answers come in as AnswerTarget's, judged as presses on the grid.
#pragma once

#include "trainer/AnswerTarget.h"
#include "trainer/SeriesSettings.h"

#include <string>
#include <vector>

namespace accords {

struct TrainerState;
class TrainerObserver;

class TrainerControl : public AnswerTarget {
public:
    virtual const TrainerState &trainerState() const = 0;
    // `observer` (removed before it is destroyed, or outliving the trainer) is told of every question, press, replay,
    // give-up, finished round and new series, after the observers added before it.
    virtual void addTrainerObserver(TrainerObserver &observer) = 0;
    virtual void removeTrainerObserver(TrainerObserver &observer) = 0;

    // Ends the series as every menu choice does (its record written when a question was
    // asked), then starts a new one with `settings`. False, and nothing changed, when the
    // record could not be written (the user has been told).
    virtual bool applySettings(const SeriesSettings &settings) = 0;
    // The same without changing the settings: "Barème à zéro".
    virtual bool finishSeries() = 0;
    // From the next question on, the questions ask `chordTypes` (1 .. ChordTypeCount, at most
    // 40) in this order, round after round, until the next series or the next call.
    virtual void setQuestionOrder(const std::vector<int> &chordTypes) = 0;
    // Plays a chord-notes string as the question's chord plays: arpeggiated or block.
    virtual void playInQuestionStyle(const std::string &chordNotes) = 0;
    // The chord type whose cell shows as the answer, in inverse video; 0 while none shows.
    virtual int answerShown() const = 0;
};

} // namespace accords
