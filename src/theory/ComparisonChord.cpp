// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ComparisonChord.h"

#include "theory/ChordTable.h"
#include "theory/Voicing.h"

#include <vector>

namespace accords {

namespace {

// Rebuilds the asked chord in each of its voicings to find which one was played, then spells
// another chord type in that same voicing over the same bass. Number 0 means no match and brings
// in the fallback voicing and bass.
constexpr int FallbackBass = 52;
constexpr int HighestTwoDigitNote = 99;

int bassOf(std::string_view chordNotes)
{
    if (chordNotes.size() < 2)
        return 0;
    return (chordNotes[0] - '0') * 10 + (chordNotes[1] - '0');
}

} // namespace

int voicingNumberOf(int askedChord, std::string_view chordNotes)
{
    if (askedChord < 1 || askedChord > ChordTypeTotal || chordNotes.size() < 2)
        return 0;
    const int bass = bassOf(chordNotes);
    for (int number = 1; number <= VoicingsPerChordType; ++number) {
        if (chordNotesText(chordNotesOf(chordVoicing(askedChord, number), bass)) == chordNotes)
            return number;
    }
    return 0;
}

std::string comparisonChordNotes(int askedChord, std::string_view chordNotes, int chordType)
{
    int number = voicingNumberOf(askedChord, chordNotes);
    int bass = bassOf(chordNotes);
    if (number == 0) {
        number = 1;
        bass = FallbackBass;
    }
    std::vector<int> notes = chordNotesOf(chordVoicing(chordType, number), bass);
    // The last note is the highest, as voicings ascend. All notes move together to keep the
    // intervals: 95, 99, 102 becomes 83, 87, 90.
    while (notes.back() > HighestTwoDigitNote) {
        for (int &note : notes)
            note -= 12;
    }
    return chordNotesText(notes);
}

} // namespace accords
