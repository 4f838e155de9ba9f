// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/pictures/ButtonGlyphs.h"
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace accords;

namespace {

// Checks the button pictures and the program icon by sampling pixels, so the drawing may change in
// detail as long as size, transparency and main colours hold. A table pairs drawing functions with
// their expected sizes, and one test walks it to compare each raw glyph with its keyed pixmap. The
// colour test counts pixels of a colour class inside a rectangle, mostly against a minimum. The
// last two tests cover the two looks of the close icon and the program icon at several sizes.
struct GlyphCase {
    const char *name;
    std::function<QImage()> draw;
    QSize size;
};

const std::vector<GlyphCase> &glyphCases()
{
    static const std::vector<GlyphCase> cases = {
        {"question", drawQuestionGlyph, QSize(32, 32)},
        {"stop", drawStopGlyph, QSize(34, 32)},
        {"loudspeaker", drawLoudspeakerGlyph, QSize(32, 32)},
        {"close", drawCloseGlyph, QSize(36, 18)},
    };
    return cases;
}

// QRect's bottom() and right() are the last row and column inside it, hence the <= in both loops:
// QRect(3, 3, 26, 26) covers 3 to 28. The area must lie within the image, as nothing clips it
// here.
int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// All three channels are needed: yellow passes the red limit but fails on green, and white fails
// on both green and blue.
bool isRed(QColor c)
{
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

} // namespace

TEST(ButtonGlyphs, sizesAndKeyColourMadeTransparentOnlyAroundTheEdge)
{
    for (const GlyphCase &glyphCase : glyphCases()) {
        SCOPED_TRACE(glyphCase.name);
        const QImage glyph = glyphCase.draw();
        ASSERT_EQ(glyph.size(), glyphCase.size);
        ASSERT_FALSE(glyph.hasAlphaChannel());

        // The bottom left pixel supplies the key colour. Matching is by colour, not by place, so a
        // pixel of this colour inside the drawing would turn transparent too.
        const QRgb key = glyph.pixel(0, glyph.height() - 1);
        // ARGB32 is not premultiplied, so an opaque pixel reads back with the same value as in the
        // glyph, whose missing alpha channel reads as 255.
        const QImage keyed = glyphPixmap(glyph).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(keyed.size(), glyph.size());
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                const bool isKey = glyph.pixel(x, y) == key;
                ASSERT_EQ(qAlpha(keyed.pixel(x, y)), isKey ? 0 : 255) << "x " << x << " y " << y;
                if (!isKey) {
                    ASSERT_EQ(keyed.pixel(x, y), glyph.pixel(x, y)) << "x " << x << " y " << y;
                }
            }
        }
        // The key colour leaves the picture's middle whole: no holes in a tile or a cross.
        const int middle = glyph.height() / 2 - 1; // for the close glyph: its normal half's
        // Height 32 gives pixel (15, 15), and the close glyph's height 18 gives (8, 8), left of
        // column 18 where its disabled half begins.
        EXPECT_NE(glyph.pixel(middle, middle), key);
    }
    // The tiles fill their picture but for a one-pixel ring and rounded corners.
    for (const auto &draw : {drawQuestionGlyph, drawStopGlyph, drawLoudspeakerGlyph}) {
        const QImage glyph = draw();
        const QRgb key = glyph.pixel(0, glyph.height() - 1);
        // For a 32 x 32 tile this leaves columns 2 to 29 and rows 1 to 30.
        const QRect inner = glyph.rect().adjusted(2, 1, -2, -1);
        EXPECT_EQ(countPixels(glyph, inner, [key](QColor c) { return c.rgb() == key; }), 0);
        EXPECT_EQ(glyph.pixel(1, 1), key);
        EXPECT_NE(glyph.pixel(2, 2), key);
    }
}

TEST(ButtonGlyphs, colourfulAsDescribed)
{
    const QImage question = drawQuestionGlyph();
    const QRect questionFace(3, 3, 26, 26);
    EXPECT_GT(countPixels(question, questionFace, isRed), 60);
    EXPECT_GT(countPixels(question, questionFace, [](QColor c) {
                  return c.red() > 220 && c.green() > 180 && c.blue() < 100;
              }), 300); // yellow
    EXPECT_GT(question.pixelColor(2, 10).blue(), question.pixelColor(2, 10).red()); // light blue edge

    const QImage stop = drawStopGlyph();
    EXPECT_GT(countPixels(stop, QRect(7, 6, 20, 20), isRed), 150);
    // The band is rows 12 to 19 of the red face, where light pixels must stand out.
    EXPECT_GT(countPixels(stop, QRect(7, 12, 20, 8), [](QColor c) { return c.lightness() > 200; }), 15);

    const QImage speaker = drawLoudspeakerGlyph();
    EXPECT_GT(countPixels(speaker, speaker.rect(), [](QColor c) { return c.blue() > 150 && c.red() < 100; }), 3);
    EXPECT_GT(countPixels(speaker, speaker.rect(), [](QColor c) {
                  return c.red() > 150 && c.green() > 100 && c.blue() < 80;
              }), 5); // gold
    EXPECT_EQ(speaker.pixelColor(2, 10), QColor(Qt::white)); // lit edge
    EXPECT_LT(speaker.pixelColor(29, 10).lightness(), 100); // shaded edge

    const QImage close = drawCloseGlyph();
    EXPECT_EQ(close.pixelColor(0, 17), QColor(128, 128, 0)); // olive, the transparent colour
    const QRect normal(0, 0, 18, 18);
    // The close picture holds two looks side by side: columns 0 to 17 are the normal one, 18 to 35
    // the disabled one.
    const QRect disabled(18, 0, 18, 18);
    EXPECT_GT(countPixels(close, normal, isRed), 20);
    // A single red pixel here would mean that the normal look spills into the disabled half.
    EXPECT_EQ(countPixels(close, disabled, isRed), 0);
    EXPECT_GT(countPixels(close, disabled, [](QColor c) { return c == QColor(Qt::white); }), 5);
    EXPECT_GT(countPixels(close, disabled, [](QColor c) { return c == QColor(128, 128, 128); }), 20);
}

TEST(ButtonGlyphs, closeIconHasNormalAndDisabledLooks)
{
    const QIcon icon = closeButtonIcon();
    // The explicit ratio of 1.0 keeps the pixmap at 18 x 18 pixels whatever the screen's scaling,
    // so the coordinates below match the glyph's.
    const QImage normal = icon.pixmap(QSize(18, 18), 1.0, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = icon.pixmap(QSize(18, 18), 1.0, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(normal.size(), QSize(18, 18));
    ASSERT_EQ(disabled.size(), QSize(18, 18));
    const QImage glyph = drawCloseGlyph();
    EXPECT_EQ(normal.pixel(8, 8), glyph.pixel(8, 8));
    EXPECT_EQ(qAlpha(normal.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(disabled.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(disabled.pixel(8, 8)), 0); // the disabled cross is an outline
    // Column 2 of the disabled pixmap comes from column 18 + 2 of the double picture.
    EXPECT_EQ(disabled.pixel(2, 2), glyph.pixel(20, 2));
}

TEST(ProgramIcon, drawnAtEverySizeWithPipesOnARedStrippedKeyboard)
{
    for (const int size : {32, 48, 64, 128, 256}) {
        SCOPED_TRACE(std::to_string(size));
        const QImage icon = drawProgramIcon(size);
        ASSERT_EQ(icon.size(), QSize(size, size));
        // Positions are given on a 32-unit grid and scaled, then truncated: x 16.0 is pixel 16 at
        // size 32 and pixel 128 at size 256. They must stay below 32 to fall inside the icon.
        auto at = [&](double x, double y) {
            return icon.pixelColor(static_cast<int>(x * size / 32.0), static_cast<int>(y * size / 32.0));
        };
        EXPECT_EQ(at(0.2, 0.2).alpha(), 0);  // transparent corners beside the short pipes
        EXPECT_EQ(at(31.5, 0.2).alpha(), 0);
        EXPECT_TRUE(isRed(at(16.0, 21.0)));   // the strip along the keyboard's top
        EXPECT_EQ(at(2.6, 29.5), QColor(Qt::white)); // a white key
        EXPECT_EQ(at(16.0, 2.5).alpha(), 255); // the tallest pipe, in the middle
        EXPECT_EQ(at(3.5, 5.0).alpha(), 0);    // no pipe that high at the side
    }
    // Called without a size, the function must give the 32 pixel icon.
    const QImage icon = drawProgramIcon();
    EXPECT_EQ(icon.size(), QSize(32, 32));
}
