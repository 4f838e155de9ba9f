// SPDX-License-Identifier: GPL-3.0-or-later
// Chords played on a MIDI keyboard answer the pending question as a press on their cell would.
#pragma once

#include "ui/keyboard/PlayedChords.h"
#include "ui/keyboard/ProgressionKeyboardAnswers.h"
#include "trainer/TrainerObserver.h"

#include <QPointer>

#include <functional>
#include <vector>

namespace accords {

class ProgressionWindow;
class TrainerWindow;
struct TrainerState;

// Chords played (PlayedChords) answer the trainer's window. While a question is pending, a
// chord that names a chord type of the grid's rows in play answers its cell through the
// window's AnswerTarget, judged as a press on it, so that jingles, counts and history
// follow; one that names no type, a type whose row is not shown or a type greyed by the
// personal chord set, is not judged: a note in the score panel says "Non reconnu : " and the
// notes heard, until the next question or the next chord judged. A single note (one pitch class) is never an answer, and nothing is
// judged while no question is pending. While the progression window is the active window,
// the chords go to it instead (ProgressionKeyboardAnswers). Made on the window's thread; the
// window must outlive it.
class KeyboardAnswers : public PlayedChords, private TrainerObserver {
    Q_OBJECT
public:
    KeyboardAnswers(TrainerWindow &trainer, const TrainerState &state, QObject *parent = nullptr);
    ~KeyboardAnswers() override;

    // Told the notes of a chord just before it is judged as a press (the history keeps them).
    void setNotesObserver(std::function<void(const std::vector<int> &notes)> observer)
    {
        m_notesObserver = std::move(observer);
    }

    // The progression window (nullptr until it is made), which takes the chords played while
    // it is the active window.
    void setProgressionWindow(std::function<ProgressionWindow *()> window) { m_progressionWindow = std::move(window); }

    // A chord complete: judged as described above.
    void chordPlayed(const std::vector<int> &notes) override;

private:
    // A new question makes the last "Non reconnu" stale.
    void questionAsked(const TrainerState &state) override;
    bool tookForProgression(const std::vector<int> &notes);

    TrainerWindow &m_trainer;
    const TrainerState &m_state;
    std::function<void(const std::vector<int> &)> m_notesObserver;
    std::function<ProgressionWindow *()> m_progressionWindow;
    QPointer<ProgressionKeyboardAnswers> m_progressionAnswers;
};

} // namespace accords
