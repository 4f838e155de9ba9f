// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1.h"

#include "base/Clock.h"
#include "results/RecordLine.h"
#include "results/ResultsLog.h"
#include "theory/AnswerGrid.h"
#include "trainer/Score.h"
#include "trainer/TrainerState.h"
#include "ui/platform/ApplicationTitle.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace accords {

// Resets the engine's series before touching the labels, because affiche builds its texts from
// m_state and would otherwise show the old counters. tellSeriesStarted runs last, once buttons,
// grid and highlight fit the new series. The score labels are refreshed from that same state, and
// seriesMayEnd relies on Sauveresul to save the record before a series is left.
void TForm1::init()
{
    m_engine.resetSeries(); // counters cleared, nothing pending, a new order from ShufflePos 1
    affiche();
    BitBtn1->setEnabled(true);
    BitBtn1->show();
    BitBtn4->hide();
    BitBtn3->hide();
    const GridBlock block = visibleGridBlock(m_state.ChordTypeCount);
    Image1->setGeometry(Image1Left, block.top, Image1Width, block.height);
    Shape1->hide();
    m_engine.tellSeriesStarted();
}

void TForm1::permute(int n)
{
    // The qualifier is needed: inside the class, a plain permute would find this one-argument
    // member, which hides the free function.
    accords::permute(m_state, n, m_random);
}

void TForm1::affiche()
{
    const ScorePanelTexts texts = afficheTexts(m_state, m_regionalSettings.decimalSeparator);
    setLabelText(Label3, texts.questions);
    setLabelText(Label4, texts.correct);
    setLabelText(Label5, texts.wrong);
    setLabelText(Label6, texts.abandons);
    setLabelText(Label7, texts.meanTime);
    setLabelText(Label8, texts.mark);
}

void TForm1::note()
{
    const NoteTexts texts = m_engine.markAndMeanTime(m_regionalSettings.decimalSeparator);
    setLabelText(Label8, texts.mark);
    setLabelText(Label7, texts.meanTime);
}

void TForm1::maj()
{
    m_engine.readClock();
}

bool TForm1::Sauveresul()
{
    if (const auto failure = m_engine.writeRecord()) {
        showFileError(*failure);
        return false;
    }
    return true;
}

std::optional<std::string> TForm1::appendRecord(const TrainerState &state)
{
    return m_resultsLog.append(recordLine(state, m_clock.now(), m_regionalSettings));
}

bool TForm1::seriesMayEnd()
{
    // A series without questions may end at once and writes nothing. Otherwise the record is
    // written first, and a failed write gives false after Sauveresul has shown the error.
    return !m_engine.seriesHasQuestions() || Sauveresul();
}

void TForm1::showFileError(const std::string &failureText)
{
    QString text = QString::fromStdString(failureText);
    // The platform's error report ends the text with a period when its last character
    // sorts after ".".
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    // "Disk full" gains a period because "l" sorts after "."; a text ending in ")" or "!" stays as
    // it is.
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace accords
