// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/AnswerGrid.h"

namespace accords {

int hitTest(int x, int y)
{
    // C++ integer division truncates toward zero, as the grid's hit test requires.
    return (x - GridLeft) / CellWidth + 1 + (y / RowHeight) * GridColumns;
}

GridBlock visibleGridBlock(int chordTypeCount)
{
    const int height = (chordTypeCount / GridColumns) * RowHeight + 3;
    return GridBlock{GridBottom - height, height};
}

CellOffset highlightOffset(int chordType)
{
    const int k = chordType - 1;
    return CellOffset{GridLeft + CellWidth * (k % GridColumns), RowHeight * (k / GridColumns)};
}

CellOffset cellCentre(int chordType)
{
    const CellOffset corner = highlightOffset(chordType);
    return CellOffset{corner.left + CellWidth / 2, corner.top + RowHeight / 2};
}

} // namespace accords
