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
    const std::optional<int> type = recogniseChordType(notes);
    if (!type || *type > lastGridRowOfLevel(level) * GridColumns)
        return std::nullopt;
    const int root = rootOffset(*type);
    if (root < 0)
        return std::nullopt;
    const int bass = *std::min_element(notes.begin(), notes.end());
    const int degree = degreeOfPitchClass(key, bass + root);
    if (degree == 0)
        return std::nullopt;
    return ChordInKey{degree, *type};
}

} // namespace accords
