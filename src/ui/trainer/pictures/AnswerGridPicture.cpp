// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTypeNames.h"
#include "ui/trainer/pictures/AnswerGridPictureData.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace accords {

namespace {

// Pixel sizes that give, in bold and without anti-aliasing, capitals 9 px high for the titles
// (DejaVu Sans) and digits 11 px (rows 1 to 7) or 9 px (rows 8 to 10) high for the figures
// (DejaVu Sans Condensed, whose bold digits keep 2-px strokes at these sizes), all with 2-px
// strokes.
constexpr int TitlePixelSize = 12;
constexpr int LargeDigitPixelSize = 15;
constexpr int SmallDigitPixelSize = 12;

// Titles: the first letter's ink starts at x = 11; the capitals' lowest row is the 22nd pixel
// row below the row's upper rule. The species number starts at x = 258, "esp." ends at x = 296.
constexpr int TitleInkLeft = 11;
constexpr int TitleCapitalBottom = 22;
constexpr int SpeciesDigitLeft = 258;
constexpr int SpeciesTextRight = 296;

// Centre of the digit column, from the left edge of a cell's interior (67 px wide).
constexpr int DigitColumnCentre = 33;

// A "+" is 8 x 7 pixels with 2-px bars; one beside a figure keeps 2 white columns to its digit.
constexpr int PlusWidth = 8;
constexpr int PlusHeight = 7;
constexpr int PlusGap = 2;
// A slash reaches this far beyond its digit on either side.
constexpr int SlashOverhang = 4;

enum class TextStyle { Title, LargeFigure, SmallFigure };

QFont gridFont(TextStyle style)
{
    QFont font(style == TextStyle::Title ? answerGridTitleFamily() : answerGridFigureFamily());
    font.setPixelSize(style == TextStyle::Title         ? TitlePixelSize
                      : style == TextStyle::LargeFigure ? LargeDigitPixelSize
                                                        : SmallDigitPixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

// A text's ink, cropped to its bounding box, black on transparent, with the place of that box
// relative to the text's pen origin (on the baseline).
struct Ink {
    QImage image;
    QPoint offset;
};

Ink renderInk(const QString &text, const QFont &font)
{
    constexpr int margin = 8;
    const int width = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
    const int height = 3 * font.pixelSize();
    const int baseline = 2 * font.pixelSize();
    QImage scratch(width, height, QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(margin, baseline, text);
    }
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            if (qAlpha(line[x]) >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    const QRect box(QPoint(left, top), QPoint(right, bottom));
    return {scratch.copy(box), QPoint(left - margin, top - baseline)};
}

// Renders each text once per picture: the same digits come back in many cells. Inks are handed
// out by value (their images are shared), since an insertion may move the stored ones.
class InkCache {
public:
    Ink get(const QString &text, TextStyle style)
    {
        const QString key = QString::number(static_cast<int>(style)) + QLatin1Char('|') + text;
        auto found = m_inks.constFind(key);
        if (found == m_inks.constEnd())
            found = m_inks.insert(key, renderInk(text, gridFont(style)));
        return *found;
    }

    // An accidental sign as tall as signHeight pixels of ink: the figures' typeface draws its
    // signs smaller than its digits, so the sign is drawn at the size that gives that height.
    Ink sign(const QString &text, TextStyle style, int signHeight)
    {
        const QString key = QStringLiteral("sign|") + QString::number(signHeight) + QLatin1Char('|') + text;
        auto found = m_inks.constFind(key);
        if (found == m_inks.constEnd()) {
            QFont font = gridFont(style);
            const int natural = std::max(1, renderInk(text, font).image.height());
            font.setPixelSize(std::max(1, font.pixelSize() * signHeight / natural));
            found = m_inks.insert(key, renderInk(text, font));
        }
        return *found;
    }

private:
    QHash<QString, Ink> m_inks;
};

// One figure of a cell's stack: a digit (or "11"), a "+" standing alone, a digit with a "+"
// beside it, or a slashed digit; in a key, an accidental before the digit or standing alone.
struct Figure {
    QString digits;
    bool plus = false;
    bool slashed = false;
    QString sign;
};

// A sign keeps one white column to its digit; a sharp or a natural stands 4 pixels taller than
// the digits, a flat 2, a double sharp two thirds of their height.
constexpr int SignGap = 1;

int signHeight(const QString &sign, int digitHeight)
{
    if (sign == QString::fromUtf8("𝄪"))
        return digitHeight * 2 / 3;
    if (sign == QString::fromUtf8("♭") || sign == QString::fromUtf8("𝄫"))
        return digitHeight + 2;
    return digitHeight + 4;
}

// figureText's form as a stack: "+" alone, "+6", "6 5/", "♯6", "♯".
std::vector<Figure> figuresOfText(const std::string &text)
{
    std::vector<Figure> figures;
    const QStringList tokens = QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString token : tokens) {
        Figure figure;
        if (token.startsWith(QLatin1Char('+'))) {
            figure.plus = true;
            token.remove(0, 1);
        }
        if (token.endsWith(QLatin1Char('/'))) {
            figure.slashed = true;
            token.chop(1);
        }
        qsizetype digits = 0;
        while (digits < token.size() && !token[digits].isDigit())
            ++digits;
        figure.sign = token.left(digits);
        figure.digits = token.mid(digits);
        figures.push_back(figure);
    }
    return figures;
}

// The stacks, cell by cell (cell numbers 1 to 40), as the grid draws them. Cells 18 to 20 draw
// a plain "+" where their chord types' labels write "(+)".
std::vector<Figure> figuresOfCell(int cell)
{
    const Figure plus{QString(), true, false, QString()};
    auto d = [](const char *text) { return Figure{QString::fromLatin1(text), false, false, QString()}; };
    auto p = [](const char *text) { return Figure{QString::fromLatin1(text), true, false, QString()}; };
    auto s = [](const char *text) { return Figure{QString::fromLatin1(text), false, true, QString()}; };
    switch (cell) {
    case 1: case 5: return {d("5")};
    case 2: case 6: return {d("6")};
    case 3: case 7: return {d("6"), d("4")};
    case 4: case 8: return {d("3")};
    case 9: return {d("7"), plus};
    case 10: return {d("6"), s("5")};
    case 11: return {p("6")};
    case 12: return {p("4")};
    case 13: case 21: return {d("7")};
    case 14: case 22: return {d("6"), d("5")};
    case 15: case 23: return {d("4"), d("3")};
    case 16: case 24: return {d("2")};
    case 17: return {d("7"), s("5")};
    case 18: return {p("6"), d("5")};
    case 19: return {p("4"), d("3")};
    case 20: return {p("2")};
    case 25: return {s("5")};
    case 26: return {p("6"), d("3")};
    case 27: return {d("6"), p("4")};
    case 28: return {s("7")};
    case 29: case 33: return {d("9"), d("7"), plus};
    case 30: return {d("7"), d("6"), s("5")};
    case 31: case 35: return {p("6"), d("5"), d("4")};
    case 32: case 36: return {p("4"), d("3"), d("2")};
    case 34: return {s("7"), d("6"), s("5")};
    case 37: return {d("5"), d("4")};
    case 38: return {d("9")};
    case 39: return {d("11"), p("7")};
    case 40: return {d("9"), d("7")};
    default: return {};
    }
}

// Top of each figure, in pixel rows below the row's upper rule (1 = the row just under it),
// for a stack of `count` figures in grid row `row`.
std::vector<int> figureTops(int row, int count)
{
    if (row <= 7 && count <= 2)
        return count == 1 ? std::vector<int>{12} : std::vector<int>{5, 20};
    if (count == 3)
        return {3, 13, 24};
    if (row >= 10 && count <= 2)
        return count == 1 ? std::vector<int>{11} : std::vector<int>{5, 19};
    // Rows 8 and 9 with fewer figures than their own, as a key may write them.
    return count == 1 ? std::vector<int>{12} : std::vector<int>{6, 19};
}

void drawInk(QPainter &painter, const Ink &ink, int left, int top)
{
    painter.drawImage(left, top, ink.image);
}

void drawPlus(QPainter &painter, int left, int top)
{
    painter.fillRect(left + PlusWidth / 2 - 1, top, 2, PlusHeight, Qt::black);
    painter.fillRect(left, top + PlusHeight / 2, PlusWidth, 2, Qt::black);
}

void drawTitles(QPainter &painter, InkCache &inks)
{
    const QFont font = gridFont(TextStyle::Title);
    for (int row = 1; row <= GridRows; ++row) {
        const int rule = RowHeight * (row - 1) + 1;
        const int baseline = rule + TitleCapitalBottom + 1;
        const QString title = QString::fromStdString(gridRowTitleAsDrawn(row));
        const Ink first = inks.get(title.left(1), TextStyle::Title);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(TitleInkLeft - first.offset.x(), baseline, title);

        if (row >= 3 && row <= 6) {
            const Ink digit = inks.get(QString::number(row - 2), TextStyle::Title);
            drawInk(painter, digit, SpeciesDigitLeft, baseline + digit.offset.y());
            const Ink esp = inks.get(QStringLiteral("esp."), TextStyle::Title);
            drawInk(painter, esp, SpeciesTextRight + 1 - esp.image.width(), baseline + esp.offset.y());
        }
    }
}

void drawFigures(QPainter &painter, InkCache &inks, const std::function<std::vector<Figure>(int)> &figuresOf)
{
    for (int cell = 1; cell <= GridRows * GridColumns; ++cell) {
        const int row = (cell - 1) / GridColumns + 1;
        const int column = (cell - 1) % GridColumns;
        const int rule = RowHeight * (row - 1) + 1;
        const int interiorLeft = GridLeft + 2 + CellWidth * column;
        const TextStyle style = row <= 7 ? TextStyle::LargeFigure : TextStyle::SmallFigure;
        const std::vector<Figure> figures = figuresOf(cell);
        const std::vector<int> tops = figureTops(row, static_cast<int>(figures.size()));
        const int digitHeight = inks.get(QStringLiteral("0"), style).image.height();

        for (std::size_t i = 0; i < figures.size(); ++i) {
            const Figure &figure = figures[i];
            const int top = rule + tops[i];
            if (figure.digits.isEmpty() && figure.sign.isEmpty()) {
                drawPlus(painter, interiorLeft + DigitColumnCentre - PlusWidth / 2,
                         top + (digitHeight - PlusHeight) / 2);
                continue;
            }
            if (figure.digits.isEmpty()) {
                // A sign alone, centred on the digits' column and on their height.
                const Ink sign = inks.sign(figure.sign, style, signHeight(figure.sign, digitHeight));
                drawInk(painter, sign, interiorLeft + DigitColumnCentre - sign.image.width() / 2,
                        top + (digitHeight - sign.image.height()) / 2);
                continue;
            }
            const Ink ink = inks.get(figure.digits, style);
            const int left = interiorLeft + DigitColumnCentre - ink.image.width() / 2;
            if (!figure.sign.isEmpty()) {
                const Ink sign = inks.sign(figure.sign, style, signHeight(figure.sign, digitHeight));
                drawInk(painter, sign, left - SignGap - sign.image.width(),
                        top + (ink.image.height() - sign.image.height()) / 2);
            }
            const int right = left + ink.image.width() - 1;
            const int bottom = top + ink.image.height() - 1;
            drawInk(painter, ink, left, top);
            if (figure.plus)
                drawPlus(painter, left - PlusGap - PlusWidth, top + (ink.image.height() - PlusHeight) / 2);
            if (figure.slashed) {
                painter.setPen(QPen(Qt::black, 1));
                painter.drawLine(left - SlashOverhang, bottom, right + SlashOverhang, top);
            }
        }
    }
}

} // namespace

QString answerGridTitleFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QString answerGridFigureFamily()
{
    return QStringLiteral("DejaVu Sans Condensed");
}

QImage renderAnswerGridPicture()
{
    return renderAnswerGridPicture([](int) { return std::string(); });
}

QImage renderAnswerGridPicture(const std::function<std::string(int cell)> &textOfCell)
{
    QImage canvas(GridPictureWidth, GridPictureHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);

        const int ruleTop = 1;
        const int ruleBottom = RowHeight * GridRows + 1; // 351
        for (int n = 0; n <= GridRows; ++n)
            painter.fillRect(0, ruleTop + RowHeight * n, GridPictureWidth, 1, Qt::black);
        auto vertical = [&](int x) { painter.fillRect(x, ruleTop, 1, ruleBottom - ruleTop + 1, Qt::black); };
        vertical(0);
        for (int k = 0; k < GridColumns; ++k) {
            vertical(GridLeft + CellWidth * k - 1);
            vertical(GridLeft + CellWidth * k + 1);
        }
        // The right frame: one column short of the next double rule's place.
        vertical(GridLeft + CellWidth * GridColumns - 2);
        vertical(GridLeft + CellWidth * GridColumns);

        InkCache inks;
        drawTitles(painter, inks);
        drawFigures(painter, inks, [&textOfCell](int cell) {
            const std::string text = textOfCell(cell);
            return text.empty() ? figuresOfCell(cell) : figuresOfText(text);
        });
    }
    return canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::AvoidDither);
}

QByteArray answerGridPictureBits(const QImage &picture)
{
    QByteArray bits(GridPictureBytesPerRow * picture.height(), '\0');
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128)
                bits[GridPictureBytesPerRow * y + x / 8] = static_cast<char>(
                    bits[GridPictureBytesPerRow * y + x / 8] | (0x80 >> (x % 8)));
        }
    }
    return bits;
}

QByteArray answerGridPictureDataSource(const QImage &picture)
{
    const QByteArray encoded = answerGridPictureBits(picture).toBase64();
    QByteArray source = "// The answer grid picture, as renderAnswerGridPicture() draws it: written by the ui tests\n"
                        "// (ACCORDS_UPDATE_GRID_PICTURE=<this file> accords_ui_tests). Not to be edited by hand.\n"
                        "#include \"ui/pictures/AnswerGridPictureData.h\"\n\n"
                        "namespace accords {\n\n"
                        "const char AnswerGridPictureBase64[] =\n";
    constexpr qsizetype lineLength = 96;
    for (qsizetype i = 0; i < encoded.size(); i += lineLength)
        source += "    \"" + encoded.mid(i, lineLength) + "\"\n";
    source += "    ;\n\n} // namespace accords\n";
    return source;
}

QImage drawAnswerGridPicture()
{
    const QByteArray bits = QByteArray::fromBase64(QByteArray::fromRawData(
        AnswerGridPictureBase64, static_cast<qsizetype>(std::strlen(AnswerGridPictureBase64))));
    QImage picture(GridPictureWidth, GridPictureHeight, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    if (bits.size() != GridPictureBytesPerRow * GridPictureHeight) {
        // Only a hand-edited data file gets here: draw the picture instead.
        return renderAnswerGridPicture();
    }
    for (int y = 0; y < GridPictureHeight; ++y)
        std::memcpy(picture.scanLine(y), bits.constData() + GridPictureBytesPerRow * y, GridPictureBytesPerRow);
    return picture;
}

} // namespace accords
