// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard/KeyboardAnswers.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordRecognition.h"
#include "trainer/TrainerState.h"
#include "ui/full/ChordSetShade.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TForm1.h"

#include <QLabel>
#include <QPushButton>

namespace accords {

namespace {

// The label sits in the score panel, right of its second column (Label6 to Label8, at x 215),
// on the line of the mark (Label8), under the buttons: room for the twelve notes.
constexpr int UnrecognisedLeft = 300;

} // namespace

KeyboardAnswers::KeyboardAnswers(TForm1 &form, TrainerState &state, QObject *parent)
    : PlayedChords(parent), m_form(form), m_state(state)
{
    m_unrecognised = new QLabel(&form);
    m_unrecognised->setObjectName(QStringLiteral("NonReconnu"));
    m_unrecognised->setFont(form.Label8->font());
    m_unrecognised->setPalette(form.Label8->palette());
    m_unrecognised->setAutoFillBackground(form.Label8->autoFillBackground());
    m_unrecognised->setMargin(0);
    m_unrecognised->move(UnrecognisedLeft, form.Label8->y());
    m_unrecognised->hide();

    // A new question, or a press on the grid, makes the last message stale.
    connect(form.BitBtn1, &QPushButton::clicked, m_unrecognised, &QWidget::hide);
}

void KeyboardAnswers::chordPlayed(const std::vector<int> &notes)
{
    if (tookForProgression(notes))
        return;
    if (!m_state.QuestionPending || pitchClassesOverBass(notes).size() < 2)
        return;
    const std::optional<int> type = recogniseChordType(notes);
    if (!type || *type > m_state.ChordTypeCount || greyed(*type)) {
        showUnrecognised(notes);
        return;
    }
    m_unrecognised->hide();
    if (m_notesObserver)
        m_notesObserver(notes);
    const CellOffset centre = cellCentre(*type);
    m_form.FormMouseDown(Qt::LeftButton, Qt::NoModifier, centre.left, centre.top);
}

bool KeyboardAnswers::tookForProgression(const std::vector<int> &notes)
{
    ProgressionWindow *window = m_progressionWindow ? m_progressionWindow() : nullptr;
    if (!window || !window->isActiveWindow())
        return false;
    if (!m_progressionAnswers)
        m_progressionAnswers = new ProgressionKeyboardAnswers(*window, window);
    m_progressionAnswers->chordPlayed(notes);
    return true;
}

// A cell greyed by the personal chord set answers nothing, as its shade keeps presses off it.
bool KeyboardAnswers::greyed(int chordType) const
{
    const auto *shade = m_form.Image1->findChild<ChordSetShade *>();
    return shade && shade->greyed(chordType);
}

void KeyboardAnswers::showUnrecognised(const std::vector<int> &notes)
{
    m_unrecognised->setText(unrecognisedText(notes));
    m_unrecognised->adjustSize();
    m_unrecognised->resize(m_unrecognised->width(), m_form.Label8->height());
    m_unrecognised->show();
    m_unrecognised->raise();
}

} // namespace accords
