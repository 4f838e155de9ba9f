// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/pictures/ButtonGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace accords {

namespace {

// Key colour around the rounded tiles: a colour no tile uses, made transparent on the button.
const QColor TileKey(255, 0, 255);

// The tile: a bevel of two pixels, `lit` along the top and left edges and `shaded` along the
// bottom and right, around `face`. Its corners are cut off one pixel (key colour) so that the
// tile looks rounded once the key colour is transparent. Drawn without anti-aliasing so that no
// pixel mixes the key colour into the tile's.
void drawTile(QImage &image, const QRect &tile, const QColor &face, const QColor &lit, const QColor &shaded)
{
    image.fill(TileKey);
    QPainter painter(&image);
    painter.fillRect(tile, shaded);
    painter.fillRect(tile.adjusted(0, 0, -2, -2), lit);
    // The diagonal where the lit and shaded edges meet at the top-right and bottom-left corners.
    painter.setPen(shaded);
    painter.drawPoint(tile.right() - 1, tile.top() + 1);
    painter.drawPoint(tile.left() + 1, tile.bottom() - 1);
    painter.fillRect(tile.adjusted(2, 2, -2, -2), face);
    painter.end();
    for (const QPoint corner : {tile.topLeft(), tile.topRight(), tile.bottomLeft(), tile.bottomRight()})
        image.setPixelColor(corner, TileKey);
}

// The close glyph's cross, in one 18 x 18 half: two bars five pixels thick from corner to
// corner of the square x, y = 2 .. 15.
bool inCross(int x, int y)
{
    const int u = x - 2;
    const int w = y - 2;
    if (u < 0 || u > 13 || w < 0 || w > 13)
        return false;
    return std::abs(u - w) <= 2 || std::abs(u + w - 13) <= 2;
}

bool onCrossOutline(int x, int y)
{
    return inCross(x, y) && !(inCross(x - 1, y) && inCross(x + 1, y) && inCross(x, y - 1) && inCross(x, y + 1));
}

} // namespace

QImage drawQuestionGlyph()
{
    QImage image(32, 32, QImage::Format_RGB32);
    drawTile(image, QRect(1, 1, 30, 30), QColor(255, 226, 32), QColor(120, 190, 255), QColor(150, 196, 40));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark as a thick stroke: a hook over three quarters of a circle turning down into the
    // stem, and the dot below.
    QPainterPath line;
    line.moveTo(11.3, 8.8);
    line.arcTo(QRectF(11.0, 5.5, 10.0, 10.0), 160.0, -210.0);
    line.quadTo(QPointF(16.0, 15.5), QPointF(16.0, 19.0));
    line.lineTo(16.0, 21.0);
    QPainterPathStroker stroker;
    stroker.setWidth(4.8);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    QPainterPath mark = stroker.createStroke(line).simplified();
    QPainterPath dot;
    dot.addEllipse(QPointF(16.0, 25.3), 2.5, 2.5);
    mark = mark.united(dot).translated(0.0, 0.5);

    painter.fillPath(mark.translated(1.0, 1.0), QColor(200, 150, 0)); // soft shadow on the tile
    painter.setPen(QPen(QColor(150, 0, 0), 1.0));
    painter.setBrush(QColor(230, 20, 20));
    painter.drawPath(mark);
    return image;
}

QImage drawStopGlyph()
{
    const QColor paleYellow(255, 248, 196);
    QImage image(34, 32, QImage::Format_RGB32);
    drawTile(image, QRect(1, 1, 32, 30), paleYellow, paleYellow, QColor(140, 220, 130));
    // The top and left edges are dotted: brownish red on every other pixel of the bevel.
    const QColor brownRed(170, 60, 40);
    for (int x = 2; x <= 31; ++x)
        for (int y = 1; y <= 2; ++y)
            if ((x + y) % 2 == 0)
                image.setPixelColor(x, y, brownRed);
    for (int y = 2; y <= 29; ++y)
        for (int x = 1; x <= 2; ++x)
            if ((x + y) % 2 == 0)
                image.setPixelColor(x, y, brownRed);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(17.0, 16.0);
    QRadialGradient shine(centre - QPointF(3.0, 4.0), 14.0);
    shine.setColorAt(0.0, QColor(255, 70, 60));
    shine.setColorAt(1.0, QColor(190, 0, 0));
    painter.setPen(QPen(QColor(120, 0, 0), 1.0));
    painter.setBrush(shine);
    painter.drawEllipse(centre, 12.5, 12.5);

    painter.end();
    // The word in a bold pixel face, 7 pixels high, set one column apart across the disc.
    static const std::array<std::array<const char *, 7>, 4> letters = {{
        {".###.", "##.##", "##...", ".###.", "...##", "##.##", ".###."},
        {"######", "######", "..##..", "..##..", "..##..", "..##..", "..##.."},
        {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."},
        {"####.", "##.##", "##.##", "####.", "##...", "##...", "##..."},
    }};
    const QColor pale(255, 244, 214);
    int left = 5;
    for (const auto &letter : letters) {
        for (int row = 0; row < 7; ++row)
            for (int column = 0; letter[static_cast<std::size_t>(row)][column] != '\0'; ++column)
                if (letter[static_cast<std::size_t>(row)][column] == '#')
                    image.setPixelColor(left + column, 13 + row, pale);
        left += static_cast<int>(std::strlen(letter[0])) + 1;
    }
    return image;
}

QImage drawLoudspeakerGlyph()
{
    QImage image(32, 32, QImage::Format_RGB32);
    drawTile(image, QRect(1, 1, 30, 30), QColor(212, 210, 204), QColor(255, 255, 255), QColor(72, 72, 72));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Seen from the front left: the magnet at the back (left), the cone opening to the right
    // as a tilted ellipse.
    QLinearGradient gold(6.0, 12.0, 6.0, 20.0);
    gold.setColorAt(0.0, QColor(255, 226, 120));
    gold.setColorAt(1.0, QColor(170, 120, 10));
    painter.setPen(QPen(QColor(110, 80, 0), 1.0));
    painter.setBrush(gold);
    painter.drawRoundedRect(QRectF(5.5, 12.5, 6.0, 7.0), 1.5, 1.5);

    QLinearGradient grey(12.0, 6.0, 24.0, 26.0);
    grey.setColorAt(0.0, QColor(235, 235, 235));
    grey.setColorAt(1.0, QColor(110, 110, 115));
    QPainterPath cone;
    cone.moveTo(11.0, 13.0);
    cone.lineTo(21.0, 5.5);
    cone.lineTo(23.5, 26.5);
    cone.lineTo(11.0, 19.0);
    cone.closeSubpath();
    painter.setPen(QPen(QColor(60, 60, 64), 1.0));
    painter.setBrush(grey);
    painter.drawPath(cone);

    painter.save();
    painter.translate(22.2, 16.0);
    painter.rotate(-7.0);
    QLinearGradient rim(-4.0, -10.0, 4.0, 10.0);
    rim.setColorAt(0.0, QColor(200, 200, 205));
    rim.setColorAt(1.0, QColor(90, 90, 96));
    painter.setBrush(rim);
    painter.drawEllipse(QPointF(0.0, 0.0), 4.2, 10.6);
    painter.setBrush(QColor(150, 150, 156));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(0.4, 0.0), 2.8, 8.0);
    // The dust cap in the cone's centre.
    QRadialGradient blue(QPointF(0.0, -1.0), 3.0);
    blue.setColorAt(0.0, QColor(120, 170, 255));
    blue.setColorAt(1.0, QColor(0, 40, 190));
    painter.setBrush(blue);
    painter.setPen(QPen(QColor(0, 20, 110), 0.8));
    painter.drawEllipse(QPointF(0.6, 0.0), 1.7, 3.4);
    painter.restore();
    return image;
}

QImage drawCloseGlyph()
{
    // Sixteen-colour palette entries.
    const QRgb olive = qRgb(128, 128, 0);
    const QRgb red = qRgb(255, 0, 0);
    const QRgb maroon = qRgb(128, 0, 0);
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb white = qRgb(255, 255, 255);

    QImage image(36, 18, QImage::Format_RGB32);
    image.fill(olive);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < 18; ++x) {
            // Normal look: a red cross in a dark red body, casting a grey shadow one pixel down
            // and right.
            if (inCross(x, y))
                image.setPixel(x, y, onCrossOutline(x, y) ? maroon : red);
            else if (inCross(x - 1, y - 1))
                image.setPixel(x, y, grey);
            // Disabled look: the cross's outline in grey, lit by a white copy one pixel down and
            // right outside the cross.
            if (onCrossOutline(x, y))
                image.setPixel(18 + x, y, grey);
            else if (inCross(x - 1, y - 1) && !inCross(x, y))
                image.setPixel(18 + x, y, white);
        }
    }
    return image;
}

QPixmap glyphPixmap(const QImage &glyph)
{
    QImage argb = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = argb.pixel(0, argb.height() - 1);
    for (int y = 0; y < argb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return QPixmap::fromImage(argb);
}

QIcon closeButtonIcon()
{
    const QImage glyph = drawCloseGlyph();
    // Both halves share the whole picture's key colour (its bottom-left pixel is the normal
    // half's), so each half is keyed before it is cut out.
    const QPixmap both = glyphPixmap(glyph);
    QIcon icon;
    icon.addPixmap(both.copy(0, 0, 18, 18), QIcon::Normal);
    icon.addPixmap(both.copy(18, 0, 18, 18), QIcon::Disabled);
    return icon;
}

} // namespace accords
