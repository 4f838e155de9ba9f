// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/DictationHistoryKeeper.h"

#include "history/progression/DictationHistory.h"
#include "trainer/dictation/DictationExercise.h"

namespace accords {

void DictationHistoryKeeper::writeUnwritten()
{
    // A marked dictation that could not be written yet (the disk full, another program's
    // lock) is written before anything else.
    if (m_unwritten && keepDictation(m_store(), m_unwrittenId, *m_unwritten))
        m_unwritten.reset();
}

void DictationHistoryKeeper::dictationAsked(const DictationExercise &exercise)
{
    writeUnwritten();
    m_following = &exercise;
    m_asked = exercise.entry().measures();
    m_kept.reset();
    m_id.reset();
}

void DictationHistoryKeeper::dictationChanged(const DictationExercise &exercise)
{
    writeUnwritten();
    if (m_following != &exercise)
        return;
    const std::vector<DictationMeasure> &measures = exercise.entry().measures();
    // Hearings alone keep nothing: the first row comes with the first note or figure.
    const bool anythingWritten = m_id || measures != m_asked;
    if (anythingWritten && Written{measures, exercise.hearings().used()} != m_kept)
        write(exercise);
}

void DictationHistoryKeeper::dictationMarked(const DictationExercise &exercise)
{
    writeUnwritten();
    if (m_following != &exercise)
        return;
    if (!write(exercise)) {
        m_unwritten = dictationRow(exercise, m_utcMilliseconds());
        m_unwrittenId = m_id;
    }
    m_following = nullptr;
    m_id.reset();
}

bool DictationHistoryKeeper::write(const DictationExercise &exercise)
{
    const DictationRow row = dictationRow(exercise, m_utcMilliseconds());
    if (const auto id = keepDictation(m_store(), m_id, row)) {
        m_id = id;
        m_kept = Written{exercise.entry().measures(), exercise.hearings().used()};
        return true;
    }
    return false;
}

} // namespace accords
