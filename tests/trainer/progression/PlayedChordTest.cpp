// SPDX-License-Identifier: GPL-3.0-or-later
// Chords played on a keyboard as the progression exercise's answers: degree and figure in a key, or nothing.
#include "base/RandomSource.h"
#include "theory/ChordTable.h"
#include "theory/Voicing.h"
#include "theory/progression/ProgressionDraw.h"
#include "trainer/progression/PlayedChord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace accords;

namespace {

// Two tests drive playedChordInKey, which turns a set of sounding notes into a degree and a chord
// type within a key, or into an empty optional. The first walks a hand-written table of note sets,
// including ones that must give no answer. The second goes the other way: it builds notes from
// known chords, first out of the formula table and then out of drawn progressions, and expects the
// starting chord back. These keys serve the table, and their first value is the tonic's pitch
// class: 0 is do, 9 is la.
constexpr Key CMajor{0, Mode::Major};
constexpr Key AMinor{9, Mode::Minor};
constexpr Key EFlatMajor{3, Mode::Major};
constexpr Key FSharpMinor{6, Mode::Minor};

TEST(PlayedChordTest, degreeAndFigureOfChordsInAKey)
{
    const struct {
        const char *what;
        Key key;
        // The level limits which chord types are accepted: {43, 59, 62, 65} gives type 9 at level
        // 3 and nothing at level 1.
        int level;
        // Order is free and the lowest note is the bass: {67, 36, 76, 48, 60} is read over 36, so
        // it stays in root position.
        std::vector<int> notes;
        // The inversion lives in the type and the degree follows the root, not the bass: {52, 55,
        // 60} has mi lowest, yet it is degree 1 with type 2.
        std::optional<ChordInKey> answer;
    } cases[] = {
        {"I 5 in close position", CMajor, 1, {48, 52, 55}, ChordInKey{1, 1}},
        {"I 5 spread, bass doubled, any order", CMajor, 1, {67, 36, 76, 48, 60}, ChordInKey{1, 1}},
        {"I 6", CMajor, 1, {52, 55, 60}, ChordInKey{1, 2}},
        {"IV 6", CMajor, 1, {57, 60, 65, 72}, ChordInKey{4, 2}},
        {"V 64", CMajor, 2, {50, 55, 59}, ChordInKey{5, 3}},
        {"II 5", CMajor, 2, {50, 53, 57}, ChordInKey{2, 5}},
        {"VI 6", CMajor, 2, {48, 52, 57}, ChordInKey{6, 6}},
        {"VII 6 (diminished)", CMajor, 2, {50, 53, 59}, ChordInKey{7, 26}},
        {"III 5: no level asks it, the buttons could still press it", CMajor, 1, {52, 55, 59}, ChordInKey{3, 5}},
        {"V 7+", CMajor, 3, {43, 59, 62, 65}, ChordInKey{5, 9}},
        {"V 7+ without its fifth, as four voices write it", CMajor, 3, {43, 59, 65, 67}, ChordInKey{5, 9}},
        {"V 65/", CMajor, 3, {47, 50, 53, 55}, ChordInKey{5, 10}},
        {"V +6", CMajor, 3, {50, 53, 55, 59}, ChordInKey{5, 11}},
        {"V +4", CMajor, 3, {53, 55, 59, 62}, ChordInKey{5, 12}},
        {"II 7 (minor seventh)", CMajor, 4, {50, 53, 57, 60}, ChordInKey{2, 13}},
        {"IV 7 (major seventh)", CMajor, 4, {53, 57, 60, 64}, ChordInKey{4, 21}},
        {"dominant of V: its root is II", CMajor, 4, {50, 54, 57, 60}, ChordInKey{2, 9}},
        {"dominant of IV, first inversion: its root is I", CMajor, 4, {52, 55, 58, 60}, ChordInKey{1, 10}},
        {"minor: I 5", AMinor, 1, {45, 48, 52}, ChordInKey{1, 5}},
        {"minor: V 5 with the raised leading tone", AMinor, 1, {52, 56, 59}, ChordInKey{5, 1}},
        {"minor: V 6", AMinor, 1, {56, 59, 64}, ChordInKey{5, 2}},
        {"minor: III 5 (major, on do)", AMinor, 1, {48, 52, 55}, ChordInKey{3, 1}},
        {"minor: II 6 (diminished)", AMinor, 2, {50, 53, 59}, ChordInKey{2, 26}},
        {"minor: VII 7/ (diminished seventh)", AMinor, 4, {56, 59, 62, 65}, ChordInKey{7, 28}},
        {"minor: II 75/ (half-diminished)", AMinor, 4, {47, 50, 53, 57}, ChordInKey{2, 17}},
        {"minor: V 7+ with the leading tone", AMinor, 3, {52, 56, 59, 62}, ChordInKey{5, 9}},
        {"other keys: V 6 of mi♭", EFlatMajor, 1, {50, 53, 58}, ChordInKey{5, 2}},
        {"other keys: V 2 of fa♯ minor", FSharpMinor, 3, {47, 49, 53, 56}, ChordInKey{5, 12}},
        // Nothing: the set names no chord type.
        {"augmented triad", CMajor, 4, {48, 52, 56}, std::nullopt},
        {"a cluster", CMajor, 4, {60, 61, 62}, std::nullopt},
        {"a single note", CMajor, 4, {60}, std::nullopt},
        {"one pitch class in octaves", CMajor, 4, {48, 60, 72}, std::nullopt},
        {"no note", CMajor, 4, {}, std::nullopt},
        // Nothing: the root is outside the key's scale.
        {"major: a triad on mi♭", CMajor, 1, {51, 55, 58}, std::nullopt},
        {"minor: a triad on the natural seventh (sol)", AMinor, 1, {43, 47, 50}, std::nullopt},
        {"minor: a triad on the natural seventh (sol), in a minor key's own level", AMinor, 4, {43, 47, 50},
         std::nullopt},
        // Nothing: the level's grid does not show the type's row.
        {"V 7+ at level 1", CMajor, 1, {43, 59, 62, 65}, std::nullopt},
        {"a suspension at level 4 (the last row)", CMajor, 4, {48, 53, 55}, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<ChordInKey> got = playedChordInKey(c.key, c.level, c.notes);
        // Both sides must agree on having an answer before either is dereferenced below; a
        // mismatch stops the whole test here.
        ASSERT_EQ(got.has_value(), c.answer.has_value()) << c.what;
        if (got) {
            EXPECT_EQ(got->degree, c.answer->degree) << c.what;
            EXPECT_EQ(got->chordType, c.answer->chordType) << c.what;
        }
    }
}

// Every chord of every formula, in every key of its mode and in every voicing of the chord
// table over its bass (doubled an octave down), gives back its degree and figure at its own
// level; so do the four voices the exercise plays.
TEST(PlayedChordTest, everyChordTheLevelsAskIsAnsweredAsAsked)
{
    for (const ProgressionFormula &formula : progressionFormulas()) {
        for (int tonic = 0; tonic < 12; ++tonic) {
            const Key key{tonic, formula.mode};
            for (const ChordInKey &chord : formula.chords) {
                // 48 is a do, so adding the pitch class keeps the bass on the right note: pitch
                // class 7 gives 55.
                const int bass = 48 + bassPitchClass(key, chord);
                // Voicings are numbered from 1, so the upper bound is included.
                for (int voicing = 1; voicing <= VoicingsPerChordType; ++voicing) {
                    std::vector<int> notes = chordNotesOf(chordVoicing(chord.chordType, voicing), bass);
                    // An octave lower keeps the bass's pitch class, so the inversion does not
                    // change: 55 is doubled by 43. It is added last, which also puts the new
                    // lowest note at the end of the list.
                    notes.push_back(bass - 12);
                    const std::optional<ChordInKey> got = playedChordInKey(key, formula.level, notes);
                    ASSERT_TRUE(got.has_value()) << formula.name << " in " << keyName(key) << ", "
                                                 << degreeNumeral(chord.degree) << " type " << chord.chordType
                                                 << ", voicing " << voicing;
                    EXPECT_EQ(*got, chord) << formula.name << " in " << keyName(key) << ", voicing " << voicing;
                }
            }
        }
    }
    // A fixed seed makes a failing draw come back on the next run.
    RandomSource random(25);
    for (int level = 1; level <= ProgressionLevels; ++level) {
        for (int draw = 0; draw < 40; ++draw) {
            const Progression progression = drawProgression(level, ModeChoice::Both, random);
            // Chords and voices run in parallel: voices[i] are the four notes that realise
            // chords[i].
            for (std::size_t i = 0; i < progression.chords.size(); ++i) {
                const FourVoices &voices = progression.voices[i];
                // The level asked for is the one passed back, since a chord type outside its grid
                // would give no answer.
                const std::optional<ChordInKey> got =
                    playedChordInKey(progression.key, level, std::vector<int>(voices.begin(), voices.end()));
                ASSERT_TRUE(got.has_value()) << keyName(progression.key) << ", chord " << i + 1;
                EXPECT_EQ(*got, progression.chords[i]) << keyName(progression.key) << ", chord " << i + 1;
            }
        }
    }
}

} // namespace
