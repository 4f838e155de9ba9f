// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the question cycle, without a window: what asking, judging a press, giving
// up, replaying and finishing a series do to the TrainerState, the clock readings, the order
// and the sound. The window's handlers call its steps in their documented order and show and
// hide their controls between them; a client without the window's controls calls the whole
// operations (askQuestion, answer, giveUp, replay, finishSeries), which take the same steps.
#pragma once

#include "trainer/Score.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace accords {

class Clock;
class QuestionSound;
class RandomSource;
class TrainerObserver;
struct TrainerState;

enum class PressJudgement {
    Ignored, // no question is pending: nothing happens
    Right,   // the asked chord type's cell
    Wrong,   // any other cell, those outside the cells in play included
};

class TrainerEngine {
public:
    // Writes the series' record line; the failure's text when the file could not be written.
    using RecordWriter = std::function<std::optional<std::string>(const TrainerState &)>;

    TrainerEngine(TrainerState &state, const Clock &clock, RandomSource &random, QuestionSound &sound,
                  RecordWriter writeRecord);

    void addObserver(TrainerObserver &observer);
    void removeObserver(TrainerObserver &observer);

    // ---- Whole operations
    void askQuestion();
    PressJudgement answer(int cell, char decimalSeparator);
    // Gives the pending question up; false (nothing done) when none is pending.
    bool giveUp(char decimalSeparator);
    void replay();
    enum class Finish { NothingToWrite, Written, Failed };
    // Writes the record of a series that asked a question and starts a new series; a failed
    // record changes nothing. failureText holds the file's failure.
    Finish finishSeries(std::string *failureText = nullptr);

    // ---- Steps, as the window's handlers take them
    // A new series: counters cleared, nothing pending, a new order of ChordTypeCount types.
    void resetSeries();
    void countQuestion();
    // AskedChord becomes the order's next chord type.
    void takeNextChord();
    // A voicing of AskedChord for the width, over a random bass: ChordNotes.
    void voiceQuestion();
    void playQuestion();
    void playInQuestionStyle(const std::string &chordNotes);
    // The chord has sounded: the question is pending from now (its reflection time starts),
    // and the order moves on.
    void startReflection();
    // ClockReading (seconds since midnight) and the monotonic reading taken together.
    void readClock();
    PressJudgement judge(int cell) const;
    // The question's end is read from the clock (before any jingle).
    void endReflection();
    void playSuccess();
    void playFailure();
    void playAbandon();
    void countRight() { ++m_state.CorrectCount; }
    void countWrong() { ++m_state.WrongCount; }
    void countAbandon() { ++m_state.AbandonCount; }
    void closeQuestion();
    // The mark and, once no question is pending, the mean reflection time.
    NoteTexts markAndMeanTime(char decimalSeparator);
    // Writes the record; the failure's text when the file failed. Observers hear of a
    // record written.
    std::optional<std::string> writeRecord();
    // Whether a menu choice must write a record first: a question was asked.
    bool seriesHasQuestions() const;
    // The order of the questions from now on, ShufflePos back to 1.
    void setQuestionOrder(const std::vector<int> &chordTypes);

    // ---- Telling the observers
    void tellQuestionAsked();
    void tellPressJudged();
    void tellChordReplayed();
    void tellQuestionGivenUp();
    void tellSeriesStarted();

private:
    template <typename Hook> void tell(Hook hook);

    TrainerState &m_state;
    const Clock &m_clock;
    RandomSource &m_random;
    QuestionSound &m_sound;
    RecordWriter m_writeRecord;
    std::vector<TrainerObserver *> m_observers;
    bool m_roundFinished = false;
};

} // namespace accords
