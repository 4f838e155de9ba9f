// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/progression/ProgressionHistoryRows.h"

#include "theory/Voicing.h"

namespace accords {

// Turns one slot of an exercise into its history row, joining the asked key and level, the slot's
// answers and its voices. The slot counts from 0 and must be within both chordSlots and voices, as
// neither access is checked here.
ProgressionChordRow progressionHistoryRow(const ProgressionExercise &exercise, int slot)
{
    const auto i = static_cast<std::size_t>(slot);
    const Progression &progression = exercise.progression();
    const ProgressionSlot &chord = exercise.chordSlots()[i];
    const FourVoices &voices = progression.voices[i];
    // Filled by position in the member order of ProgressionChordRow; slot 0 becomes position 1.
    return {slot + 1,
            exercise.askedSettings().level,
            progression.key.tonic,
            modeWord(progression.key.mode),
            chord.asked.degree,
            chord.asked.chordType,
            chordNotesText({voices.begin(), voices.end()}),
            chord.pressCount,
            chord.firstPressRight,
            chord.firstPress.degree,
            chord.firstPress.chordType,
            static_cast<int>(chord.outcome),
            chord.reflectionMs,
            chord.wrongDegreePresses};
}

} // namespace accords
