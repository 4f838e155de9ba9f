// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

namespace accords {

// The program's icon, size x size pixels (32 for the window; 48 to 256 for a desktop launcher),
// on a transparent background: organ pipes, tallest in the middle, on a piano keyboard with a
// red strip along its top.
QImage drawProgramIcon(int size = 32);

} // namespace accords
