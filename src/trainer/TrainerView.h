// SPDX-License-Identifier: GPL-3.0-or-later
// How the question cycle is seen. The engine calls these at the documented steps of its
// operations, in their documented order; the trainer's window implements them with its
// controls, a test with a recorder. Sound is not here: it goes through QuestionSound.
#pragma once

#include "trainer/Score.h"
#include "trainer/SeriesSettings.h"

#include <string>

namespace accords {

class TrainerView {
public:
    virtual ~TrainerView() = default;

    // The score panel's refresh: the six score labels.
    virtual void showScore(const ScorePanelTexts &texts) = 0;
    // The mark and the mean reflection time after a judged press or a give-up.
    virtual void showMarkAndMeanTime(const NoteTexts &texts) = 0;
    // The highlight over the cell of `chordType` (1 .. 40), the right answer, in inverse video.
    virtual void showAnswer(int chordType) = 0;
    virtual void hideAnswer() = 0;

    // A new series: the question button alone, enabled; listen and give up hidden.
    virtual void setFresh() = 0;
    // The question's chord has sounded: the question button hidden, listen (enabled) and give
    // up shown.
    virtual void setAsking() = 0;
    // The question has ended: give up hidden, then (a step later) the question button shown.
    virtual void hideGiveUp() = 0;
    virtual void showQuestionButton() = 0;

    // The answer grid cut to the rows of the chord types 1 .. chordTypeCount.
    virtual void showGridRows(int chordTypeCount) = 0;
    // The settings' labels: the voicing width and the playing style.
    virtual void showVoicingWidth(VoicingWidth width) = 0;
    virtual void showPlayingStyle(PlayingStyle style) = 0;

    // The series' record could not be written: the file's failure, said to the user.
    virtual void showRecordFailure(const std::string &failureText) = 0;
};

} // namespace accords
