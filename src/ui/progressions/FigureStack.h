// SPDX-License-Identifier: GPL-3.0-or-later
// Figures drawn as the answer grid draws them, for the staff and the slots: stacked, a "+" beside its digit, a slash through it, an accidental before it or alone.
#pragma once

#include "theory/progression/StaffLayout.h"

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace accords {

// The figures' pixel size on the staff and in the slots.
inline constexpr int StaffFigurePixels = 11;
inline constexpr int SlotFigurePixels = 10;

// Each figure of the stack at its place (its digits centred on x, their ink's top at top), in
// colour, the digits bold in the grid's figure typeface at pixelSize.
void paintFigureStack(QPainter &painter, const std::vector<PlacedFigure> &figures, const QColor &colour, int pixelSize);

// A slot's picture: the degree ("V") and beside it its figures in figureText's form ("6 5/",
// "7 +", "♯"), stacked as on the staff, in colour on a transparent ground of size.
QPixmap slotPicture(const QString &degree, const std::string &figures, const QColor &colour, QSize size);

} // namespace accords
