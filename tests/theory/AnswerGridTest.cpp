// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/AnswerGrid.h"

#include <gtest/gtest.h>

#include <vector>

using namespace accords;

TEST(AnswerGridHitTest, columnAndRowBoundaries)
{
    struct Case {
        int x;
        int y;
        int cell;
    };
    const std::vector<Case> cases = {
        // Columns: the left line of a double rule belongs to the cell on its left.
        {308, 0, 1}, {376, 0, 1}, {377, 0, 2}, {446, 0, 2}, {447, 0, 3},
        {516, 0, 3}, {517, 0, 4}, {586, 0, 4},
        // Rows: each boundary lies one pixel above the drawn rule.
        {308, 1, 1}, {308, 34, 1}, {308, 35, 5}, {308, 36, 5}, {586, 69, 8}, {586, 70, 12},
        {517, 349, 40}, {308, 315, 37}, {517, 350, 44}, {586, 352, 44},
        // The 3-pixel strip under the last row of 8 chord types (block 73 px high).
        {308, 70, 9}, {400, 71, 10}, {500, 72, 11}, {586, 72, 12},
        // Title column: no answer, the column term is zero or negative (truncated toward zero).
        {307, 0, 1}, {238, 0, 1}, {237, 0, 0}, {0, 0, -3}, {0, 35, 1}, {306, 100, 9},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hitTest(c.x, c.y), c.cell) << "x " << c.x << " y " << c.y;
}

TEST(AnswerGridVisibleBlock, heightAndTopKeepTheBottomAt390)
{
    struct Case {
        int chordTypeCount;
        int height;
        int top;
    };
    const std::vector<Case> cases = {{8, 73, 317},  {12, 108, 282}, {24, 213, 177},
                                     {28, 248, 142}, {36, 318, 72},  {40, 353, 37}};
    for (const Case &c : cases) {
        const GridBlock block = visibleGridBlock(c.chordTypeCount);
        EXPECT_EQ(block.height, c.height) << c.chordTypeCount;
        EXPECT_EQ(block.top, c.top) << c.chordTypeCount;
    }
    EXPECT_EQ(visibleGridBlock(40).height, GridPictureHeight);
}

TEST(AnswerGridHighlight, placedOverTheCellOfItsNumberAndHitBack)
{
    struct Case {
        int chordType;
        int left;
        int top;
    };
    const std::vector<Case> cases = {{1, 307, 0}, {4, 517, 0}, {5, 307, 35}, {18, 377, 140}, {40, 517, 315}};
    for (const Case &c : cases) {
        const CellOffset offset = highlightOffset(c.chordType);
        EXPECT_EQ(offset.left, c.left) << c.chordType;
        EXPECT_EQ(offset.top, c.top) << c.chordType;
    }
    // A press just inside the highlight's inverted area lands on the highlighted cell.
    for (int k = 1; k <= 40; ++k) {
        const CellOffset offset = highlightOffset(k);
        EXPECT_EQ(hitTest(offset.left + 1, offset.top + 1), k);
        EXPECT_EQ(hitTest(offset.left + 69, offset.top + 34), k);
        EXPECT_EQ(hitTest(cellCentre(k).left, cellCentre(k).top), k);
        EXPECT_GT(cellCentre(k).left, GridLeft);
    }
}
