// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1.h"

#include "theory/AnswerGrid.h"
#include "trainer/TrainerState.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QPushButton>

namespace accords {

void TForm1::BitBtn1Click()
{
    Shape1->hide();
    m_engine.countQuestion();
    affiche();
    m_engine.takeNextChord();
    posepro();
    BitBtn1->hide();
    BitBtn4->setEnabled(true);
    BitBtn4->show();
    BitBtn3->show();
    m_engine.startReflection(); // pending, clock read, the order moves on
    m_engine.tellQuestionAsked();
}

void TForm1::posepro()
{
    m_engine.voiceQuestion();
    Audition();
}

void TForm1::Audition()
{
    m_engine.playQuestion();
}

void TForm1::playInQuestionStyle(const std::string &notes)
{
    m_engine.playInQuestionStyle(notes);
}

void TForm1::BitBtn4Click()
{
    Audition();
    m_engine.tellChordReplayed();
}

void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    m_state.ClickedCell = hitTest(x, y);
    if (x > GridLeft)
        verifreponse();
}

void TForm1::verifreponse()
{
    switch (m_engine.judge(m_state.ClickedCell)) {
    case PressJudgement::Ignored:
        return;
    case PressJudgement::Right:
        m_engine.endReflection();
        m_engine.playSuccess();
        inversionvideo();
        m_engine.countRight();
        affiche();
        BitBtn3->hide();
        m_engine.closeQuestion();
        BitBtn1->show();
        note();
        break;
    case PressJudgement::Wrong:
        m_engine.playFailure();
        m_engine.countWrong();
        affiche();
        note();
        break;
    }
    m_engine.tellPressJudged();
}

void TForm1::BitBtn3Click()
{
    m_engine.endReflection();
    m_engine.countAbandon();
    m_engine.closeQuestion();
    BitBtn1->show();
    affiche();
    note();
    BitBtn3->hide();
    inversionvideo();
    m_engine.playAbandon();
    m_engine.tellQuestionGivenUp();
}

void TForm1::inversionvideo()
{
    const CellOffset offset = highlightOffset(m_state.AskedChord);
    Shape1->move(Image1->x() + offset.left, Image1->y() + offset.top);
    Shape1->show();
}

} // namespace accords
