// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/learning/LearningMode.h"

#include "history/HistoryRecorder.h"
#include "history/queries/ReviewEvidenceQuery.h"
#include "theory/AnswerGrid.h"
#include "theory/ComparisonChord.h"
#include "trainer/TrainerState.h"
#include "ui/trainer/AnswerGridAccessible.h"
#include "ui/trainer/AnswerGridKeyboard.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TrainerWindow.h"

#include <QAction>

namespace accords {

// Joins a trainer window as its observer, its press interceptor and the listener of a keyboard
// helper on its answer grid. Starting a review raises m_reviewOn, tells the recorder and hands the
// window an order drawn from the history; a finished round draws the next, and a series started
// later lowers the flag again. Right presses and the helper's signal both end in playComparison,
// which sounds a chord without judging. The window keeps a reference to this object until the
// destructor withdraws it as observer.
LearningMode::LearningMode(TrainerWindow &window, const TrainerState &state, HistoryStore &history,
                           HistoryRecorder &recorder, RandomSource &random, std::function<void()> openStatistics)
    : m_window(window), m_state(state), m_history(history), m_recorder(recorder), m_random(random)
{
    window.addTrainerObserver(*this);

    m_statistics = window.addSettingsEntry(QString::fromUtf8("Statistiques…"), QStringLiteral("Statistiques"));
    connect(m_statistics, &QAction::triggered, this, [openStatistics] { openStatistics(); });
    m_review = window.addSettingsEntry(QString::fromUtf8("Révision des confusions"), QStringLiteral("Revision"),
                                       TrainerWindow::EntryRole::ChangesSeries);
    connect(m_review, &QAction::triggered, this, [this] { startReview(); });

    window.setPressInterceptor([this](Qt::MouseButton button, int x, int y) {
        // False leaves the other buttons to the window's ordinary handling, so a left press still
        // answers.
        if (button != Qt::RightButton)
            return false;
        if (x > GridLeft)
            playComparison(hitTest(x, y));
        return true; // a right press never answers here
    });

    installAnswerGridAccessibility();
    // The count is asked for through a function, so the helper follows m_state when the cells in
    // play change.
    m_keyboard = new AnswerGridKeyboard(&window.answerGrid(), window, [this] { return m_state.ChordTypeCount; });
    m_keyboard->setAnswerShownQuery([this] { return m_window.answerShown(); });
    window.putGridInFocusOrder();
    connect(m_keyboard, &AnswerGridKeyboard::cellListened, this, [this](int cell) { playComparison(cell); });
}

LearningMode::~LearningMode()
{
    m_window.removeTrainerObserver(*this);
}

void LearningMode::startReview()
{
    // As "Barème à zéro": the finished series is written first; when it could not be, the
    // box has said so and nothing changes.
    if (!m_window.finishSeries())
        return;
    // Raised only after finishSeries has succeeded: a seriesStarted told during that call would
    // lower it again.
    m_reviewOn = true;
    m_recorder.setReview(true);
    drawReviewOrder();
    m_window.showStyleNote(QString::fromUtf8(" Révision "));
}

void LearningMode::seriesStarted(const TrainerState &)
{
    // An ordinary series following another leaves the recorder and the style note untouched.
    if (!m_reviewOn)
        return;
    m_reviewOn = false;
    m_recorder.setReview(false);
    m_window.showStyleNote(QString());
}

void LearningMode::drawReviewOrder()
{
    // AskedChord means something only once a question has been put; before that, 0 stands for no
    // previous chord.
    const int previous = m_state.QuestionCount > 0 ? m_state.AskedChord : 0;
    const std::vector<int> drawn =
        drawReviewRound(m_history, categoryOf(m_state.Category), m_state.ChordTypeCount, previous, m_random);
    if (drawn.empty())
        return; // no history: the plain shuffle that the series already has
    m_window.setQuestionOrder(drawn);
}

void LearningMode::roundFinished(const TrainerState &)
{
    if (m_reviewOn)
        drawReviewOrder();
}

bool LearningMode::playComparison(int cell)
{
    // Cells count from 1: with 12 types in play, 0 and 13 are refused.
    if (cell < 1 || cell > m_state.ChordTypeCount)
        return false;
    m_window.playInQuestionStyle(comparisonChordNotes(m_state.AskedChord, m_state.ChordNotes, cell));
    // Once the question is answered the chord still plays, but the recorder is not told.
    if (m_state.QuestionPending)
        m_recorder.comparisonPlayed();
    return true;
}

} // namespace accords
