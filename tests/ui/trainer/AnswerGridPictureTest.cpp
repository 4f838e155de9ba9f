// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/trainer/pictures/AnswerGridPicture.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTable.h"
#include "theory/ChordTypeNames.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace accords;

namespace {

const QImage &picture()
{
    static const QImage image = drawAnswerGridPicture();
    return image;
}

bool ink(int x, int y)
{
    return qGray(picture().pixel(x, y)) < 128;
}

int ruleAbove(int row) // row 1 .. 10
{
    return RowHeight * (row - 1) + 1;
}

// The ink of a rectangle (x0 .. x1, y0 .. y1, inclusive) as its bounding box; empty if none.
struct InkBox {
    int left = 100000, top = 100000, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

InkBox inkBox(int x0, int y0, int x1, int y1)
{
    InkBox box;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (ink(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// A cell's figures from top to bottom, read from its chord type's figure label: a digit ("11"
// counts as one), a "+" alone at the end, a "+" before a figure, a "/" after one.
struct LabelFigure {
    bool plusAlone = false;
    bool withPlus = false;
    bool slashed = false;
    bool pair = false;
};

std::vector<LabelFigure> figuresOfLabel(std::string_view label)
{
    std::vector<LabelFigure> figures;
    bool plusPending = false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (label.substr(i, 3) == "(+)") {
            plusPending = true;
            i += 2;
        } else if (c == '+') {
            plusPending = true;
        } else if (c == '/') {
            figures.back().slashed = true;
        } else {
            LabelFigure figure;
            figure.withPlus = plusPending;
            plusPending = false;
            if (label.substr(i, 2) == "11") {
                figure.pair = true;
                ++i;
            }
            figures.push_back(figure);
        }
    }
    if (plusPending)
        figures.push_back(LabelFigure{true, false, false, false});
    return figures;
}

struct Band {
    int first; // pixel rows below the row's upper rule, inclusive
    int last;
};

// Where each figure of a stack may lie.
std::vector<Band> bandsOf(int row, std::size_t count)
{
    if (row <= 7)
        return count == 1 ? std::vector<Band>{{11, 22}} : std::vector<Band>{{4, 16}, {19, 31}};
    if (row <= 9)
        return {{2, 12}, {13, 22}, {24, 32}};
    return count == 1 ? std::vector<Band>{{11, 19}} : std::vector<Band>{{5, 14}, {18, 29}};
}

} // namespace

TEST(AnswerGridPicture, isOneBitAtItsSize)
{
    EXPECT_EQ(picture().width(), GridPictureWidth);
    EXPECT_EQ(picture().height(), GridPictureHeight);
    EXPECT_EQ(picture().depth(), 1);
}

// The program shows the stored copy; it must be what the drawing code gives with the
// typefaces installed here. Run with ACCORDS_UPDATE_GRID_PICTURE set to the path of
// src/ui/trainer/pictures/AnswerGridPictureData.cpp to rewrite the copy after changing the drawing.
TEST(AnswerGridPicture, storedCopyIsTheDrawnPicture)
{
    const QImage drawn = renderAnswerGridPicture();
    const QString update = qEnvironmentVariable("ACCORDS_UPDATE_GRID_PICTURE");
    if (!update.isEmpty()) {
        QFile data(update);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate)) << update.toStdString();
        data.write(answerGridPictureDataSource(drawn));
        GTEST_SKIP() << "stored picture rewritten; rebuild to use it";
    }
    EXPECT_TRUE(answerGridPictureBits(picture()) == answerGridPictureBits(drawn))
        << "the stored grid picture is stale: rewrite it with ACCORDS_UPDATE_GRID_PICTURE";
}

TEST(AnswerGridPicture, fontsResolveToTheIntendedFamilies)
{
    // A missing face would be replaced silently and change every glyph's size.
    EXPECT_EQ(QFontInfo(QFont(answerGridTitleFamily())).family(), answerGridTitleFamily());
    EXPECT_EQ(QFontInfo(QFont(answerGridFigureFamily())).family(), answerGridFigureFamily());
}

TEST(AnswerGridPicture, rulesFramesAndWhiteBordersArePixelExact)
{
    for (int x = 0; x < GridPictureWidth; ++x) {
        ASSERT_FALSE(ink(x, 0)) << "top row, x " << x;
        ASSERT_FALSE(ink(x, 352)) << "bottom row, x " << x;
        for (int n = 0; n <= 10; ++n)
            ASSERT_TRUE(ink(x, 1 + 35 * n)) << "rule " << n << ", x " << x;
    }
    const std::vector<int> blackColumns = {0, 306, 308, 376, 378, 446, 448, 516, 518, 585, 587};
    const std::vector<int> whiteColumns = {307, 377, 447, 517, 586};
    for (int y = 1; y <= 351; ++y) {
        for (const int x : blackColumns)
            ASSERT_TRUE(ink(x, y)) << "x " << x << " y " << y;
        if ((y - 1) % 35 == 0)
            continue; // a horizontal rule crosses the white column
        for (const int x : whiteColumns)
            ASSERT_FALSE(ink(x, y)) << "x " << x << " y " << y;
    }
}

TEST(AnswerGridPicture, everyCellDrawsItsFiguresInsideTheirBands)
{
    const int interiorLefts[] = {309, 379, 449, 519};
    const int interiorRights[] = {375, 445, 515, 584};
    for (int cell = 1; cell <= 40; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        const int row = (cell - 1) / 4 + 1;
        const int column = (cell - 1) % 4;
        const int rule = ruleAbove(row);
        const int left = interiorLefts[column];
        const int right = interiorRights[column];
        const int centre = left + 33;

        // Nothing touches the lines around the cell.
        const InkBox all = inkBox(left, rule + 1, right, rule + 34);
        ASSERT_FALSE(all.empty());
        EXPECT_GT(all.left, left + 1);
        EXPECT_LT(all.right, right - 1);
        EXPECT_GT(all.top, rule + 1);
        EXPECT_LT(all.bottom, rule + 34);

        const std::vector<LabelFigure> figures = figuresOfLabel(figureLabel(cell));
        const std::vector<Band> bands = bandsOf(row, figures.size());
        ASSERT_EQ(figures.size(), bands.size());

        // All ink lies in the union of the bands.
        for (int y = rule + 1; y <= rule + 34; ++y) {
            const bool inBand = std::any_of(bands.begin(), bands.end(), [&](const Band &b) {
                return y >= rule + b.first && y <= rule + b.last;
            });
            if (!inBand) {
                EXPECT_TRUE(inkBox(left, y, right, y).empty()) << "stray ink at y " << y;
            }
        }

        const int digitHeight = row <= 7 ? 11 : 9;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            SCOPED_TRACE("figure " + std::to_string(i + 1));
            const LabelFigure &figure = figures[i];
            const InkBox box = inkBox(left, rule + bands[i].first, right, rule + bands[i].last);
            ASSERT_FALSE(box.empty());
            if (figure.plusAlone) {
                EXPECT_EQ(box.width(), 8);
                EXPECT_EQ(box.height(), 7);
                EXPECT_NEAR((box.left + box.right) / 2.0, centre, 1.0);
                continue;
            }
            EXPECT_EQ(box.height(), digitHeight);
            // The digit column: a plain digit (or the pair 11) stands centred on it; a "+"
            // adds ink to the left only; a slash reaches out on both sides.
            if (figure.slashed) {
                EXPECT_LE(box.left, centre - 7);
                EXPECT_GE(box.right, centre + 6);
            } else if (figure.withPlus) {
                EXPECT_LE(box.left, centre - 12);
                EXPECT_LE(box.right, centre + 6);
            } else {
                EXPECT_GE(box.left, figure.pair ? centre - 10 : centre - 5);
                EXPECT_LE(box.right, figure.pair ? centre + 10 : centre + 5);
            }
        }
    }
}

TEST(AnswerGridPicture, titlesStartAtTheirPlaceWithNinePixelCapitals)
{
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        const int rule = ruleAbove(row);
        const InkBox title = inkBox(1, rule + 1, 305, rule + 34);
        ASSERT_FALSE(title.empty());
        EXPECT_GE(title.left, 10);
        EXPECT_LE(title.left, 12);
        // Accents above and descenders below the capitals stay well inside the row.
        EXPECT_GE(title.top, rule + 10);
        EXPECT_LE(title.bottom, rule + 26);

        // The first letter is a capital ("A" or "R"), apex included in its first six columns:
        // rows 14 to 22 below the rule.
        const InkBox capital = inkBox(title.left, rule + 1, title.left + 5, rule + 34);
        EXPECT_EQ(capital.top, rule + 14);
        EXPECT_EQ(capital.bottom, rule + 22);

        if (row >= 3 && row <= 6) {
            // The species number: the last ink after a gap of at least 3 white columns.
            int speciesLeft = -1;
            for (int x = 240; x <= 262; ++x) {
                if (!inkBox(x, rule + 1, x, rule + 34).empty() && inkBox(x - 3, rule + 1, x - 1, rule + 34).empty())
                    speciesLeft = x;
            }
            EXPECT_GE(speciesLeft, 257);
            EXPECT_LE(speciesLeft, 259);
            EXPECT_GE(title.right, 295);
            EXPECT_LE(title.right, 298);
        } else {
            EXPECT_LT(title.right, 290);
        }
    }
}

namespace {

// The ink of cell's interior in picture, as its bounding box.
InkBox cellInk(const QImage &image, int cell, int x0Offset = 0, int x1Offset = CellWidth - 4)
{
    InkBox box;
    const int row = (cell - 1) / GridColumns + 1;
    const int left = GridLeft + 2 + CellWidth * ((cell - 1) % GridColumns);
    for (int y = ruleAbove(row) + 1; y < ruleAbove(row) + RowHeight; ++y) {
        for (int x = left + x0Offset; x <= left + x1Offset; ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

} // namespace

// The grid of an exercise, its cells' figures given as text: the grid's own texts draw the
// grid to the pixel; a sign alone stands on the digits' column, a sign before a 6 leaves the 6
// where it was with a white column between them; every other cell stays as it was.
TEST(AnswerGridPicture, figuresGivenAsTextDrawnAsTheGridDrawsThem)
{
    const QImage own = renderAnswerGridPicture();
    EXPECT_EQ(renderAnswerGridPicture([](int cell) { return figureText(cell); }), own);

    const QImage inKey = renderAnswerGridPicture([](int cell) {
        return cell == 1 ? std::string("♯") : cell == 3 ? std::string("♯6 4") : cell == 26 ? std::string("6") : std::string();
    });
    // Cell 1: a sign alone, centred where the 5 was, as tall as a digit or taller.
    const InkBox five = cellInk(own, 1), sharp = cellInk(inKey, 1);
    ASSERT_FALSE(sharp.empty());
    EXPECT_LE(std::abs((sharp.left + sharp.right) - (five.left + five.right)), 2);
    EXPECT_GE(sharp.height(), five.height() - 1);
    // Cell 3: the 6 and the 4 where they were, the sign left of the 6, a white column between.
    const InkBox digits = cellInk(own, 3);
    const InkBox withSign = cellInk(inKey, 3);
    EXPECT_EQ(withSign.right, digits.right);
    EXPECT_LT(withSign.left, digits.left - 3);
    const int row = 1, interior = GridLeft + 2 + CellWidth * 2;
    bool whiteColumn = false;
    for (int x = withSign.left + 1; x < digits.left && !whiteColumn; ++x) {
        bool ink = false;
        for (int y = ruleAbove(row) + 1; y < ruleAbove(row) + RowHeight; ++y)
            ink = ink || qGray(inKey.pixel(x, y)) < 128;
        whiteColumn = !ink;
    }
    EXPECT_TRUE(whiteColumn);
    EXPECT_LT(interior, withSign.left);
    // Cell 26 ("+6 3" in the grid) with a single 6: one figure, no "+".
    const InkBox six = cellInk(inKey, 26);
    EXPECT_LT(six.height(), cellInk(own, 26).height());
    // Every other cell and the titles unchanged.
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const int cell = x > GridLeft ? hitTest(x, y) : 0;
            if (cell != 1 && cell != 3 && cell != 26 && own.pixel(x, y) != inKey.pixel(x, y)) {
                ADD_FAILURE() << "changed at " << x << ", " << y;
                return;
            }
        }
    }
}
