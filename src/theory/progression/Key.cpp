// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/Key.h"

#include "theory/PitchClass.h"

#include <array>
#include <cassert>

namespace accords {

namespace {

// Reads a key as a tonic plus one of two seven-note scales, and gives its degrees and names.
// degreeOfPitchClass searches through degreePitchClass, so both directions follow the same tables.
constexpr std::array<int, 7> MajorScale = {0, 2, 4, 5, 7, 9, 11};
// The last step is 11, not 10, so in la mineur sol♯ is degree 7 (9 + 11 = 20, wrapped to 8) while
// sol natural has no degree.
constexpr std::array<int, 7> MinorScale = {0, 2, 3, 5, 7, 8, 11};

} // namespace

int degreePitchClass(const Key &key, int degree)
{
    assert(degree >= 1 && degree <= 7);
    const auto &scale = key.mode == Mode::Major ? MajorScale : MinorScale;
    return (key.tonic + scale[static_cast<std::size_t>(degree - 1)]) % 12;
}

int degreeOfPitchClass(const Key &key, int pitchClass)
{
    for (int degree = 1; degree <= 7; ++degree) {
        // The argument is reduced here, so callers may pass a plain note number or sum, as
        // chordOfNotes does.
        if (degreePitchClass(key, degree) == pitchClassOf(pitchClass))
            return degree;
    }
    return 0;
}

int leadingTone(const Key &key)
{
    return (key.tonic + 11) % 12;
}

std::string keyName(const Key &key)
{
    // The usual spelling of each tonic: flats for the flat keys, sharps where the minor key
    // is written with them (do♯, sol♯ mineur).
    static const std::array<const char *, 12> majorTonics = {
        "do", "ré♭", "ré", "mi♭", "mi", "fa", "fa♯", "sol", "la♭", "la", "si♭", "si"};
    static const std::array<const char *, 12> minorTonics = {
        "do", "do♯", "ré", "mi♭", "mi", "fa", "fa♯", "sol", "sol♯", "la", "si♭", "si"};
    // The tonic indexes the tables directly and must already lie in 0 .. 11.
    const auto tonic = static_cast<std::size_t>(key.tonic);
    std::string name = key.mode == Mode::Major ? majorTonics[tonic] : minorTonics[tonic];
    name += key.mode == Mode::Major ? " majeur" : " mineur";
    return name;
}

const char *modeWord(Mode mode)
{
    return mode == Mode::Major ? "major" : "minor";
}

const char *degreeNumeral(int degree)
{
    static const std::array<const char *, 7> numerals = {"I", "II", "III", "IV", "V", "VI", "VII"};
    assert(degree >= 1 && degree <= 7);
    return numerals[static_cast<std::size_t>(degree - 1)];
}

} // namespace accords
