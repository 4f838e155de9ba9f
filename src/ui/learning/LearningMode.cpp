// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/learning/LearningMode.h"

#include "theory/AnswerGrid.h"
#include "theory/ComparisonChord.h"
#include "history/HistoryRecorder.h"
#include "history/ReviewEvidenceQuery.h"
#include "trainer/TrainerState.h"
#include "ui/learning/AnswerGridAccessible.h"
#include "ui/learning/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TForm1.h"
#include "ui/trainer/XorRectangle.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace accords {

namespace {

// The review label sits on the settings labels' line, just after the style.
constexpr int ReviewLabelGap = 4;

} // namespace

LearningMode::LearningMode(TForm1 &form, TrainerState &state, HistoryStore &history, HistoryRecorder &recorder,
                           RandomSource &random, std::function<void()> openStatistics)
    : m_form(form), m_state(state), m_history(history), m_recorder(recorder), m_random(random)
{
    form.addTrainerObserver(*this);

    m_statistics = form.PopupMenu1->addAction(QString::fromUtf8("Statistiques…"));
    m_statistics->setObjectName(QStringLiteral("Statistiques"));
    connect(m_statistics, &QAction::triggered, this, [openStatistics] { openStatistics(); });
    m_review = form.PopupMenu1->addAction(QString::fromUtf8("Révision des confusions"));
    m_review->setObjectName(QStringLiteral("Revision"));
    connect(m_review, &QAction::triggered, this, [this] { startReview(); });

    m_reviewLabel = new QLabel(QString::fromUtf8(" Révision "), &form);
    m_reviewLabel->setObjectName(QStringLiteral("ReviewLabel"));
    m_reviewLabel->setFont(form.Label9->font());
    m_reviewLabel->setPalette(form.Label9->palette());
    m_reviewLabel->setAutoFillBackground(form.Label9->autoFillBackground());
    m_reviewLabel->resize(m_reviewLabel->fontMetrics().horizontalAdvance(m_reviewLabel->text()),
                          form.Label9->height());
    m_reviewLabel->hide();

    form.setPressInterceptor([this](Qt::MouseButton button, int x, int y) {
        if (button != Qt::RightButton)
            return false;
        if (x > GridLeft)
            playComparison(hitTest(x, y));
        return true; // a right press never answers here
    });

    installAnswerGridAccessibility();
    m_keyboard = new AnswerGridKeyboard(form.Image1, [this] { return m_state.ChordTypeCount; });
    m_keyboard->setAnswerShownQuery([this] { return m_form.Shape1->isVisible() ? m_state.AskedChord : 0; });
    QWidget::setTabOrder(form.BitBtn1, form.Image1);
    QWidget::setTabOrder(form.Image1, form.BitBtn3);
    connect(m_keyboard, &AnswerGridKeyboard::cellPressed, this, [this](Qt::MouseButton button, int x, int y) {
        if (button == Qt::RightButton)
            playComparison(hitTest(x, y));
        else
            m_form.FormMouseDown(button, Qt::NoModifier, x, y);
    });
}

LearningMode::~LearningMode()
{
    m_form.removeTrainerObserver(*this);
}

void LearningMode::startReview()
{
    // As "Barème à zéro": the finished series is written first; when it could not be, the
    // box has said so and nothing changes.
    if (!m_form.finishSeries())
        return;
    m_reviewOn = true;
    m_recorder.setReview(true);
    drawReviewOrder();
    m_reviewLabel->move(m_form.Label9->x() + m_form.Label9->width() + ReviewLabelGap, m_form.Label9->y());
    m_reviewLabel->show();
}

void LearningMode::seriesStarted(const TrainerState &)
{
    if (!m_reviewOn)
        return;
    m_reviewOn = false;
    m_recorder.setReview(false);
    m_reviewLabel->hide();
}

void LearningMode::drawReviewOrder()
{
    const int previous = m_state.QuestionCount > 0 ? m_state.AskedChord : 0;
    const std::vector<int> drawn =
        drawReviewRound(m_history, m_state.Category, m_state.ChordTypeCount, previous, m_random);
    if (drawn.empty())
        return; // no history: the plain shuffle that the series already has
    m_form.setQuestionOrder(drawn);
}

void LearningMode::roundFinished(const TrainerState &)
{
    if (m_reviewOn)
        drawReviewOrder();
}

bool LearningMode::playComparison(int cell)
{
    if (cell < 1 || cell > m_state.ChordTypeCount)
        return false;
    m_form.playInQuestionStyle(comparisonChordNotes(m_state.AskedChord, m_state.ChordNotes, cell));
    if (m_state.QuestionPending)
        m_recorder.comparisonPlayed();
    return true;
}

} // namespace accords
