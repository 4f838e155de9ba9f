// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trainer/TrainerObserver.h"

#include <QObject>

#include <functional>

class QAction;

namespace accords {

class AnswerGridKeyboard;
class HistoryRecorder;
class HistoryStore;
class RandomSource;
class TrainerWindow;
struct TrainerState;

// What the full trainer adds for learning from one's own mistakes, set beside the window's
// handlers: the entries "Statistiques…" and "Révision des confusions" at the end of the
// settings menu; review series, whose questions are drawn with weights from the history; the
// chord of any cell played over the question's bass by a right press (or Shift+Enter), to
// compare it with the question's; and answers from the keyboard on the grid. It reaches the
// window through TrainerWindow only; the window must outlive it; chords play through the
// window, in the question's style.
class LearningMode : public QObject, private TrainerObserver {
    Q_OBJECT
public:
    LearningMode(TrainerWindow &window, const TrainerState &state, HistoryStore &history, HistoryRecorder &recorder,
                 RandomSource &random, std::function<void()> openStatistics);
    ~LearningMode() override;

    bool reviewOn() const { return m_reviewOn; }
    QAction *statisticsEntry() const { return m_statistics; }
    QAction *reviewEntry() const { return m_review; }
    AnswerGridKeyboard *keyboard() const { return m_keyboard; }

    // "Révision des confusions": writes the finished series as every menu choice does, then
    // starts a series drawn from the history's weights (the plain shuffle without history).
    void startReview();
    // Plays cell's chord type in the question's voicing over its bass, in its style. Judges
    // nothing. False for a cell outside the grid's cells in play.
    bool playComparison(int cell);

private:
    void drawReviewOrder();
    // Any other choice that starts a series starts an ordinary one.
    void seriesStarted(const TrainerState &state) override;
    // The order has come round: during a review the next round is drawn with the weights of now.
    void roundFinished(const TrainerState &state) override;

    TrainerWindow &m_window;
    const TrainerState &m_state;
    HistoryStore &m_history;
    HistoryRecorder &m_recorder;
    RandomSource &m_random;
    QAction *m_statistics = nullptr;
    QAction *m_review = nullptr;
    AnswerGridKeyboard *m_keyboard = nullptr;
    bool m_reviewOn = false;
};

} // namespace accords
