// SPDX-License-Identifier: GPL-3.0-or-later
// The figure shown for each chord in its key: the grid's, but the "+" only on the leading tone
// (the key's, or a secondary dominant's own), and the accidental of a triad's third that the
// signature does not give (V in minor: "♯", "♮" or "𝄪" as the key needs).
#include "theory/ChordTable.h"
#include "theory/ChordTypeNames.h"
#include "theory/progression/FigureInKey.h"
#include "theory/progression/ProgressionFormulas.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace accords;

TEST(FigureInKey, everyChordOfTheLibraryInBothModes)
{
    struct Row {
        Mode mode;
        ChordInKey chord;
        const char *figure;
    };
    const Mode M = Mode::Major;
    const Mode m = Mode::Minor;
    const std::vector<Row> rows = {
        // Triads: plain figures in both modes.
        {M, {1, 1}, "5"}, {M, {1, 2}, "6"}, {M, {1, 3}, "6 4"}, {M, {2, 5}, "5"}, {M, {2, 6}, "6"},
        {M, {4, 1}, "5"}, {M, {4, 2}, "6"}, {M, {4, 3}, "6 4"}, {M, {5, 1}, "5"}, {M, {5, 2}, "6"},
        {M, {5, 3}, "6 4"}, {M, {6, 5}, "5"}, {m, {1, 5}, "5"}, {m, {1, 6}, "6"}, {m, {1, 7}, "6 4"},
        {m, {4, 5}, "5"}, {m, {4, 6}, "6"}, {m, {5, 2}, "6"}, {m, {6, 1}, "5"},
        // The dominant seventh: its "+" is the leading tone, on V and on a secondary dominant.
        {M, {5, 9}, "7 +"}, {M, {5, 10}, "6 5/"}, {M, {5, 11}, "+6"}, {M, {5, 12}, "+4"},
        {m, {5, 9}, "7 +"}, {m, {5, 10}, "6 5/"}, {m, {5, 11}, "+6"}, {m, {5, 12}, "+4"},
        {M, {2, 9}, "7 +"}, {M, {2, 10}, "6 5/"}, {M, {1, 9}, "7 +"}, {M, {1, 12}, "+4"},
        {m, {2, 9}, "7 +"}, {m, {1, 9}, "7 +"},
        // The sevenths of II and IV, and of VII.
        {M, {2, 13}, "7"}, {M, {2, 14}, "6 5"}, {M, {2, 15}, "4 3"}, {M, {2, 16}, "2"}, {M, {4, 21}, "7"},
        {M, {7, 17}, "7 5/"}, {M, {7, 25}, "5/"}, {M, {3, 13}, "7"}, {m, {2, 17}, "7 5/"}, {m, {7, 28}, "7/"},
        // The diminished triad: the sixth of VII6 is the leading tone, that of II6 in minor not.
        {M, {7, 26}, "+6 3"}, {m, {7, 26}, "+6 3"}, {m, {2, 26}, "6"},
        // The half-diminished seventh on II in minor: no leading tone among its figures.
        {m, {2, 18}, "6 5"}, {m, {2, 19}, "4 3"}, {m, {2, 20}, "2"},
        // The six-four of a diminished triad: VII's fourth is the leading tone, II's in minor not.
        {M, {7, 27}, "6 +4"}, {m, {2, 27}, "6 4"},
    };
    // V and V6/4 in minor: the sign of the raised leading tone, by key (below).
    std::set<std::tuple<Mode, int, int>> inTable = {{m, 5, 1}, {m, 5, 3}};
    for (const Row &row : rows) {
        inTable.insert({row.mode, row.chord.degree, row.chord.chordType});
        for (int tonic = 0; tonic < 12; ++tonic) {
            const Key key = {tonic, row.mode};
            EXPECT_EQ(figureTextInKey(key, row.chord), row.figure)
                << keyName(key) << ", " << degreeNumeral(row.chord.degree) << " type " << row.chord.chordType;
        }
    }
    for (const ProgressionFormula &f : progressionFormulas())
        for (const ChordInKey &c : f.chords)
            EXPECT_EQ(inTable.count({f.mode, c.degree, c.chordType}), 1U)
                << f.name << ": " << degreeNumeral(c.degree) << " type " << c.chordType << " has no row";
}

// The raised leading tone of a minor key, figured as its signature needs it: a sharp where the
// signature has the seventh degree natural, a natural where it has it flat, a double sharp where
// it has it sharp; alone under V, before the 6 of V6/4, nowhere in V6 (the bass carries it).
TEST(FigureInKey, theThirdOfVInMinorShowsItsAccidental)
{
    const std::vector<std::pair<int, const char *>> signs = {
        {0, "♮"}, {1, "♯"}, {2, "♯"}, {3, "♮"}, {4, "♯"}, {5, "♮"},
        {6, "♯"}, {7, "♯"}, {8, "𝄪"}, {9, "♯"}, {10, "♮"}, {11, "♯"},
    };
    for (const auto &[tonic, sign] : signs) {
        const Key key = {tonic, Mode::Minor};
        SCOPED_TRACE(keyName(key));
        EXPECT_EQ(figureTextInKey(key, {5, 1}), sign);
        EXPECT_EQ(figureTextInKey(key, {5, 3}), std::string(sign) + "6 4");
        EXPECT_EQ(figureTextInKey(key, {5, 2}), "6");
        EXPECT_EQ(figureTextInKey(key, {5, 9}), "7 +");
        // In the major key of the same tonic the leading tone is the signature's own.
        EXPECT_EQ(figureTextInKey({tonic, Mode::Major}, {5, 1}), "5");
        EXPECT_EQ(figureTextInKey({tonic, Mode::Major}, {5, 3}), "6 4");
    }
    // What counts every key together writes them in la mineur.
    EXPECT_EQ(figureTextInMode(Mode::Minor, {5, 1}), "♯");
    EXPECT_EQ(figureTextInMode(Mode::Minor, {5, 3}), "♯6 4");
    EXPECT_EQ(figureTextInMode(Mode::Major, {5, 1}), "5");
}

// Every cell of the grid on every degree, in do majeur and la mineur (no signature, so that
// every altered third shows): the cells whose figure in the key is not the grid's own, each
// with the figure shown; every other cell shows the grid's figure.
TEST(FigureInKey, everyCellOnEveryDegreeInBothModes)
{
    struct Cell {
        int degree;
        int chordType;
        const char *figure;
    };
    // The "+" of the half-diminished seventh's inversions and of the diminished triad's sixth
    // and fourth stands only where it is the leading tone: on VII.
    const auto plusOffUnlessOnVII = [](std::vector<Cell> cells) {
        for (int degree = 1; degree <= 6; ++degree) {
            cells.push_back({degree, 18, "6 5"});
            cells.push_back({degree, 19, "4 3"});
            cells.push_back({degree, 20, "2"});
            cells.push_back({degree, 26, "6"});
        }
        return cells;
    };
    // A major triad on II, III, VI, VII of the major key has a sharpened third; a minor one on
    // I, IV, V a flattened one (its six-four's fourth losing the "+" with the triad's).
    const std::vector<Cell> inMajor = plusOffUnlessOnVII({
        {1, 5, "♭"}, {1, 7, "♭6 4"}, {1, 8, "♭3"}, {1, 25, "5/ ♭"}, {1, 27, "♭6 4"},
        {2, 1, "♯"}, {2, 3, "♯6 4"}, {2, 4, "♯3"}, {2, 27, "6 4"},
        {3, 1, "♯"}, {3, 3, "♯6 4"}, {3, 4, "♯3"}, {3, 27, "6 4"},
        {4, 5, "♭"}, {4, 7, "♭6 4"}, {4, 8, "♭3"}, {4, 25, "5/ ♭"}, {4, 27, "♭6 4"},
        {5, 5, "♭"}, {5, 7, "♭6 4"}, {5, 8, "♭3"}, {5, 25, "5/ ♭"}, {5, 27, "♭6 4"},
        {6, 1, "♯"}, {6, 3, "♯6 4"}, {6, 4, "♯3"}, {6, 27, "6 4"},
        {7, 1, "♯"}, {7, 3, "♯6 4"}, {7, 4, "♯3"},
    });
    // The harmonic minor: a major triad on I, II, IV, V, VII, a minor one on III and VI.
    const std::vector<Cell> inMinor = plusOffUnlessOnVII({
        {1, 1, "♯"}, {1, 3, "♯6 4"}, {1, 4, "♯3"}, {1, 27, "6 4"},
        {2, 1, "♯"}, {2, 3, "♯6 4"}, {2, 4, "♯3"}, {2, 27, "6 4"},
        {3, 5, "♭"}, {3, 7, "♭6 4"}, {3, 8, "♭3"}, {3, 25, "5/ ♭"}, {3, 27, "♭6 4"},
        {4, 1, "♯"}, {4, 3, "♯6 4"}, {4, 4, "♯3"}, {4, 27, "6 4"},
        {5, 1, "♯"}, {5, 3, "♯6 4"}, {5, 4, "♯3"}, {5, 27, "6 4"},
        {6, 5, "♭"}, {6, 7, "♭6 4"}, {6, 8, "♭3"}, {6, 25, "5/ ♭"}, {6, 27, "♭6 4"},
        {7, 1, "♯"}, {7, 3, "♯6 4"}, {7, 4, "♯3"},
    });
    for (const auto &[key, cells] : {std::pair{Key{0, Mode::Major}, inMajor}, std::pair{Key{9, Mode::Minor}, inMinor}}) {
        for (int degree = 1; degree <= 7; ++degree) {
            for (int chordType = 1; chordType <= ChordTypeTotal; ++chordType) {
                std::string expected = figureText(chordType);
                for (const Cell &cell : cells)
                    if (cell.degree == degree && cell.chordType == chordType)
                        expected = cell.figure;
                EXPECT_EQ(gridFigureInKey(key, degree, chordType), expected)
                    << keyName(key) << ", " << degreeNumeral(degree) << " type " << chordType;
            }
        }
    }
}
