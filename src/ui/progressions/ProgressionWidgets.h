// SPDX-License-Identifier: GPL-3.0-or-later
// What the progression window and its dictation panel share: the places of their common parts
// and the making of their widgets in the trainer's looks.
#pragma once

#include <QRect>

class QColor;
class QImage;
class QPushButton;
class QWidget;

namespace accords {

// The window's places, in pixels: the grid, the score, the buttons and the staff stand at the
// same height in both modes.
inline constexpr int GridTop = 134;
inline constexpr int ScoreTop = 392;
inline constexpr int ButtonsTop = 446;
inline constexpr int StaffTop = 478;

void setColours(QWidget *widget, const QColor &text, const QColor &background);

// A button showing glyph, named for screen readers.
QPushButton *glyphButton(QWidget *parent, const char *name, const QImage &glyph, QRect geometry, const char *accessible);

} // namespace accords
