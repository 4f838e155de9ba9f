// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormFixture.h"

#include "ui/trainer/PictureBox.h"
#include "ui/trainer/XorRectangle.h"

using namespace accords;
using namespace accords::fakes;

namespace {

class Highlight : public FormFixture {
protected:
    // Grabs the window before and after the highlight of `chordType` and checks that exactly
    // the 70 x 35 pixels inside Shape1's border were inverted. Returns the grab after.
    QImage highlightAndCompare(int chordType)
    {
        const QImage before = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        form->showAnswer(chordType);
        const QImage after = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect inside = form->Shape1->geometry().adjusted(1, 1, -1, -1);
        EXPECT_EQ(inside.size(), QSize(70, 35));
        int differing = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                const QRgb expected = inside.contains(x, y) ? (before.pixel(x, y) ^ 0x00FFFFFFu) : before.pixel(x, y);
                if (after.pixel(x, y) != expected)
                    ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "chord type " << chordType;
        return after;
    }

    QRgb at(const QImage &image, int pictureX, int pictureY) const
    {
        return image.pixel(form->Image1->x() + pictureX, form->Image1->y() + pictureY) & 0x00FFFFFFu;
    }
};

TEST_F(Highlight, CellInTheFirstRowTurnsItsTopRuleWhite)
{
    const QImage after = highlightAndCompare(2);
    EXPECT_EQ(form->Shape1->geometry(), QRect(29 + 307 + 70, 317, 72, 37));
    EXPECT_EQ(at(after, 400, 1), 0xFFFFFFu);  // the rule above the cell
    EXPECT_EQ(at(after, 400, 0), 0xFFFFFFu);  // the border row on the white top row
    EXPECT_EQ(at(after, 400, 10), 0x000000u); // the cell's white interior turned black
    EXPECT_EQ(at(after, 400, 36), 0x000000u); // the rule under the cell is not inverted
    EXPECT_EQ(at(after, 447, 20), 0x000000u); // white middle column of the double rule on its right
    EXPECT_EQ(at(after, 378, 20), 0xFFFFFFu); // right line of the double rule on its left
}

TEST_F(Highlight, CellInTheFourthColumnReachesPastTheGrid)
{
    const QImage after = highlightAndCompare(4);
    // Just right of the grid control, inside the rectangle: the window background inverted.
    EXPECT_EQ(after.pixel(29 + 587, 317 + 10) & 0x00FFFFFFu, qRgb(102, 75, 46) & 0x00FFFFFFu);
    EXPECT_EQ(after.pixel(29 + 588, 317 + 10) & 0x00FFFFFFu, qRgb(153, 180, 209) & 0x00FFFFFFu);
}

TEST_F(Highlight, CellInTheLastRowStaysInsideTheVisibleBlock)
{
    form->N1Click(); // 40 chord types: ten rows
    highlightAndCompare(39);
    // Its border's lower edge lies on the closing rule, inside the visible block.
    EXPECT_EQ(form->Shape1->geometry().bottom(), form->Image1->y() + 351);
    EXPECT_LT(form->Shape1->geometry().bottom(), form->Image1->geometry().bottom());
}

TEST_F(Highlight, RepaintsNeverAccumulate)
{
    form->showAnswer(6);
    const QImage first = form->grab().toImage();
    form->repaint();
    form->Image1->repaint();
    EXPECT_EQ(form->grab().toImage(), first);
}

} // namespace
