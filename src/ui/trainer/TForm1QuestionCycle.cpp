// SPDX-License-Identifier: GPL-3.0-or-later
// The question cycle's handlers: each is one operation of the engine, which takes the
// documented steps and shows them through the window's TrainerView.
#include "ui/trainer/TForm1.h"

#include "trainer/TrainerState.h"

namespace accords {

void TForm1::BitBtn1Click()
{
    m_engine.askQuestion();
}

void TForm1::BitBtn4Click()
{
    m_engine.replay();
}

void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    m_engine.pressAt(x, y);
}

void TForm1::BitBtn3Click()
{
    m_engine.giveUp();
}

// ---- One way to answer (AnswerTarget): the MIDI keyboard, the grid's keys and the aids

void TForm1::answerCell(int cell)
{
    if (refusesCell(cell))
        return;
    m_engine.answer(cell);
}

bool TForm1::awaitsAnswer() const
{
    return m_state.QuestionPending;
}

void TForm1::playInQuestionStyle(const std::string &notes)
{
    m_engine.playInQuestionStyle(notes);
}

} // namespace accords
