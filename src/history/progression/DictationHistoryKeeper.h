// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a dictation in the history from its first note written, at each change, and when it is marked.
#pragma once

#include "history/progression/DictationHistory.h"
#include "trainer/dictation/DictationEntry.h"
#include "trainer/dictation/DictationObserver.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace accords {

class HistoryStore;

// A dictation's row is written at the first change to what the student wrote, then rewritten
// at each change (notes, figures, hearings) and at its marks: a kill loses at most the note
// being written. A dictation left unmarked (the window closed, a new one asked in another
// window) stays kept as it was last written, marked 0. An observer of the exercise.
class DictationHistoryKeeper final : public DictationObserver {
public:
    // store: the history (opened at its first use); utcMilliseconds: now, in ms since the epoch.
    DictationHistoryKeeper(std::function<HistoryStore &()> store, std::function<std::int64_t()> utcMilliseconds)
        : m_store(std::move(store)), m_utcMilliseconds(std::move(utcMilliseconds))
    {
    }

    void dictationAsked(const DictationExercise &exercise) override;
    void dictationChanged(const DictationExercise &exercise) override;
    void dictationMarked(const DictationExercise &exercise) override;

private:
    // What a rewrite would change.
    struct Written {
        std::vector<DictationMeasure> measures;
        int hearingsUsed = 0;

        friend bool operator==(const Written &, const Written &) = default;
    };

    // Whether it was written.
    bool write(const DictationExercise &exercise);
    // The marked dictation not written yet, if any, tried again.
    void writeUnwritten();

    std::function<HistoryStore &()> m_store;
    std::function<std::int64_t()> m_utcMilliseconds;
    const DictationExercise *m_following = nullptr; // whose dictation was asked and not yet marked (only compared)
    std::vector<DictationMeasure> m_asked;          // as it was asked: nothing is kept until it changes
    std::optional<Written> m_kept;                  // as it was last written
    std::optional<std::int64_t> m_id;               // its row, once written
    std::optional<DictationRow> m_unwritten;        // marked, not yet written: at the next event
    std::optional<std::int64_t> m_unwrittenId;      // its row, if an earlier change was written
};

} // namespace accords
