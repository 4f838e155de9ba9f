// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace accords {

// The pictures of the window's picture buttons, opaque. Every pixel of the colour of a
// picture's bottom-left pixel is meant to be transparent on the button (see glyphPixmap).
QImage drawQuestionGlyph();     // BitBtn1, 32 x 32: red question mark on a yellow tile
QImage drawStopGlyph();         // BitBtn3, 34 x 32: red disc with STOP on a pale yellow tile
QImage drawLoudspeakerGlyph();  // BitBtn4, 32 x 32: loudspeaker on a light grey tile
QImage drawCloseGlyph();        // BitBtn5, 36 x 18: normal and disabled crosses side by side

// The picture with its key colour (that of its bottom-left pixel) made transparent.
QPixmap glyphPixmap(const QImage &glyph);

// BitBtn5's icon: the left half of the close glyph as the normal look, the right half as the
// disabled look, each with the close glyph's key colour transparent.
QIcon closeButtonIcon();

} // namespace accords
