// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QLinearGradient>
#include <QPainter>

#include <array>

namespace accords {

QImage drawProgramIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn in a 32 x 32 space whatever the size.
    painter.scale(size / 32.0, size / 32.0);

    // The keyboard: y 22 to 31, under a red strip at y 20 to 22.
    const QColor outline(30, 30, 40);
    painter.setPen(QPen(outline, 0.8));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.0, 21.5, 30.0, 9.5));
    painter.setPen(QPen(QColor(120, 120, 130), 0.6));
    for (int key = 1; key < 8; ++key) {
        const double x = 1.0 + key * 30.0 / 8.0;
        painter.drawLine(QPointF(x, 22.5), QPointF(x, 31.0));
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 20, 28));
    // Black keys after white keys 1, 2, 4, 5, 6 (C#, D#, F#, G#, A#).
    for (const int key : {1, 2, 4, 5, 6}) {
        const double x = 1.0 + key * 30.0 / 8.0;
        painter.drawRect(QRectF(x - 1.1, 22.5, 2.2, 5.0));
    }
    painter.setBrush(QColor(220, 20, 20));
    painter.setPen(QPen(QColor(130, 0, 0), 0.6));
    painter.drawRect(QRectF(0.8, 19.8, 30.4, 2.6));

    // Seven pipes, tallest in the middle; each a body over a conical foot, with its mouth.
    constexpr std::array<double, 7> tops = {10.0, 7.0, 4.0, 1.0, 4.0, 7.0, 10.0};
    constexpr double pipeWidth = 3.6;
    constexpr double pitch = 4.2;
    const QColor blue(0, 50, 200);
    for (std::size_t i = 0; i < tops.size(); ++i) {
        const double left = 1.7 + pitch * static_cast<double>(i);
        const double centre = left + pipeWidth / 2.0;
        const double footTop = 16.5;

        QLinearGradient metal(left, 0.0, left + pipeWidth, 0.0);
        metal.setColorAt(0.0, QColor(170, 180, 200));
        metal.setColorAt(0.35, QColor(250, 252, 255));
        metal.setColorAt(1.0, QColor(140, 150, 175));
        painter.setPen(QPen(blue, 0.7));
        painter.setBrush(metal);

        QPolygonF foot;
        foot << QPointF(left + 0.2, footTop) << QPointF(left + pipeWidth - 0.2, footTop)
             << QPointF(centre + 0.5, 19.8) << QPointF(centre - 0.5, 19.8);
        painter.drawPolygon(foot);
        painter.drawRect(QRectF(left, tops[i], pipeWidth, footTop - tops[i]));

        // The mouth: a dark arch just above the foot.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(20, 30, 80));
        painter.drawRect(QRectF(centre - 0.9, footTop - 2.4, 1.8, 1.4));
    }
    painter.end();
    return image;
}

} // namespace accords
