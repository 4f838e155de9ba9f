// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/XorRectangle.h"

#include <QPainter>

namespace accords {

XorRectangle::XorRectangle(QWidget *parent) : QWidget(parent)
{
    // Presses go through to the grid below, as if the highlight were only paint.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void XorRectangle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
}

} // namespace accords
