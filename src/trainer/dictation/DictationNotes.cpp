// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/dictation/DictationNotes.h"

#include "theory/PitchClass.h"

#include <array>

namespace accords {

namespace {

// Converts between MIDI pitches and written notes, and names them in French. spellPitch() chooses
// a letter and onLetter() derives the accidental and octave that make it sound the pitch;
// pitchOf() goes the other way. The semitones of the seven natural letters, do to si, serve both
// directions.
constexpr std::array<int, 7> NaturalPitchClass = {0, 2, 4, 5, 7, 9, 11};

// written with letter, sounding pitch: its accidental (-2 .. 2) and octave.
WrittenNote onLetter(int letter, int pitch)
{
    // The distance above the natural letter is 0 to 11; beyond 6 it is read as a flat, so 59
    // written on do gives 11, then -1.
    int accidental = pitchClassOf(pitch - NaturalPitchClass[static_cast<std::size_t>(letter)]);
    if (accidental > 6)
        accidental -= 12;
    WrittenNote written;
    written.letter = letter;
    written.accidental = accidental;
    // The accidental is removed before dividing, so the octave is the letter's: 59 as do bémol is
    // 60 / 12 - 1 = 4, where 59 itself would give 3.
    written.octave = (pitch - accidental) / 12 - 1;
    return written;
}

} // namespace

int pitchOf(const WrittenNote &written)
{
    return (written.octave + 1) * 12 + NaturalPitchClass[static_cast<std::size_t>(written.letter)] + written.accidental;
}

WrittenNote spellPitch(const Key &key, int pitch, bool upwards)
{
    // Notes of the key come first, so they keep its letters: in sol majeur 66 is degree 7, (4 + 7
    // - 1) % 7 = 3, hence fa dièse. Degree 0 falls through to the naturals, then to the black
    // keys.
    const int degree = degreeOfPitchClass(key, pitchClassOf(pitch));
    if (degree != 0)
        return onLetter((tonicLetter(key) + degree - 1) % 7, pitch);
    for (int letter = 0; letter < 7; ++letter) {
        if (NaturalPitchClass[static_cast<std::size_t>(letter)] == pitchClassOf(pitch))
            return onLetter(letter, pitch);
    }
    // A black key outside the key: the sharp of the letter below, or the flat of the one above.
    for (int letter = 0; letter < 7; ++letter) {
        if (pitchClassOf(NaturalPitchClass[static_cast<std::size_t>(letter)] + (upwards ? 1 : -1)) == pitchClassOf(pitch))
            return onLetter(letter, pitch);
    }
    return onLetter(0, pitch);
}

const char *frenchLetterName(int letter)
{
    static const std::array<const char *, 7> names = {"do", "ré", "mi", "fa", "sol", "la", "si"};
    return names[static_cast<std::size_t>(((letter % 7) + 7) % 7)];
}

std::string frenchNoteName(const WrittenNote &written)
{
    static const std::array<const char *, 5> accidentals = {" double bémol", " bémol", "", " dièse", " double dièse"};
    // The accidental must lie in -2 .. 2, as it indexes the five names after adding 2.
    return std::string(frenchLetterName(written.letter)) + accidentals[static_cast<std::size_t>(written.accidental + 2)]
           + " " + std::to_string(written.octave);
}

std::string frenchNoteNameInKey(const Key &key, const WrittenNote &written)
{
    // A plain letter would be read with the signature's accidental, so the natural is said aloud.
    if (written.accidental == 0 && signatureAccidental(key, written.letter) != 0)
        return std::string(frenchLetterName(written.letter)) + " bécarre " + std::to_string(written.octave);
    return frenchNoteName(written);
}

std::string frenchPitchName(const Key &key, int pitch)
{
    // No direction of movement exists here, so the signature chooses: zero or more spells a black
    // key outside the key as a sharp, below zero as a flat.
    return frenchNoteName(spellPitch(key, pitch, keySignature(key) >= 0));
}

} // namespace accords
