// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace accords {

// Geometry of the answer grid picture and of the Image1 control that shows it, in pixels.
// Four cell columns of 70 px start at x = 307; rows of 35 px start at y = 0. Cell numbers run
// row by row from 1 and are chord type numbers.
inline constexpr int GridLeft = 307;
inline constexpr int CellWidth = 70;
inline constexpr int RowHeight = 35;
inline constexpr int GridColumns = 4;
inline constexpr int GridRows = 10;
inline constexpr int GridPictureWidth = 588;
inline constexpr int GridPictureHeight = 353;

// Image1 in window coordinates: one pixel narrower than the picture, so the outer line of the
// right frame never shows; its bottom edge stays at GridBottom whatever its height.
inline constexpr int Image1Left = 29;
inline constexpr int Image1Width = 587;
inline constexpr int GridBottom = 390;

// The inverse-video highlight covers a cell and the lines around it.
inline constexpr int Shape1Width = 72;
inline constexpr int Shape1Height = 37;

// Cell number of a press at (x, y) in Image1's coordinates. Presses at x <= GridLeft give a
// number too, which the caller must not take for an answer.
int hitTest(int x, int y);

struct GridBlock {
    int top;
    int height;
};

// Top (window coordinates) and height of Image1 for chordTypeCount chord types in play
// (a multiple of 4): the rows in play, the rule under the last one and one white row.
GridBlock visibleGridBlock(int chordTypeCount);

struct CellOffset {
    int left;
    int top;
};

// Position of Shape1 over the cell of chordType (1 .. 40), relative to Image1's top-left corner.
CellOffset highlightOffset(int chordType);

// The centre of chordType's cell (1 .. 40) in Image1's coordinates: where a press answers it.
CellOffset cellCentre(int chordType);

} // namespace accords
