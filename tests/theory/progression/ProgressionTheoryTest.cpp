// SPDX-License-Identifier: GPL-3.0-or-later
// Keys, chords in a key, the formula library and the four-voice writing with its rules.
#include "base/RandomSource.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/progression/ChordInKey.h"
#include "theory/progression/FourVoiceRealiser.h"
#include "theory/progression/Key.h"
#include "theory/progression/NoteSpelling.h"
#include "theory/progression/ProgressionDraw.h"
#include "theory/progression/ProgressionFormulas.h"
#include "theory/progression/VoiceLeadingCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using namespace accords;

namespace {

const Key CMajor = {0, Mode::Major};
const Key CMinor = {0, Mode::Minor};

} // namespace

TEST(ProgressionKey, degreesNamesAndLeadingTone)
{
    EXPECT_EQ(degreePitchClass({2, Mode::Major}, 7), 1);  // D major: C sharp
    EXPECT_EQ(degreePitchClass({9, Mode::Minor}, 7), 8);  // A minor: G sharp
    EXPECT_EQ(degreePitchClass({9, Mode::Minor}, 6), 5);  // A minor: F
    EXPECT_EQ(degreePitchClass({0, Mode::Minor}, 3), 3);  // C minor: E flat
    EXPECT_EQ(degreeOfPitchClass(CMinor, 10), 0);         // B flat is no degree of C minor
    EXPECT_EQ(degreeOfPitchClass(CMinor, 11), 7);
    EXPECT_EQ(leadingTone({7, Mode::Minor}), 6);
    EXPECT_EQ(keyName({2, Mode::Minor}), "ré mineur");
    EXPECT_EQ(keyName({3, Mode::Major}), "mi♭ majeur");
    EXPECT_EQ(keyName({8, Mode::Minor}), "sol♯ mineur");
    EXPECT_EQ(keyName({6, Mode::Major}), "fa♯ majeur");
}

// Every key: its French name, its signature, and its tonic written on the name's letter
// (la♭ majeur is no sol♯ majeur, mi♭ mineur is written with E♭, not D♯).
TEST(ProgressionKey, everyKeyNamedSignedAndSpelled)
{
    struct Row {
        int tonic;
        Mode mode;
        const char *name;
        int signature; // sharps above 0, flats below
        int letter;    // of the tonic: 0 C .. 6 B
    };
    const Mode M = Mode::Major;
    const Mode m = Mode::Minor;
    const std::vector<Row> rows = {
        {0, M, "do majeur", 0, 0},    {1, M, "ré♭ majeur", -5, 1}, {2, M, "ré majeur", 2, 1},
        {3, M, "mi♭ majeur", -3, 2},  {4, M, "mi majeur", 4, 2},   {5, M, "fa majeur", -1, 3},
        {6, M, "fa♯ majeur", 6, 3},   {7, M, "sol majeur", 1, 4},  {8, M, "la♭ majeur", -4, 5},
        {9, M, "la majeur", 3, 5},    {10, M, "si♭ majeur", -2, 6}, {11, M, "si majeur", 5, 6},
        {0, m, "do mineur", -3, 0},   {1, m, "do♯ mineur", 4, 0},  {2, m, "ré mineur", -1, 1},
        {3, m, "mi♭ mineur", -6, 2},  {4, m, "mi mineur", 1, 2},   {5, m, "fa mineur", -4, 3},
        {6, m, "fa♯ mineur", 3, 3},   {7, m, "sol mineur", -2, 4}, {8, m, "sol♯ mineur", 5, 4},
        {9, m, "la mineur", 0, 5},    {10, m, "si♭ mineur", -5, 6}, {11, m, "si mineur", 2, 6},
    };
    for (const Row &row : rows) {
        const Key key = {row.tonic, row.mode};
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keyName(key), row.name);
        EXPECT_EQ(keySignature(key), row.signature);
        const ChordInKey tonicTriad = {1, row.mode == M ? 1 : 5};
        const WrittenNote tonic = spellChordNote(key, tonicTriad, 60 + row.tonic);
        EXPECT_EQ(tonic.letter, row.letter);
        EXPECT_FALSE(needsAccidental(key, tonic)) << "the signature gives the tonic";
    }
}

// The root of each chord type comes from the table's own intervals.
TEST(ChordInKey, rootsAndSeventhsFromTheTable)
{
    const std::map<int, int> roots = {{1, 0},  {2, 8},  {3, 5},  {5, 0},  {6, 9},  {7, 5},  {9, 0},
                                      {10, 8}, {11, 5}, {12, 2}, {13, 0}, {14, 9}, {15, 5}, {16, 2},
                                      {17, 0}, {18, 9}, {19, 6}, {20, 2}, {21, 0}, {22, 8}, {23, 5},
                                      {24, 1}, {25, 0}, {26, 9}, {27, 6}, {28, 0}};
    for (const auto &[type, root] : roots)
        EXPECT_EQ(rootOffset(type), root) << "type " << type;
    EXPECT_EQ(seventhInterval(9), 10);
    EXPECT_EQ(seventhInterval(21), 11);
    EXPECT_EQ(seventhInterval(28), 9);
    EXPECT_EQ(seventhInterval(2), 0);
}

TEST(ChordInKey, notesGiveBackDegreeAndType)
{
    struct Case {
        Key key;
        std::vector<int> notes;
        ChordInKey expected;
    };
    const std::vector<Case> cases = {
        {CMajor, {48, 55, 64, 72}, {1, 1}},   // C G E C
        {CMajor, {50, 54, 57, 60}, {2, 9}},   // D F# A C: the dominant of the dominant is II
        {CMajor, {53, 57, 60, 62}, {2, 14}},  // F A C D: II 6 5
        {CMajor, {47, 50, 53, 57}, {7, 17}},  // B D F A: VII 7, half-diminished
        {CMinor, {47, 50, 53, 56}, {7, 28}},  // B D F A flat: diminished seventh
        {CMinor, {53, 56, 62, 62}, {2, 26}},  // F A flat D: II 6 in minor
        {{2, Mode::Minor}, {45, 61, 64, 67}, {5, 9}}, // A C# E G in D minor
        {CMajor, {55, 60, 64, 72}, {1, 3}},   // the cadential six-four is I
    };
    for (const Case &c : cases) {
        const ChordInKey got = chordOfNotes(c.key, c.notes);
        EXPECT_EQ(got.degree, c.expected.degree) << c.notes[0];
        EXPECT_EQ(got.chordType, c.expected.chordType) << c.notes[0];
    }
}

TEST(ProgressionFormulas, libraryIsWellFormedAndLevelledByItsChords)
{
    const auto &library = progressionFormulas();
    ASSERT_GE(library.size(), 40U);
    std::map<std::pair<int, Mode>, int> perLevelAndMode;
    for (const ProgressionFormula &f : library) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_GE(f.chords.size(), std::size_t(ShortestFormula));
        EXPECT_LE(f.chords.size(), std::size_t(LongestFormula));
        int level = 0;
        for (const ChordInKey &c : f.chords) {
            const int l = chordLevel(f.mode, c);
            EXPECT_GT(l, 0) << "degree " << c.degree << " type " << c.chordType;
            level = std::max(level, l);
            // Every chord but a secondary dominant is the key's own.
            if (!isSecondaryDominant(c)) {
                for (int tonic = 0; tonic < 12; ++tonic) {
                    const Key key = {tonic, f.mode};
                    const PitchClassSet pcs = chordPitchClasses(key, c);
                    for (int p = 0; p < 12; ++p) {
                        if (hasPitchClass(pcs, p)) {
                            EXPECT_NE(degreeOfPitchClass(key, p), 0);
                        }
                    }
                }
            }
        }
        EXPECT_EQ(f.level, level) << "the level is that of its newest chord";
        ++perLevelAndMode[{f.level, f.mode}];
    }
    for (int level = 1; level <= ProgressionLevels; ++level)
        for (Mode mode : {Mode::Major, Mode::Minor})
            EXPECT_GE((perLevelAndMode[{level, mode}]), 3) << level;
}

TEST(ProgressionFormulas, everyFormulaReachableAtItsLevelAndNoneAbove)
{
    const auto &library = progressionFormulas();
    for (int level = 1; level <= ProgressionLevels; ++level) {
        for (ModeChoice modes : {ModeChoice::Major, ModeChoice::Minor, ModeChoice::Both}) {
            RandomSource random(static_cast<std::uint32_t>(100 + level));
            std::set<int> drawn;
            for (int i = 0; i < 3000; ++i)
                drawn.insert(drawFormula(level, modes, random));
            for (std::size_t i = 0; i < library.size(); ++i) {
                const bool modeFits = modes == ModeChoice::Both
                                      || (modes == ModeChoice::Major) == (library[i].mode == Mode::Major);
                const bool expected = library[i].level <= level && modeFits;
                EXPECT_EQ(drawn.count(static_cast<int>(i)) == 1, expected)
                    << library[i].name << " level " << level;
            }
        }
    }
}

TEST(ProgressionFormulas, gridRowsOfEachLevel)
{
    EXPECT_EQ(lastGridRowOfLevel(1), 2);
    EXPECT_EQ(lastGridRowOfLevel(2), 7);  // VII6 is a diminished triad
    EXPECT_EQ(lastGridRowOfLevel(4), 7);
}

TEST(FourVoiceRealiser, drawnProgressionKeepsItsKeyAndCadence)
{
    RandomSource random(5);
    for (int i = 0; i < 50; ++i) {
        const Progression p = drawProgression(3, ModeChoice::Minor, random);
        EXPECT_EQ(p.key.mode, Mode::Minor);
        EXPECT_LE(progressionFormulas()[static_cast<std::size_t>(p.formula)].level, 3);
        EXPECT_EQ(p.voices.size(), p.chords.size());
        EXPECT_TRUE(voiceLeadingFaults(p.key, keyCadence(Mode::Minor), p.cadence).empty());
    }
}

TEST(NoteSpelling, lettersAccidentalsAndSignatures)
{
    const Key dMinor = {2, Mode::Minor};
    EXPECT_EQ(keySignature(dMinor), -1);
    EXPECT_EQ(keySignature({6, Mode::Major}), 6);
    EXPECT_EQ(keySignature({3, Mode::Minor}), -6);
    EXPECT_EQ(signatureAccidental(dMinor, 6), -1); // B flat
    EXPECT_EQ(signatureAccidental({2, Mode::Major}, 0), 1); // C sharp
    EXPECT_EQ(signatureAccidental({2, Mode::Major}, 4), 0);
    struct Case {
        Key key;
        ChordInKey chord;
        int note;
        WrittenNote written;
        bool accidentalDrawn;
    };
    const std::vector<Case> cases = {
        {dMinor, {5, 1}, 61, {0, 1, 4}, true},          // C sharp 4, the raised leading tone
        {dMinor, {5, 1}, 57, {5, 0, 3}, false},         // A3
        {dMinor, {2, 26}, 58, {6, -1, 3}, false},       // B flat 3 by the signature
        {CMajor, {2, 9}, 66, {3, 1, 4}, true},          // F sharp in D F# A C, not G flat
        {{8, Mode::Minor}, {5, 1}, 67, {3, 2, 4}, true}, // G# minor's leading tone: F double sharp 4
        {{1, Mode::Major}, {1, 1}, 61, {1, -1, 4}, false}, // D flat 4 in D flat major
        // The diminished seventh stacks its letters in thirds: B D F A flat, E# G# B D.
        {CMinor, {7, 28}, 68, {5, -1, 4}, false},          // A flat 4, not G sharp
        {CMinor, {7, 28}, 59, {6, 0, 3}, true},            // B natural 3 against the signature
        {{6, Mode::Minor}, {7, 28}, 65, {2, 1, 4}, true},  // E sharp 4 in F# minor, not F
        {{6, Mode::Minor}, {7, 28}, 62, {1, 0, 4}, false}, // D 4
        {{3, Mode::Minor}, {5, 9}, 62, {1, 0, 4}, true},   // E flat minor's leading tone: D natural
        {{3, Mode::Minor}, {6, 1}, 59, {0, -1, 4}, false}, // its VI: C flat 4, not B 3
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(spellChordNote(c.key, c.chord, c.note), c.written) << i;
        EXPECT_EQ(needsAccidental(c.key, c.written), c.accidentalDrawn) << i;
    }
    // B3 over C4: a B sharp is written below the C it sounds as.
    EXPECT_EQ((WrittenNote{6, 1, 3}.staffStep()), 27);
    EXPECT_EQ(spellChordNote({1, Mode::Minor}, {5, 1}, 60), (WrittenNote{6, 1, 3})); // B#3 in C# minor
}

// The formulas are what their names say: the four positions of V7 each resolved; the marche a
// two-chord model repeated twice a step lower, each link a seventh; VII6 not named «sixte
// sensible» (French treatises give that name to V+6). A renamed or rewritten formula keeps its
// index, which the history's dictations keep.
TEST(ProgressionFormulas, trueToTheirNames)
{
    const auto &library = progressionFormulas();
    const auto formula = [&library](std::size_t index, std::string_view name, Mode mode) -> const ProgressionFormula & {
        EXPECT_EQ(library[index].name, name);
        EXPECT_EQ(library[index].mode, mode);
        return library[index];
    };
    const ProgressionFormula &positions = formula(40, "Les quatre positions", Mode::Minor);
    for (int type : {9, 10, 11, 12}) {
        const auto it = std::find(positions.chords.begin(), positions.chords.end(), ChordInKey{5, type});
        ASSERT_NE(it, positions.chords.end()) << type;
        ASSERT_NE(it + 1, positions.chords.end()) << type;
        EXPECT_EQ((it + 1)->degree, 1) << type;
    }
    const ProgressionFormula &marche = formula(44, "Marche de quintes et septièmes", Mode::Major);
    ASSERT_GE(marche.marche.links, 3);
    for (int link = 0; link < marche.marche.links; ++link) {
        for (int c = 0; c < marche.marche.modelLength; ++c) {
            const auto at = static_cast<std::size_t>(marche.marche.first + link * marche.marche.modelLength + c);
            const ChordInKey &model = marche.chords[static_cast<std::size_t>(marche.marche.first + c)];
            EXPECT_EQ(marche.chords[at].degree, (model.degree - 1 - link + 7) % 7 + 1) << at;
        }
        const auto second = static_cast<std::size_t>(marche.marche.first + link * marche.marche.modelLength + 1);
        EXPECT_NE(seventhInterval(marche.chords[second].chordType), 0) << second;
    }
    for (std::size_t index : {19U, 28U}) {
        const ProgressionFormula &f = formula(index, "Quinte diminuée renversée", index == 19 ? Mode::Major : Mode::Minor);
        EXPECT_NE(std::find(f.chords.begin(), f.chords.end(), ChordInKey{7, 26}), f.chords.end());
    }
    formula(55, "Quintes descendantes et septièmes", Mode::Minor);
    for (const ProgressionFormula &f : library)
        EXPECT_NE(f.name, "Sixte sensible");
}
