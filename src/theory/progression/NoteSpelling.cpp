// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/NoteSpelling.h"

#include "theory/PitchClass.h"

#include <array>
#include <cstdlib>

namespace accords {

namespace {

// Chooses how a sounding note is written. spellChordNote takes the letter from the note's place in
// the chord, then derives accidental and octave from that letter; needsAccidental compares the
// result with the key signature.
constexpr std::array<int, 7> NaturalPitchClass = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> SharpOrder = {3, 0, 4, 1, 5, 2, 6}; // F C G D A E B
constexpr std::array<int, 7> FlatOrder = {6, 2, 5, 1, 4, 0, 3};  // B E A D G C F

} // namespace

int keySignature(const Key &key)
{
    // By tonic, as keyName spells it.
    static const std::array<int, 12> major = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    // Each entry is the major signature three semitones higher, except mi♭ mineur, which takes six
    // flats where fa♯ majeur has six sharps.
    static const std::array<int, 12> minor = {-3, 4, -1, -6, 1, -4, 3, -2, 5, 0, -5, 2};
    const auto tonic = static_cast<std::size_t>(key.tonic);
    return key.mode == Mode::Major ? major[tonic] : minor[tonic];
}

int signatureAccidental(const Key &key, int letter)
{
    const int signature = keySignature(key);
    const auto &order = signature > 0 ? SharpOrder : FlatOrder;
    // A signature of 2 takes the first two sharps, F and C; 0 runs no step, so the order picked
    // above does not matter.
    for (int i = 0; i < std::abs(signature); ++i) {
        if (order[static_cast<std::size_t>(i)] == letter)
            return signature > 0 ? 1 : -1;
    }
    return 0;
}

int tonicLetter(const Key &key)
{
    static const std::array<int, 12> major = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    static const std::array<int, 12> minor = {0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6};
    const auto tonic = static_cast<std::size_t>(key.tonic);
    return key.mode == Mode::Major ? major[tonic] : minor[tonic];
}

WrittenNote spellChordNote(const Key &key, const ChordInKey &chord, int note)
{
    const int rootLetter = (tonicLetter(key) + chord.degree - 1) % 7;
    const int aboveRoot = pitchClassOf(note - rootPitchClass(key, chord));
    // Distances 1, 2 and 5 belong to no third, fifth or seventh and stay on the root's letter.
    int member = 0;
    if (aboveRoot == 3 || aboveRoot == 4)
        member = 2;
    else if (aboveRoot >= 6 && aboveRoot <= 8)
        member = 4;
    else if (aboveRoot >= 9)
        member = 6;
    WrittenNote written;
    written.letter = (rootLetter + member) % 7;
    // The distance from the natural letter is folded to a signed one: 11 becomes -1, a flat.
    int accidental = pitchClassOf(note - NaturalPitchClass[static_cast<std::size_t>(written.letter)]);
    if (accidental > 6)
        accidental -= 12;
    written.accidental = accidental;
    // The accidental comes off first so that the octave follows the letter: C♭ at 59 gives 60 / 12
    // - 1 = 4, not 3.
    written.octave = (note - accidental) / 12 - 1;
    return written;
}

bool needsAccidental(const Key &key, const WrittenNote &written)
{
    // This also catches naturals: F natural in sol majeur has 0 where the signature gives 1.
    return written.accidental != signatureAccidental(key, written.letter);
}

} // namespace accords
