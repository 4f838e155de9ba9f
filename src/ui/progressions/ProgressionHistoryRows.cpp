// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/ProgressionHistoryRows.h"

#include "theory/Voicing.h"

namespace accords {

// Flattens an exercise into history rows in slot order, repeating the level, tonic and mode on
// each row; with no slots the result is empty.
std::vector<ProgressionChordRow> progressionHistoryRows(const ProgressionExercise &exercise)
{
    std::vector<ProgressionChordRow> rows;
    const Progression &progression = exercise.progression();
    const auto &chords = exercise.chordSlots();
    for (std::size_t i = 0; i < chords.size(); ++i) {
        const ProgressionSlot &slot = chords[i];
        // Slots and voices are read in step, so voices needs an entry for each slot. The row
        // counts from 1: slot 0 is chord 1.
        const FourVoices &voices = progression.voices[i];
        rows.push_back({static_cast<int>(i) + 1, exercise.settings().level, progression.key.tonic,
                        modeWord(progression.key.mode), slot.asked.degree, slot.asked.chordType,
                        chordNotesText({voices.begin(), voices.end()}), slot.pressCount, slot.firstPressRight,
                        slot.firstPress.degree, slot.firstPress.chordType, static_cast<int>(slot.outcome),
                        slot.reflectionMs});
    }
    return rows;
}

} // namespace accords
