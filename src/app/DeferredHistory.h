// SPDX-License-Identifier: GPL-3.0-or-later
// The history of answers, opened once the window has shown its first frame, or sooner when needed.
#pragma once

#include "history/HistoryRecorder.h"
#include "history/HistoryRecovery.h"
#include "history/HistoryStore.h"

#include <QObject>

#include <memory>

class QWidget;

namespace accords {

// Opening the history (SQLite, the file, its schema) is not on the way to the window: the
// store and its recorder are made on first use, at the latest just after the window's first
// frame. As the trainer's observer it forwards every event to the recorder. Once open, the
// whole file is checked for damage on a thread of its own (HistoryFileCheck); damage found is
// handled on this object's thread: the file put aside, its readable rows taken into a new one
// on the repair's thread, and that new file taken back on this one when the repair ends.
class DeferredHistory final : public QObject, public TrainerObserver {
public:
    explicit DeferredHistory(HistoryClocks clocks);
    ~DeferredHistory() override;

    // The store and the recorder, opened on the first call.
    HistoryStore &store();
    HistoryRecorder &recorder();
    // Opens them once the window is exposed and its first frame painted.
    void openAfterFirstFrame(QWidget &window);

    void seriesStarted(const TrainerState &state) override { recorder().seriesStarted(state); }
    void questionAsked(const TrainerState &state) override { recorder().questionAsked(state); }
    void roundFinished(const TrainerState &state) override { recorder().roundFinished(state); }
    void pressJudged(const TrainerState &state) override { recorder().pressJudged(state); }
    void chordReplayed(const TrainerState &state) override { recorder().chordReplayed(state); }
    void questionGivenUp(const TrainerState &state) override { recorder().questionGivenUp(state); }
    void seriesFinished(const TrainerState &state) override { recorder().seriesFinished(state); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void checkWholeFile();

    HistoryClocks m_clocks;
    std::unique_ptr<HistoryStore> m_store;
    std::unique_ptr<HistoryRecorder> m_recorder; // it writes into the store
    std::unique_ptr<HistoryFileCheck> m_check;    // last: stopped first
};

} // namespace accords
