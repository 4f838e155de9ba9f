// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryRecords.h"
#include "trainer/TrainerObserver.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace accords {

class HistoryStore;

// The two clocks of the history: the instant of an event (UTC) and a monotonic clock for
// durations. Both in milliseconds.
struct HistoryClocks {
    std::function<std::int64_t()> utcMilliseconds;
    std::function<std::int64_t()> monotonicMilliseconds;

    static HistoryClocks system();
};

// Keeps every question of the trainer in the history store: a question is written, with its
// series' row, when it is answered right or given up, or as open when its series ends or the
// program does. One transaction per question; a failed write loses that question only.
class HistoryRecorder final : public TrainerObserver {
public:
    HistoryRecorder(HistoryStore &store, HistoryClocks clocks);

    // The General MIDI program the chords are played with from now on (0: the piano).
    void setInstrument(int program) { m_instrument = program; }
    // The personal chord set in force ("2,7"), empty for a family: kept with each series.
    void setChordSet(std::string chordSet) { m_chordSet = std::move(chordSet); }
    // Whether the questions asked from now on belong to a review series.
    void setReview(bool review) { m_review = review; }
    // The learner played another cell's chord to compare it with the pending question's.
    void comparisonPlayed();
    // The next press judged was made by playing these notes (MIDI note numbers, ascending)
    // on a keyboard.
    void notesPlayed(const std::vector<int> &notes);

    void questionAsked(const TrainerState &state) override;
    void pressJudged(const TrainerState &state) override;
    void chordReplayed(const TrainerState &state) override;
    void questionGivenUp(const TrainerState &state) override;
    void seriesFinished(const TrainerState &state) override;
    // The program ends: a question still pending is written as open, its series unfinished.
    void programEnding(const TrainerState &state);

private:
    struct PendingQuestion {
        QuestionRecord record;
        std::int64_t askedAtMonotonicMs = 0;
    };

    HistorySettings settingsOf(const TrainerState &state) const;
    SeriesRecord seriesOf(const TrainerState &state) const;
    void resolve(const TrainerState &state, Outcome outcome);
    void write(const TrainerState &state, const QuestionRecord *question, bool seriesEnds);

    HistoryStore &m_store;
    HistoryClocks m_clocks;
    int m_instrument = 0;
    std::string m_chordSet;
    bool m_review = false;
    std::int64_t m_seriesId = 0; // 0 until the series' row is written
    std::optional<std::int64_t> m_seriesStartedAtUtcMs;
    HistorySettings m_seriesSettings;
    std::optional<PendingQuestion> m_pending;
    std::string m_playedNotes; // for the next press judged
};

} // namespace accords
