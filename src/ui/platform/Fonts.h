// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace accords {

// The window's fonts, by pixel size so that nothing scales with the screen's resolution.
// "Comic Sans MS" and "MS Sans Serif" are mapped onto the free faces that stand in for
// them on Debian (fonts-comic-neue, fonts-liberation2) the first time a font is asked for.

QFont windowFont(); // "Comic Sans MS", 11 px, regular
QFont labelFont();  // "MS Sans Serif", 11 px, bold
QFont titleFont();  // "MS Sans Serif", 13 px, bold

} // namespace accords
