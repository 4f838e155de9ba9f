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

// The figure that names the third of a chord without a seventh when the signature does not give
// it: the interval above the bass (3 in root position, 6 in the second inversion, 1 when the
// third is the bass) and its accidental; interval 0 when the third needs no figure.
struct AlteredThird {
    int interval = 0;
    int accidental = 0;
};

AlteredThird alteredThird(const Key &key, const ChordInKey &chord)
{
    if (seventhInterval(chord.chordType) != 0)
        return {};
    const PitchClassSet pitchClasses = chordPitchClasses(key, chord);
    const int root = rootPitchClass(key, chord);
    int third = -1;
    for (int p : {3, 4})
        if (hasPitchClass(pitchClasses, root + p))
            third = pitchClassOf(root + p);
    if (third < 0)
        return {};
    const WrittenNote written = spellChordNote(key, chord, 60 + third);
    if (written.accidental == signatureAccidental(key, written.letter))
        return {};
    const int bassLetter = spellChordNote(key, chord, 60 + bassPitchClass(key, chord)).letter;
    return {(written.letter - bassLetter + 7) % 7 + 1, written.accidental};
}

// The digits of a figure, its "+" and "/" aside.
std::string digitsOf(const std::string &figure)
{
    std::string digits;
    for (char c : figure)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

} // namespace

const char *accidentalSign(int accidental)
{
    switch (accidental) {
    case -2: return "𝄫";
    case -1: return "♭";
    case 0: return "♮";
    case 1: return "♯";
    case 2: return "𝄪";
    default: return "";
    }
}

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
    // The third's accidental, where the signature does not give it.
    const AlteredThird altered = alteredThird(key, chord);
    if (altered.interval == 3 || altered.interval == 6) {
        const std::string sign = accidentalSign(altered.accidental);
        const auto named = std::find_if(shown.begin(), shown.end(), [&altered](const std::string &figure) {
            return digitsOf(figure) == std::to_string(altered.interval);
        });
        if (named != shown.end())
            *named = sign + *named;
        else if (shown == std::vector<std::string>{"5"})
            shown = {sign}; // the root position: the sign alone stands for the third
        else
            shown.push_back(sign); // the third, at the foot of the stack
    }
    std::string text;
    for (const std::string &figure : shown)
        text += (text.empty() ? "" : " ") + figure;
    return text;
}

} // namespace accords

namespace accords {

std::string gridFigureInKey(const Key &key, int degree, int chordType)
{
    return figureTextInKey(key, {degree, chordType});
}

std::string figureTextInMode(Mode mode, const ChordInKey &chord)
{
    return figureTextInKey(Key{mode == Mode::Major ? 0 : 9, mode}, chord);
}

} // namespace accords
