// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of four-part writing as a classe d'écriture teaches them, on plain values: what a
// chord, a move between two chords and a voice over three chords break. The rule checker words
// them; the realiser holds them as constraints.
#pragma once

#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"

#include <array>
#include <vector>

namespace accords {

enum class Rule {
    // One chord.
    OutOfRange,          // voice
    Crossing,            // voice, the voice above
    WideUpperSpacing,    // voice, the voice above: more than an octave
    IncompleteOrForeign,
    WrongBass,
    LeadingToneDoubled,
    SixFourBassNotDoubled,
    MajorThirdDoubled, // the third of I, IV or V in root position, in major
    // A move between two chords.
    ConsecutiveOctaves,      // lower voice, upper voice
    ConsecutiveFifths,       // lower voice, upper voice
    DirectOctave,            // bass, soprano
    DirectFifth,             // bass, soprano
    LeadingToneNotRising,    // voice
    SecondaryLeadingToneNotRising, // voice
    SeventhNotFalling,       // voice
    SeventhNotPrepared,      // voice: a seventh other than the dominant's or VII's, not held from the chord before
    ThirdOfSixNotDoubled,    // V to VI
    CadentialSixthNotFalling,  // voice
    CadentialFourthNotFalling, // voice
    SixFourFourthByLeap,       // voice
    DiminishedFifthNotInward,  // lower voice, upper voice
    AugmentedFourthNotOutward, // lower voice, upper voice
    FifthOfSeventhNotFalling,  // voice: the fifth of VII (VII7) falls by step
    Overlap,                   // lower voice, upper voice: one passes the other's previous note
    DiminishedToPerfectFifth,  // bass, voice
    AugmentedSecond,           // voice
    AugmentedFourth,           // voice
    AugmentedFifth,            // voice
    MelodicSeventh,            // voice
    LeapOverOctave,            // voice
    AllVoicesSameDirection,
    // A voice over three chords.
    DiminishedLeapNotTurningBack, // voice
    PassingSixFourNotByStep,      // a passing six-four: no voice against the bass by step, or the soprano leaping
    // A marche.
    MarcheNotRepeated,            // voice: a copy does not repeat the model's motion
};

struct RuleBreak {
    Rule rule;
    int voice = -1;      // the voice (or the lower of two), -1 when the whole chord
    int otherVoice = -1; // the upper of two voices, else -1
    friend bool operator==(const RuleBreak &, const RuleBreak &) = default;
};

// What the rules need to know of one chord in its key, worked out once.
struct ChordContext {
    Key key;
    ChordInKey chord;
    PitchClassSet pitchClasses = 0;
    int toneCount = 0;
    int bass = 0;
    int root = 0;
    int third = -1;
    int fifth = -1;
    int seventh = -1;
    bool secondaryDominant = false;
    bool sixFour = false; // a triad over its fifth
    // The leading tone this chord must lead up, and the tonic it rises to (the key's, or a
    // secondary dominant's own), or -1 when it has none.
    int leadingTone = -1;
    int leadingTarget = -1;
    // How each pitch class of the chord is written: its letter (0 C .. 6 B) and accidental.
    std::array<int, 12> letter{};
    std::array<int, 12> accidental{};
};

ChordContext chordContext(const Key &key, const ChordInKey &chord);

// Diatonic steps from C0 of note as chord writes it: a line or space a step on the staff.
int writtenStep(const ChordContext &chord, int note);

// Each function tells whether a rule is broken. With out, it adds every break to it; without
// (nullptr), it stops at the first: the realiser's way.
bool chordBreaks(const ChordContext &chord, const FourVoices &v, std::vector<RuleBreak> *out);
bool moveBreaks(const ChordContext &from, const ChordContext &to, const FourVoices &p, const FourVoices &q,
                std::vector<RuleBreak> *out);
// A diminished melodic interval from a to b turns back inward from b to c.
bool threeChordBreaks(const ChordContext &a, const ChordContext &b, const FourVoices &p, const FourVoices &q,
                      const FourVoices &r, std::vector<RuleBreak> *out);

// Whether note (of chord) lies one diatonic step per link below model (of modelChord): a
// marche's copy of the model's note.
bool repeatsModel(const ChordContext &modelChord, int model, const ChordContext &chord, int note, int links);

// Whether a voice leaps from p to q by a diminished interval (third, fourth, fifth, seventh),
// which the next move must answer by turning back inward.
bool isDiminishedLeap(const ChordContext &from, const ChordContext &to, int p, int q);

} // namespace accords
