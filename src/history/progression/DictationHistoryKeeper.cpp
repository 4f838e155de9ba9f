// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/DictationHistoryKeeper.h"

#include "history/progression/DictationHistory.h"
#include "trainer/dictation/DictationExercise.h"

namespace accords {

void DictationHistoryKeeper::dictationAsked(const DictationExercise &exercise)
{
    m_following = &exercise;
    m_asked = exercise.entry().measures();
    m_kept.reset();
    m_id.reset();
}

void DictationHistoryKeeper::dictationChanged(const DictationExercise &exercise)
{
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
    if (m_following != &exercise)
        return;
    write(exercise);
    m_following = nullptr;
    m_id.reset();
}

void DictationHistoryKeeper::write(const DictationExercise &exercise)
{
    const DictationRow row = dictationRow(exercise, m_utcMilliseconds());
    if (const auto id = keepDictation(m_store(), m_id, row)) {
        m_id = id;
        m_kept = Written{exercise.entry().measures(), exercise.hearings().used()};
    }
}

} // namespace accords
