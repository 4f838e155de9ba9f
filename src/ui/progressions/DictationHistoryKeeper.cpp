// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/DictationHistoryKeeper.h"

#include "history/DictationHistory.h"
#include "trainer/progression/DictationExercise.h"

namespace accords {

void DictationHistoryKeeper::told(const DictationExercise &exercise, DictationEvent event)
{
    // A marked dictation that could not be written yet (the disk full, another program's
    // lock) is written before anything else.
    if (m_unwritten) {
        if (keepDictation(m_store(), m_unwrittenId, *m_unwritten))
            m_unwritten.reset();
    }
    if (!exercise.hasEntry())
        return;
    const std::vector<DictationMeasure> &measures = exercise.entry().measures();
    switch (event) {
    case DictationEvent::Asked:
        m_following = &exercise;
        m_asked = measures;
        m_kept.reset();
        m_id.reset();
        return;
    case DictationEvent::Changed: {
        if (m_following != &exercise)
            return;
        // Hearings alone keep nothing: the first row comes with the first note or figure.
        const bool anythingWritten = m_id || measures != m_asked;
        if (anythingWritten && Written{measures, exercise.hearings().used()} != m_kept)
            write(exercise);
        return;
    }
    case DictationEvent::Marked:
        if (m_following != &exercise)
            return;
        if (!write(exercise)) {
            m_unwritten = dictationRow(exercise, m_utcMilliseconds());
            m_unwrittenId = m_id;
        }
        m_following = nullptr;
        m_id.reset();
        return;
    }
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
