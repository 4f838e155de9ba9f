// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps each chord of the progression exercise in the history as soon as it is answered.
#pragma once

#include "history/progression/ProgressionHistory.h"
#include "trainer/progression/ProgressionObserver.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace accords {

class HistoryStore;

// A chord's row is written when the chord is done (answered right, or given up), so that a
// kill loses at most the chord being answered; the chords of a progression share one
// progression id, given at its first chord written. When the window closes on a pending
// progression, its chords not answered are written open. A chord that cannot be written yet
// (another program's lock, a full disk, the history under repair) is written with the
// progression's next one.
class ProgressionHistoryKeeper final : public ProgressionObserver {
public:
    // store: the history (opened at its first use); utcMilliseconds: the time a progression
    // is asked, in ms since the epoch.
    ProgressionHistoryKeeper(std::function<HistoryStore &()> store, std::function<std::int64_t()> utcMilliseconds)
        : m_store(std::move(store)), m_utcMilliseconds(std::move(utcMilliseconds))
    {
    }

    void progressionAsked(const ProgressionExercise &exercise) override;
    void chordDone(const ProgressionExercise &exercise, int slot) override;
    void progressionEnded(const ProgressionExercise &exercise, ProgressionEnd how) override;

private:
    void write(const ProgressionExercise &exercise, int slot);
    // The chords kept unwritten, and `row`, written in one transaction.
    void writeKept(std::optional<ProgressionChordRow> row);

    std::function<HistoryStore &()> m_store;
    std::function<std::int64_t()> m_utcMilliseconds;
    std::int64_t m_askedAt = 0;
    std::optional<std::int64_t> m_progressionId; // none before its first chord is written
    std::vector<ProgressionChordRow> m_unwritten; // this progression's chords not written yet
};

} // namespace accords
