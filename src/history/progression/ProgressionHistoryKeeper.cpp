// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/ProgressionHistoryKeeper.h"

#include "history/progression/ProgressionHistory.h"
#include "history/progression/ProgressionHistoryRows.h"

namespace accords {

void ProgressionHistoryKeeper::progressionAsked(const ProgressionExercise &)
{
    m_askedAt = m_utcMilliseconds();
    m_progressionId.reset();
}

void ProgressionHistoryKeeper::chordDone(const ProgressionExercise &exercise, int slot)
{
    write(exercise, slot);
}

void ProgressionHistoryKeeper::progressionEnded(const ProgressionExercise &exercise, ProgressionEnd how)
{
    if (how != ProgressionEnd::Left)
        return;
    const auto &slots = exercise.chordSlots();
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].outcome == SlotOutcome::Open)
            write(exercise, static_cast<int>(i));
}

void ProgressionHistoryKeeper::write(const ProgressionExercise &exercise, int slot)
{
    HistoryStore &store = m_store();
    const ProgressionChordRow row = progressionHistoryRow(exercise, slot);
    if (m_progressionId)
        addProgressionChords(store, *m_progressionId, m_askedAt, {row});
    else
        m_progressionId = recordProgressionChords(store, m_askedAt, {row});
}

} // namespace accords
