// SPDX-License-Identifier: GPL-3.0-or-later
// The figure shown for each chord of the library in its key: the grid's, but the "+" only on
// the leading tone (the key's, or a secondary dominant's own).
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
        {m, {4, 5}, "5"}, {m, {4, 6}, "6"}, {m, {5, 1}, "5"}, {m, {5, 2}, "6"}, {m, {5, 3}, "6 4"},
        {m, {6, 1}, "5"},
        // The dominant seventh: its "+" is the leading tone, on V and on a secondary dominant.
        {M, {5, 9}, "7 +"}, {M, {5, 10}, "6 5/"}, {M, {5, 11}, "+6"}, {M, {5, 12}, "+4"},
        {m, {5, 9}, "7 +"}, {m, {5, 10}, "6 5/"}, {m, {5, 11}, "+6"}, {m, {5, 12}, "+4"},
        {M, {2, 9}, "7 +"}, {M, {2, 10}, "6 5/"}, {M, {1, 9}, "7 +"}, {M, {1, 12}, "+4"},
        {m, {2, 9}, "7 +"}, {m, {1, 9}, "7 +"},
        // The sevenths of II and IV, and of VII.
        {M, {2, 13}, "7"}, {M, {2, 14}, "6 5"}, {M, {2, 15}, "4 3"}, {M, {2, 16}, "2"}, {M, {4, 21}, "7"},
        {M, {7, 17}, "7 5/"}, {m, {2, 17}, "7 5/"}, {m, {7, 28}, "7/"},
        // The diminished triad: the sixth of VII6 is the leading tone, that of II6 in minor not.
        {M, {7, 26}, "+6 3"}, {m, {7, 26}, "+6 3"}, {m, {2, 26}, "6"},
        // The half-diminished seventh on II in minor: no leading tone among its figures.
        {m, {2, 18}, "6 5"}, {m, {2, 19}, "4 3"}, {m, {2, 20}, "2"},
        // The six-four of a diminished triad: VII's fourth is the leading tone, II's in minor not.
        {M, {7, 27}, "6 +4"}, {m, {2, 27}, "6 4"},
    };
    std::set<std::tuple<Mode, int, int>> inTable;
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
