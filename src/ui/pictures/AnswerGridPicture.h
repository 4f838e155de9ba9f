#pragma once

#include <QImage>

namespace accords {

// The answer grid: 588 x 353 pixels, one bit a pixel, black rules, titles and figures on white.
// Rules and cell boundaries follow core/AnswerGrid.h to the pixel.
QImage drawAnswerGridPicture();

// The typefaces of the row titles and of the figures (bold, drawn without anti-aliasing).
QString answerGridTitleFamily();
QString answerGridFigureFamily();

} // namespace accords
