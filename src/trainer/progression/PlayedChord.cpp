// SPDX-License-Identifier: GPL-3.0-or-later
// What a chord played on a MIDI keyboard answers in the progression exercise: its degree in the key and its figure.
#include "trainer/progression/PlayedChord.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordRecognition.h"
#include "theory/progression/ProgressionFormulas.h"

#include <algorithm>

namespace accords {

std::optional<ChordInKey> playedChordInKey(const Key &key, int level, const std::vector<int> &notes)
{
    // As the progression's chords are heard in the key (a V7 without its fifth too).
    if (notes.empty())
        return std::nullopt;
    const ChordInKey chord = chordOfNotes(key, notes);
    if (chord.chordType == 0 || chord.chordType > lastGridRowOfLevel(level) * GridColumns || chord.degree == 0)
        return std::nullopt;
    return chord;
}

} // namespace accords
