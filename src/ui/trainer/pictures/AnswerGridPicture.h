// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>
#include <string>

namespace accords {

// The answer grid: 588 x 353 pixels, one bit a pixel, black rules, titles and figures on white.
// Rules and cell boundaries follow core/AnswerGrid.h to the pixel.
//
// The picture is drawn by renderAnswerGridPicture() and kept, drawn, in AnswerGridPictureData.cpp:
// drawAnswerGridPicture() only unpacks that copy, which spares the start-up the loading and
// rasterising of two typefaces (some 10 ms). The ui tests check that the copy is still what the
// drawing gives and rewrite it when ACCORDS_UPDATE_GRID_PICTURE names the data file.
QImage drawAnswerGridPicture();
QImage renderAnswerGridPicture();

// The same grid with each cell's figures given as text by figuresOfCell(cell) (figureText's form:
// "6 4", "7 +", "+6", "6 5/", and the accidental of a figure in its key before its digits or
// alone: "♯6 4", "♯", "𝄪"), drawn as the grid draws its own: a "+" beside its digit, a slash
// through it, the sign before the digits (the digits keep their column) or alone in their place.
// Given figureText of every cell it draws renderAnswerGridPicture() to the pixel. An empty text
// keeps the grid's own figures for that cell.
QImage renderAnswerGridPicture(const std::function<std::string(int cell)> &figuresOfCell);

// The picture's pixels, GridPictureBytesPerRow bytes a row, the leftmost pixel in the high bit
// of the first byte, 1 for black: the form of the stored copy.
inline constexpr int GridPictureBytesPerRow = 74;
QByteArray answerGridPictureBits(const QImage &picture);

// The text of AnswerGridPictureData.cpp holding picture.
QByteArray answerGridPictureDataSource(const QImage &picture);

// The typefaces of the row titles and of the figures (bold, drawn without anti-aliasing).
QString answerGridTitleFamily();
QString answerGridFigureFamily();

} // namespace accords
