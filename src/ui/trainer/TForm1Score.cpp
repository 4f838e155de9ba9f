// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/TForm1.h"

#include "theory/AnswerGrid.h"
#include "base/Clock.h"
#include "base/RandomSource.h"
#include "results/RecordLine.h"
#include "results/ResultsLog.h"
#include "trainer/Score.h"
#include "trainer/TrainerObserver.h"
#include "trainer/TrainerState.h"
#include "ui/platform/ApplicationTitle.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace accords {

void TForm1::init()
{
    clearScore(m_state);
    affiche();
    BitBtn1->setEnabled(true);
    BitBtn1->show();
    BitBtn4->hide();
    BitBtn3->hide();
    m_state.QuestionPending = false;
    permute(m_state.ChordTypeCount);
    m_state.TotalReflection = 0;
    m_state.ShufflePos = 1;
    const GridBlock block = visibleGridBlock(m_state.ChordTypeCount);
    Image1->setGeometry(Image1Left, block.top, Image1Width, block.height);
    Shape1->hide();
}

void TForm1::permute(int n)
{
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
    const NoteTexts texts = accords::note(m_state, m_regionalSettings.decimalSeparator);
    setLabelText(Label8, texts.mark);
    setLabelText(Label7, texts.meanTime);
}

void TForm1::maj()
{
    m_state.ClockReading = secondsSinceMidnight(m_clock.now());
    m_state.SteadyReading = static_cast<double>(m_clock.steadyMilliseconds() / 1000);
}

bool TForm1::Sauveresul()
{
    const std::string line = recordLine(m_state, m_clock.now(), m_regionalSettings);
    if (const auto failure = m_resultsLog.append(line)) {
        showFileError(*failure);
        return false;
    }
    m_observer->seriesFinished(m_state);
    return true;
}

void TForm1::showFileError(const std::string &failureText)
{
    QString text = QString::fromStdString(failureText);
    // The platform's error report ends the text with a period when its last character
    // sorts after ".".
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        text += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, this);
    box.exec();
}

} // namespace accords
