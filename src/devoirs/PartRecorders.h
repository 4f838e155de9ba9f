// SPDX-License-Identifier: GPL-3.0-or-later
// What a part of a devoir writes into the copy as the student answers: observers of the
// exercises' own events (TrainerObserver, ProgressionObserver) and, for the dictation, a small
// interface of the copy's own (DictationRecording) that any teller of the dictation's events
// can feed.
#pragma once

#include "base/Clock.h"
#include "devoirs/Copie.h"
#include "trainer/TrainerObserver.h"
#include "trainer/dictation/DictationExercise.h"
#include "trainer/progression/ProgressionObserver.h"

#include <functional>

namespace accords {

// Told after each question, progression or dictation done (finished: the part's count is
// reached, the part is marked finished and hears nothing more).
using PartChanged = std::function<void(bool finished)>;

// A part's copy holds only what is done: a question, progression or dictation still open when
// the part is left is dropped (leave), and the part is taken up again after what it holds.
class PartRecorder {
public:
    PartRecorder(CopyPart &part, int count, const Clock &clock, PartChanged changed);
    virtual ~PartRecorder() = default;
    bool finished() const { return m_part.finished; }
    // How many of the part's count are done, those of an earlier sitting included.
    int done() const { return m_done; }
    int count() const { return m_count; }
    // The exercise's window closes: what is open is dropped.
    void leave();

protected:
    void itemDone();
    long long now() const { return m_clock.steadyMilliseconds(); }

    CopyPart &m_part;
    int m_count;
    const Clock &m_clock;
    PartChanged m_changed;
    int m_done = 0;
    bool m_open = false;
};

// Accords: each question asked, each press with its time from the question, the give-up. A
// question is done at its right press or its give-up.
class ChordPartRecorder final : public PartRecorder, public TrainerObserver {
public:
    using PartRecorder::PartRecorder;

    void questionAsked(const TrainerState &state) override;
    void pressJudged(const TrainerState &state) override;
    void questionGivenUp(const TrainerState &state) override;

private:
    long long m_askedAt = 0;
};

// Enchaînements: each progression asked (key, formula, chords), each pair pressed with its
// time from the progression asked, each chord's end and its reflection as the exercise times
// it. A progression is done when it ends, answered or given up; left, it is dropped.
class ProgressionPartRecorder final : public PartRecorder, public ProgressionObserver {
public:
    using PartRecorder::PartRecorder;

    void progressionAsked(const ProgressionExercise &exercise) override;
    void pressWrong(const ProgressionExercise &exercise) override;
    void chordDone(const ProgressionExercise &exercise, int slot) override;
    void progressionEnded(const ProgressionExercise &exercise, ProgressionEnd how) override;

private:
    long long m_askedAt = 0;
};

// Dictée: the corrigé, every note and figure written (what changed since it was last told),
// the hearings, the mark. A dictation is done when it is marked.
class DictationPartRecorder final : public PartRecorder, public DictationObserver {
public:
    using PartRecorder::PartRecorder;

    void dictationAsked(const DictationExercise &exercise) override;
    void dictationChanged(const DictationExercise &exercise) override;
    void dictationMarked(const DictationExercise &exercise) override;

private:
    long long m_askedAt = 0;
    std::vector<DictationChord> m_written;
};

// The measures as the copy keeps them: MIDI notes and the figure, 0 for nothing written.
std::vector<DictationChord> writtenChords(const std::vector<DictationMeasure> &measures);
// The corrigé of a progression: its bass and soprano, and its chords' types (the grid's cells).
std::vector<DictationChord> corrigeChords(const Progression &progression);

} // namespace accords
