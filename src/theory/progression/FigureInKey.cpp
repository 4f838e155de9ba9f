// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/FigureInKey.h"

#include "theory/ChordTypeNames.h"
#include "theory/PitchClass.h"
#include "theory/progression/NoteSpelling.h"
#include "theory/progression/ProgressionFormulas.h"

#include <algorithm>
#include <vector>

namespace accords {

namespace {

// The pitch class of chord standing figure (3 for a third, 6 for a sixth...) above its bass,
// counted in letters as the chord is written; -1 when no note of the chord stands there.
int pitchClassAtFigure(const Key &key, const ChordInKey &chord, int figure)
{
    const int bass = bassPitchClass(key, chord);
    const int bassLetter = spellChordNote(key, chord, 60 + bass).letter;
    const int wanted = (bassLetter + figure - 1) % 7;
    const PitchClassSet pitchClasses = chordPitchClasses(key, chord);
    for (int p = 0; p < 12; ++p) {
        if (hasPitchClass(pitchClasses, p) && spellChordNote(key, chord, 60 + p).letter == wanted)
            return p;
    }
    return -1;
}

// Whether pitchClass leads up in key: the key's leading tone, or a secondary dominant's own.
bool isLeadingTone(const Key &key, const ChordInKey &chord, int pitchClass)
{
    if (pitchClass == leadingTone(key))
        return true;
    return isSecondaryDominant(chord) && pitchClass == pitchClassOf(rootPitchClass(key, chord) + 4);
}

} // namespace

std::string figureTextInKey(const Key &key, const ChordInKey &chord)
{
    const std::string grid = figureText(chord.chordType);
    if (rootOffset(chord.chordType) < 0)
        return grid; // no stack of thirds: no degree to read the figures from
    std::vector<std::string> shown;
    bool plusDropped = false;
    for (std::size_t start = 0; start < grid.size();) {
        const std::size_t end = std::min(grid.find(' ', start), grid.size());
        std::string figure = grid.substr(start, end - start);
        start = end + 1;
        if (figure[0] == '+') {
            // "+" alone is the third; "+6" the sixth, its "/" aside.
            const int interval = figure.size() == 1 ? 3 : figure[1] - '0';
            if (!isLeadingTone(key, chord, pitchClassAtFigure(key, chord, interval))) {
                figure.erase(0, 1);
                plusDropped = true;
                if (figure.empty())
                    continue;
            }
        }
        shown.push_back(figure);
    }
    // A first inversion is written "6" once its sixth carries no "+".
    if (plusDropped && shown == std::vector<std::string>{"6", "3"})
        shown.pop_back();
    std::string text;
    for (const std::string &figure : shown)
        text += (text.empty() ? "" : " ") + figure;
    return text;
}

} // namespace accords
