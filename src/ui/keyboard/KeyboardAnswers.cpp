// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard/KeyboardAnswers.h"

#include "theory/ChordRecognition.h"
#include "trainer/TrainerState.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TrainerWindow.h"


namespace accords {

// Turns a finished chord into at most one answer. chordPlayed offers it to the progression window
// first, drops it unless a question is pending, then looks up its type and answers that cell.
// Registering here is what brings questionAsked, and the destructor takes the registration back
// because the trainer lives on.
KeyboardAnswers::KeyboardAnswers(TrainerWindow &trainer, const TrainerState &state, QObject *parent)
    : PlayedChords(parent), m_trainer(trainer), m_state(state)
{
    trainer.addTrainerObserver(*this);
}

KeyboardAnswers::~KeyboardAnswers()
{
    m_trainer.removeTrainerObserver(*this);
}

void KeyboardAnswers::chordPlayed(const std::vector<int> &notes)
{
    if (tookForProgression(notes))
        return;
    if (!m_trainer.awaitsAnswer() || pitchClassesOverBass(notes).size() < 2)
        return;
    const std::optional<int> type = recogniseChordType(notes);
    // The row count is checked first, so refusesCell is asked only about types within the rows in
    // play.
    if (!type || *type > m_state.ChordTypeCount || m_trainer.refusesCell(*type)) {
        m_trainer.showScoreNote(unrecognisedText(notes));
        return;
    }
    m_trainer.showScoreNote(QString());
    if (m_notesObserver)
        m_notesObserver(notes);
    m_trainer.answerCell(*type);
}

void KeyboardAnswers::questionAsked(const TrainerState &)
{
    m_trainer.showScoreNote(QString());
}

bool KeyboardAnswers::tookForProgression(const std::vector<int> &notes)
{
    ProgressionWindow *window = m_progressionWindow ? m_progressionWindow() : nullptr;
    if (!window || !window->isActiveWindow())
        return false;
    // Made on the first chord and owned by the window; when the window deletes it, the QPointer
    // turns null.
    if (!m_progressionAnswers)
        m_progressionAnswers = new ProgressionKeyboardAnswers(*window, window);
    m_progressionAnswers->chordPlayed(notes);
    return true;
}


} // namespace accords
