// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "trainer/TrainerObserver.h"
#include "theory/Voicing.h"
#include "trainer/TrainerState.h"
#include "midi/TMidi.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QPushButton>

namespace accords {

namespace {
constexpr int ArpeggioNoteMilliseconds = 500;
constexpr int BlockChordMilliseconds = 1000;
} // namespace

void TForm1::BitBtn1Click()
{
    Shape1->hide();
    ++m_state.QuestionCount;
    affiche();
    m_state.AskedChord = m_state.ShuffleOrder[m_state.ShufflePos];
    posepro();
    BitBtn1->hide();
    BitBtn4->setEnabled(true);
    BitBtn4->show();
    BitBtn3->show();
    m_state.QuestionPending = true;
    maj();
    m_state.QuestionStart = m_state.ClockReading;
    m_state.SteadyStart = m_state.SteadyReading;
    ++m_state.ShufflePos;
    if (m_state.ShufflePos > m_state.ChordTypeCount)
        m_state.ShufflePos = 1;
    m_observer->questionAsked(m_state);
}

void TForm1::posepro()
{
    const int voicingNumber = drawVoicingNumber(m_state.PositionMode, m_random);
    m_state.ChordNotes = drawChordNotes(chordVoicing(m_state.AskedChord, voicingNumber), m_random);
    Audition();
}

void TForm1::Audition()
{
    playInQuestionStyle(m_state.ChordNotes);
}

void TForm1::playInQuestionStyle(const std::string &notes)
{
    if (m_state.Arpeggiated)
        Midi->PlayArpeggio(notes, ArpeggioNoteMilliseconds);
    else
        Midi->PlayBlock(notes, BlockChordMilliseconds);
}

void TForm1::BitBtn4Click()
{
    Audition();
    m_observer->chordReplayed(m_state);
}

void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    m_state.ClickedCell = hitTest(x, y);
    if (x > GridLeft)
        verifreponse();
}

void TForm1::verifreponse()
{
    if (!m_state.QuestionPending)
        return;
    if (m_state.ClickedCell == m_state.AskedChord) {
        maj();
        m_state.QuestionEnd = m_state.ClockReading;
        m_state.SteadyEnd = m_state.SteadyReading;
        Midi->PlaySuccess();
        inversionvideo();
        ++m_state.CorrectCount;
        affiche();
        BitBtn3->hide();
        m_state.QuestionPending = false;
        BitBtn1->show();
        note();
    } else {
        Midi->PlayFailure();
        ++m_state.WrongCount;
        affiche();
        note();
    }
    m_observer->pressJudged(m_state);
}

void TForm1::BitBtn3Click()
{
    maj();
    m_state.QuestionEnd = m_state.ClockReading;
    m_state.SteadyEnd = m_state.SteadyReading;
    ++m_state.AbandonCount;
    m_state.QuestionPending = false;
    BitBtn1->show();
    affiche();
    note();
    BitBtn3->hide();
    inversionvideo();
    Midi->PlayAbandon();
    m_observer->questionGivenUp(m_state);
}

void TForm1::inversionvideo()
{
    const CellOffset offset = highlightOffset(m_state.AskedChord);
    Shape1->move(Image1->x() + offset.left, Image1->y() + offset.top);
    Shape1->show();
}

} // namespace accords
