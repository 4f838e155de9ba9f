// SPDX-License-Identifier: GPL-3.0-or-later
// The progressions of "Séance du jour": after the cells, a few formulas of the learner's level
// that hold the most due chords in a key (review/ProgressionPlan.h), each in a key not heard
// today, asked one after the other in the "Enchaînements" window. A learner who never did the
// exercise gets none.
#pragma once

#include "review/ProgressionPlan.h"
#include "trainer/progression/ProgressionExercise.h"
#include "trainer/progression/ProgressionObserver.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace accords {

class HistoryStore;
class ProgressionWindow;
class RandomSource;

class DayProgressions : private ProgressionObserver {
public:
    using Later = std::function<void(int milliseconds, std::function<void()> task)>;
    struct Services {
        std::function<std::int64_t()> nowUtcMs;
        std::function<int()> perSession;                  // "Enchaînements par séance"
        std::function<ProgressionSettings()> exercise;    // the learner's level and modes
        std::function<ProgressionWindow *()> openWindow;  // "Enchaînements", opened and shown
        Later later;
    };
    // The pause between a planned progression's end and the next: its jingle has sounded.
    static constexpr int PauseMilliseconds = 1500;

    // The window it opens must not outlive this.
    DayProgressions(HistoryStore &history, RandomSource &random, Services services);

    // The day's progressions as they would be planned now.
    std::vector<PlannedProgression> plan() const;
    // Plans them and keeps them to ask; their number.
    int planToday();
    // Asks those kept, one after the other; none left: nothing.
    void askPlanned();
    int waiting() const { return static_cast<int>(m_waiting.size()); }

private:
    void progressionEnded(const ProgressionExercise &exercise, ProgressionEnd how) override;
    void askNext();

    HistoryStore &m_history;
    RandomSource &m_random;
    Services m_services;
    std::vector<PlannedProgression> m_waiting; // the next first
    ProgressionWindow *m_observed = nullptr;
    bool m_asking = false;
};

} // namespace accords
