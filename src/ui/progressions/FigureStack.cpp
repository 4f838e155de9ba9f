// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/FigureStack.h"

#include "ui/platform/Fonts.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace accords {

namespace {

// The answer grid's "+": 8 x 7 pixels, 2-pixel bars, two white columns to its digit; a slash
// reaches 4 pixels beyond its digit.
constexpr int PlusWidth = 8;
constexpr int PlusHeight = 7;
constexpr int PlusGap = 2;
constexpr int SlashOverhang = 4;
constexpr double SignGap = 1.5; // between an accidental and its digit
// In a slot: from one figure's top to the next's, and from the degree's ink to the digits' centre.
constexpr int SlotFigureLine = 9;
constexpr int SlotDegreeToDigits = 16;

QFont figureFont(int pixelSize)
{
    QFont font(answerGridFigureFamily());
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

void fillPlus(QPainter &painter, double centreX, double top, const QColor &colour)
{
    painter.fillRect(QRectF(centreX - 1, top, 2, PlusHeight), colour);
    painter.fillRect(QRectF(centreX - PlusWidth / 2.0, top + PlusHeight / 2, PlusWidth, 2), colour);
}

// sign ("♯", "♮", "♭", "𝄪", "𝄫") beside digits digitHeight tall whose ink's top is top: centred
// on x when alone, else its right edge at x.
void paintSign(QPainter &painter, const QString &sign, double x, double top, double digitHeight, const QColor &colour,
               bool centred)
{
    const bool flat = sign == QString::fromUtf8("♭") || sign == QString::fromUtf8("𝄫");
    const double height = sign == QString::fromUtf8("𝄪") ? digitHeight * 0.6 : digitHeight * (flat ? 1.2 : 1.45);
    QFont music(QStringLiteral("FreeSerif"));
    music.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, music, sign);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty())
        return;
    QTransform scale;
    scale.scale(height / bounds.height(), height / bounds.height());
    scale.translate(-bounds.left(), -bounds.top());
    const QPainterPath glyph = scale.map(path);
    const QRectF ink = glyph.boundingRect();
    const double left = centred ? x - ink.width() / 2 : x - ink.width();
    // A flat sits on the digits' baseline; the others are centred on their height.
    const double glyphTop = flat ? top + digitHeight - ink.height() : top + (digitHeight - ink.height()) / 2;
    const QPainterPath placed = glyph.translated(left, glyphTop);
    painter.fillPath(placed, colour);
    painter.strokePath(placed, QPen(colour, 0.5));
}

} // namespace

void paintFigureStack(QPainter &painter, const std::vector<PlacedFigure> &figures, const QColor &colour, int pixelSize)
{
    const QFont font = figureFont(pixelSize);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const double digitHeight = metrics.tightBoundingRect(QStringLiteral("0")).height();
    for (const PlacedFigure &figure : figures) {
        const double plusTop = figure.top + (digitHeight - PlusHeight) / 2;
        if (figure.digits.empty()) {
            fillPlus(painter, figure.x, plusTop, colour);
            continue;
        }
        // An accidental before the digits (or alone) is drawn from the music font, as tall as
        // an accidental beside a digit is engraved; the digits keep their column.
        QString digits = QString::fromStdString(figure.digits);
        qsizetype signLength = 0;
        while (signLength < digits.size() && !digits[signLength].isDigit())
            ++signLength;
        const QString sign = digits.left(signLength);
        digits.remove(0, signLength);
        if (digits.isEmpty()) {
            paintSign(painter, sign, figure.x, figure.top, digitHeight, colour, true);
            continue;
        }
        const QRectF ink = metrics.tightBoundingRect(digits);
        const double left = figure.x - ink.width() / 2;
        if (!sign.isEmpty())
            paintSign(painter, sign, left - SignGap, figure.top, digitHeight, colour, false);
        painter.setFont(font);
        painter.setPen(colour);
        painter.drawText(QPointF(left - ink.left(), figure.top - ink.top()), digits);
        if (figure.plus)
            fillPlus(painter, left - PlusGap - PlusWidth / 2.0, plusTop, colour);
        if (figure.slashed) {
            painter.setPen(QPen(colour, 1.2));
            painter.drawLine(QPointF(left - SlashOverhang, figure.top + ink.height()),
                             QPointF(left + ink.width() + SlashOverhang, figure.top));
        }
    }
}

QPixmap slotPicture(const QString &degree, const std::string &figureText, const QColor &colour, QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    std::vector<PlacedFigure> figures = splitFigures(figureText);
    const double digitHeight = QFontMetricsF(figureFont(SlotFigurePixels)).tightBoundingRect(QStringLiteral("0")).height();
    const double stackHeight = figures.empty() ? 0 : static_cast<double>(figures.size() - 1) * SlotFigureLine + digitHeight;
    const double digitsX = size.width() / 2.0 + 10;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        figures[i].x = digitsX;
        figures[i].top = (size.height() - stackHeight) / 2 + static_cast<double>(i) * SlotFigureLine;
    }

    const QFont numeralFont = titleFont();
    painter.setFont(numeralFont);
    painter.setPen(colour);
    const QRectF numeral = QFontMetricsF(numeralFont).tightBoundingRect(degree);
    const double right = figures.empty() ? size.width() / 2.0 + numeral.width() / 2 : digitsX - SlotDegreeToDigits;
    painter.drawText(QPointF(right - numeral.right(), (size.height() - numeral.height()) / 2 - numeral.top()), degree);
    paintFigureStack(painter, figures, colour, SlotFigurePixels);
    return picture;
}

} // namespace accords
