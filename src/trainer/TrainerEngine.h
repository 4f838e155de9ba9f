// SPDX-License-Identifier: GPL-3.0-or-later
// The question cycle, the one way it runs: asking, judging a press, giving up, replaying and
// finishing a series, each an operation that takes its documented steps in their documented
// order on the TrainerState, the clock, the order and the sound, and shows them through a
// TrainerView between the steps. The window's handlers call these operations and nothing
// else; the engine's tests drive the same operations.
#pragma once

#include "base/ObserverList.h"
#include "trainer/Score.h"
#include "trainer/SeriesSettings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace accords {

class Clock;
class QuestionSound;
class RandomSource;
class TrainerObserver;
class TrainerView;
struct TrainerState;

enum class PressJudgement {
    Ignored, // no question is pending, or the press is left of the cells: nothing happens
    Right,   // the asked chord type's cell
    Wrong,   // any other cell, those outside the cells in play included
};

class TrainerEngine {
public:
    // Writes the series' record line; the failure's text when the file could not be written.
    using RecordWriter = std::function<std::optional<std::string>(const TrainerState &)>;

    // decimalSeparator: the user's, for the mark and the mean time on screen.
    TrainerEngine(TrainerState &state, const Clock &clock, RandomSource &random, QuestionSound &sound,
                  TrainerView &view, char decimalSeparator, RecordWriter writeRecord);

    void addObserver(TrainerObserver &observer);
    void removeObserver(TrainerObserver &observer);

    // The window's creation: the default settings (first family, close voicings, arpeggiated)
    // and the first series.
    void openFirstSeries();
    // "?": the next question, its chord played; its reflection starts once the chord has sounded.
    void askQuestion();
    // A press at (x, y) in the answer grid's pixels: ClickedCell from the grid's geometry, judged
    // when it lies right of the title column.
    PressJudgement pressAt(int x, int y);
    // A press on `cell` (1 .. 40, or beyond the cells in play), judged as a press on it is.
    PressJudgement answer(int cell);
    // Gives the pending question up; false (nothing done) when none is pending.
    bool giveUp();
    // Plays the question's chord again; nothing else changes.
    void replay();

    enum class Finish { NothingToWrite, Written, Failed };
    // "Barème à zéro": writes the record of a series that asked a question, then starts a new
    // series. A failed record (told to the view) changes nothing.
    Finish finishSeries();
    // Every settings choice: the record as above, then `next` in force and a new series.
    Finish finishSeries(const SeriesSettings &next);
    // Closing the window: the record as above, and no new series.
    Finish finishLastSeries();
    // The settings in force, the personal chord set among them.
    SeriesSettings seriesSettings() const;

    // The order of the questions from now on, ShufflePos back to 1: `chordTypes` (1 ..
    // ChordTypeCount, at most 40) round after round, until the next series.
    void setQuestionOrder(const std::vector<int> &chordTypes);
    // Plays a chord-notes string as the question's chord plays, in the style of now.
    void playInQuestionStyle(const std::string &chordNotes);

private:
    // The documented steps.
    void init();
    void posepro();
    void Audition();
    PressJudgement verifreponse();
    void note();
    void maj();
    void affiche();
    void applySettings(const SeriesSettings &settings);
    bool writeRecordOf(Finish &finish);
    // The chord has sounded: pending, its reflection started, the order moved on.
    void startReflection();
    void endReflection();

    TrainerState &m_state;
    const Clock &m_clock;
    RandomSource &m_random;
    QuestionSound &m_sound;
    TrainerView &m_view;
    char m_decimalSeparator;
    RecordWriter m_writeRecord;
    ObserverList<TrainerObserver> m_observers;
    std::vector<int> m_chordSet; // the personal set in force, under Category::Personal
};

} // namespace accords
