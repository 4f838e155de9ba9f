// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/ProgressionHistoryKeeper.h"

#include "history/progression/ProgressionHistory.h"
#include "history/progression/ProgressionHistoryRows.h"

namespace accords {

// Follows a progression from asking to its end and writes each chord as it is done, holding back
// the rows that fail and sending them with the next one. The late attempt for the previous
// progression must come before the resets here, since it still needs that progression's id and
// time.
void ProgressionHistoryKeeper::progressionAsked(const ProgressionExercise &)
{
    // The last progression's chords not written yet: one more attempt, then dropped (said).
    writeKept({});
    m_unwritten.clear();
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
    writeKept(progressionHistoryRow(exercise, slot));
}

void ProgressionHistoryKeeper::writeKept(std::optional<ProgressionChordRow> row)
{
    std::vector<ProgressionChordRow> rows = m_unwritten;
    if (row)
        rows.push_back(*row);
    if (rows.empty())
        return;
    HistoryStore &store = m_store();
    bool written = false;
    // Without an id yet, a failed record leaves m_progressionId empty, so the next attempt asks
    // for a new id again with the held rows included.
    if (m_progressionId)
        written = addProgressionChords(store, *m_progressionId, m_askedAt, rows);
    else if ((m_progressionId = recordProgressionChords(store, m_askedAt, rows)))
        written = true;
    m_unwritten = written ? std::vector<ProgressionChordRow>{} : std::move(rows);
}

} // namespace accords
