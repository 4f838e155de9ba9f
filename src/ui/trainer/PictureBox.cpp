// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace accords {

// Holds one picture and paints it from (0, 0), so a press position in the widget is also a picture
// position.
PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Qt no longer fills the background before paintEvent.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    emit mousePressed(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace accords
