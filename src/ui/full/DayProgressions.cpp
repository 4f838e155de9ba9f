// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/DayProgressions.h"

#include "history/LocalDay.h"
#include "history/progression/ChordMemoryStore.h"
#include "theory/progression/ProgressionDraw.h"
#include "theory/progression/ProgressionFormulas.h"
#include "ui/progressions/ProgressionWindow.h"

namespace accords {

DayProgressions::DayProgressions(HistoryStore &history, RandomSource &random, Services services)
    : m_history(history), m_random(random), m_services(std::move(services))
{
}

std::vector<PlannedProgression> DayProgressions::plan() const
{
    // A count of zero or less turns the progressions off before the history is read.
    const int count = m_services.perSession();
    if (count <= 0)
        return {};
    const ChordMemories memories = readChordMemories(m_history);
    if (memories.empty())
        return {};
    const ProgressionSettings settings = m_services.exercise();
    std::vector<CandidateFormula> formulas;
    for (const int index : formulasFor(settings.level, settings.modes)) {
        const ProgressionFormula &f = progressionFormulas()[static_cast<std::size_t>(index)];
        CandidateFormula candidate{index, f.mode == Mode::Minor, {}};
        // The mode is repeated on each chord, so the same degree and type stay distinct between a
        // major and a minor formula.
        for (const ChordInKey &chord : f.chords)
            candidate.chords.push_back({chord.degree, chord.chordType, candidate.minor});
        formulas.push_back(std::move(candidate));
    }
    // The clock is read once, so the day and the keys heard on it agree even around midnight.
    const std::int64_t now = m_services.nowUtcMs();
    const std::int64_t today = localDayOf(now);
    return planProgressions(memories, formulas, keysHeardOn(m_history, today, now), today, count);
}

int DayProgressions::planToday()
{
    // Replaces whatever an earlier plan left unasked instead of adding to it.
    m_waiting = plan();
    return waiting();
}

void DayProgressions::askPlanned()
{
    if (m_waiting.empty())
        return;
    ProgressionWindow *window = m_services.openWindow();
    if (!window)
        return;
    // A later call that gets the same window back must not register this observer again.
    if (window != m_observed) {
        window->addProgressionObserver(*this);
        m_observed = window;
    }
    m_asking = true;
    askNext();
}

void DayProgressions::askNext()
{
    if (m_waiting.empty() || !m_observed) {
        m_asking = false;
        return;
    }
    // Copied before the erase, which would invalidate a reference to the front; one already asked
    // is thus no longer counted by waiting().
    const PlannedProgression next = m_waiting.front();
    m_waiting.erase(m_waiting.begin());
    m_observed->ask(realiseProgression({next.tonic, next.minor ? Mode::Minor : Mode::Major}, next.formula, m_random));
}

void DayProgressions::progressionEnded(const ProgressionExercise &, ProgressionEnd how)
{
    if (!m_asking)
        return;
    // With 3 planned, the first two ends each schedule the next; the third finds the queue empty
    // and clears m_asking.
    if (how == ProgressionEnd::Left || m_waiting.empty()) {
        // The window closed: the rest waits for the next "Séance du jour".
        m_asking = false;
        return;
    }
    // m_asking is tested again when the pause is over, since it may have been cleared meanwhile.
    m_services.later(PauseMilliseconds, [this] {
        if (m_asking)
            askNext();
    });
}

} // namespace accords
