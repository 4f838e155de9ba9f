// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine's steps show (TrainerView), on the window's named controls, and the record
// line that the engine has written (Sauveresul).
#include "ui/trainer/TForm1.h"

#include "base/Clock.h"
#include "results/RecordLine.h"
#include "results/ResultsLog.h"
#include "theory/AnswerGrid.h"
#include "trainer/TrainerState.h"
#include "ui/platform/ApplicationTitle.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TForm1Layout.h"
#include "ui/trainer/XorRectangle.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace accords {

// Puts ready-made texts on the score labels; the counting and formatting are done before they
// arrive here. The methods below likewise carry out one visible step each, on labels, buttons,
// grid or highlight, and leave the order of steps to the caller. The button methods build on one
// another: setFresh and setAsking set up a whole phase, while hideGiveUp and showQuestionButton
// adjust a single button.
void TForm1::showScore(const ScorePanelTexts &texts)
{
    setLabelText(Label3, texts.questions);
    setLabelText(Label4, texts.correct);
    setLabelText(Label5, texts.wrong);
    setLabelText(Label6, texts.abandons);
    setLabelText(Label7, texts.meanTime);
    setLabelText(Label8, texts.mark);
}

// Leaves the four counter labels as they are.
void TForm1::showMarkAndMeanTime(const NoteTexts &texts)
{
    setLabelText(Label8, texts.mark);
    setLabelText(Label7, texts.meanTime);
}

void TForm1::showAnswer(int chordType)
{
    const CellOffset offset = highlightOffset(chordType);
    // The offset counts from the grid picture's corner, so the picture's current position is
    // added: a picture at (20, 40) and an offset of (300, 71) give (320, 111). Moving before
    // showing keeps the highlight from appearing on its previous cell.
    Shape1->move(Image1->x() + offset.left, Image1->y() + offset.top);
    Shape1->show();
}

void TForm1::hideAnswer()
{
    Shape1->hide();
}

void TForm1::setFresh()
{
    BitBtn1->setEnabled(true);
    BitBtn1->show();
    BitBtn4->hide();
    BitBtn3->hide();
}

void TForm1::setAsking()
{
    BitBtn1->hide();
    BitBtn4->setEnabled(true);
    BitBtn4->show();
    BitBtn3->show();
}

void TForm1::hideGiveUp()
{
    BitBtn3->hide();
}

// BitBtn4 is left alone, so after setAsking both it and BitBtn1 are visible. The enabled state is
// not changed either; setFresh sets that.
void TForm1::showQuestionButton()
{
    BitBtn1->show();
}

void TForm1::showGridRows(int chordTypeCount)
{
    const GridBlock block = visibleGridBlock(chordTypeCount);
    // Left edge and width are constant; top and height depend on the number of chord types. A
    // highlight already placed does not move along.
    Image1->setGeometry(Image1Left, block.top, Image1Width, block.height);
}

void TForm1::showVoicingWidth(VoicingWidth width)
{
    setLabelText(Label2, std::string(voicingWidthWording(width).labelText));
}

void TForm1::showPlayingStyle(PlayingStyle style)
{
    setLabelText(Label9, std::string(playingStyleLabel(style)));
}

void TForm1::showRecordFailure(const std::string &failureText)
{
    QString text = QString::fromStdString(failureText);
    // The platform's error report ends the text with a period when its last character
    // sorts after ".".
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, this);
    // exec does not return until the message is dismissed.
    box.exec();
}

std::optional<std::string> TForm1::appendRecord(const TrainerState &state)
{
    // The clock is read at this call, so the line carries the time of writing.
    return m_resultsLog.append(recordLine(state, m_clock.now(), m_regionalSettings));
}

} // namespace accords
