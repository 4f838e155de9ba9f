// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard/ProgressionKeyboardAnswers.h"

#include "theory/ChordRecognition.h"
#include "trainer/progression/PlayedChord.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/ProgressionWindow.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace accords {

namespace {

// Under the score, between "Paramètres" and "Cadence", on the line of those buttons: room for
// seven notes.
constexpr int UnrecognisedLeft = 165;
// An upper bound, not a fixed width: the label takes its text's width, and ends at 165 + 265 = 430
// at the furthest.
constexpr int UnrecognisedWidth = 265;

} // namespace

// The label belongs to the window, not to this object. It copies the look of markLabel once, here,
// so a later change of font or palette there is not followed.
ProgressionKeyboardAnswers::ProgressionKeyboardAnswers(ProgressionWindow &window, QObject *parent)
    : PlayedChords(parent), m_window(window)
{
    const QLabel *style = window.markLabel;
    m_unrecognised = new QLabel(&window);
    m_unrecognised->setObjectName(QStringLiteral("NonReconnu"));
    m_unrecognised->setFont(style->font());
    m_unrecognised->setPalette(style->palette());
    m_unrecognised->setAutoFillBackground(style->autoFillBackground());
    m_unrecognised->setMargin(0);
    m_unrecognised->move(UnrecognisedLeft, window.settingsButton->y() + 3);
    m_unrecognised->hide();

    // A new progression makes the last message stale.
    connect(window.questionButton, &QPushButton::clicked, m_unrecognised, &QWidget::hide);
}

// A chord ends in one of four ways: written as dictation, ignored, shown as not recognised, or
// given as two presses.
void ProgressionKeyboardAnswers::chordPlayed(const std::vector<int> &notes)
{
    // In the dictation, keys write notes.
    if (DictationPanel *dictation = m_window.dictationPanel(); dictation && dictation->dictationMode()) {
        // Dictation is handled before the test for two pitch classes, so a single note reaches the
        // panel too.
        dictation->notesPlayed(notes);
        return;
    }
    AnswerTarget &target = m_window;
    if (!target.awaitsAnswer() || pitchClassesOverBass(notes).size() < 2)
        return;
    const ProgressionExercise &exercise = m_window.exercise();
    // One lookup gives both halves of the answer, so the degree is never pressed for a chord whose
    // figure is missing.
    const std::optional<ChordInKey> chord = playedChordInKey(exercise.progression().key, exercise.levelInPlay(), notes);
    if (!chord) {
        m_unrecognised->setText(unrecognisedText(notes));
        m_unrecognised->adjustSize();
        // adjustSize has just given the text its natural width, which is now capped: 300 px
        // becomes 265, while 120 stays 120. The height follows markLabel at each message.
        m_unrecognised->resize(std::min(m_unrecognised->width(), UnrecognisedWidth), m_window.markLabel->height());
        m_unrecognised->show();
        // Siblings made after the label would otherwise lie over it.
        m_unrecognised->raise();
        return;
    }
    m_unrecognised->hide();
    target.answerDegree(chord->degree);
    target.answerCell(chord->chordType);
}

} // namespace accords
