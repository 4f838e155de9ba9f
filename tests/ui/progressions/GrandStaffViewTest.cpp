// SPDX-License-Identifier: GPL-3.0-or-later
// The grand staff as drawn: its picture compared, region by region, with the places its layout
// gives: clefs clear of the signature, the F clef's dots about its line, hollow whole notes,
// accidentals where the layout draws them and nowhere else, barlines and the double bar, a
// slashed figure and a "+".
#include "theory/progression/ProgressionDraw.h"
#include "ui/progressions/GrandStaffView.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace accords;

namespace {

// C minor: i, V6/5 (B natural in the bass), i, V7 (B natural again, in the alto), i.
Progression flatsAndNaturals()
{
    Progression p;
    p.key = {0, Mode::Minor};
    p.chords = {{1, 5}, {5, 10}, {1, 5}, {5, 9}, {1, 5}};
    const FourVoices tonic{48, 55, 63, 72};
    p.voices = {tonic, {47, 50, 55, 65}, tonic, {43, 53, 59, 62}, tonic};
    return p;
}

// G sharp minor: i, V with F double sharp in the tenor, i.
Progression sharpsAndADoubleSharp()
{
    Progression p;
    p.key = {8, Mode::Minor};
    p.chords = {{1, 5}, {5, 1}, {1, 5}};
    p.voices = {{44, 56, 63, 71}, {51, 55, 63, 70}, {44, 56, 63, 68}};
    return p;
}

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 140;
}

bool onAStaffLine(int y, const std::vector<double> &ledgers = {})
{
    for (int top : {GrandStaffView::TrebleTopLine, GrandStaffView::BassTopLine}) {
        if (y >= top && y <= top + 4 * GrandStaffView::LineGap && (y - top) % GrandStaffView::LineGap == 0)
            return true;
    }
    for (double ledger : ledgers) {
        if (y == static_cast<int>(ledger))
            return true;
    }
    return false;
}

// The dark pixels in area, the rows of the staff lines (and the given ledger lines) left out.
int inkIn(const QImage &picture, const QRectF &area, const std::vector<double> &ledgers = {})
{
    int count = 0;
    const QRect pixels = area.toAlignedRect().intersected(picture.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        if (onAStaffLine(y, ledgers))
            continue;
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            count += isInk(picture.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

QRectF around(double x, double y, double halfWidth, double halfHeight)
{
    return {x - halfWidth, y - halfHeight, 2 * halfWidth, 2 * halfHeight};
}

QImage drawn(GrandStaffView &view)
{
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(GrandStaffView, clefsOnTheirLinesAndTheSignatureClearOfThem)
{
    GrandStaffView view;
    view.setProgression(flatsAndNaturals());
    const QImage picture = drawn(view);
    const StaffGeometry &g = view.geometry();
    const double trebleBottom = GrandStaffView::TrebleTopLine + 4 * GrandStaffView::LineGap;
    const double bassBottom = GrandStaffView::BassTopLine + 4 * GrandStaffView::LineGap;

    // The G clef reaches above and below its staff; the F clef keeps within its upper three spaces.
    EXPECT_GT(inkIn(picture, QRectF(g.clefLeft, 20, g.clefRight - g.clefLeft, 18)), 0);
    EXPECT_GT(inkIn(picture, QRectF(g.clefLeft, trebleBottom + 2, g.clefRight - g.clefLeft, 10)), 0);
    EXPECT_EQ(inkIn(picture, QRectF(g.clefLeft, bassBottom - 3, g.clefRight - g.clefLeft, 12)), 0);
    // The F clef's two dots, its rightmost ink, in the spaces either side of F3's line, none
    // in the spaces above and below.
    const double dots = g.clefRight - 3;
    EXPECT_GT(inkIn(picture, around(dots, GrandStaffView::bassY(25), 3, 1.5)), 0);
    EXPECT_GT(inkIn(picture, around(dots, GrandStaffView::bassY(23), 3, 1.5)), 0);
    EXPECT_EQ(inkIn(picture, around(dots, GrandStaffView::bassY(21), 3, 1.5)), 0);
    EXPECT_EQ(inkIn(picture, around(dots, GrandStaffView::bassY(27), 3, 1.5)), 0);

    // Between the clefs and the first flat, paper; each flat drawn at its place.
    ASSERT_EQ(g.signature.size(), 6U);
    EXPECT_EQ(inkIn(picture, QRectF(g.clefRight + 1, 20, g.signature.front().x - 5 - g.clefRight - 1, 140)), 0);
    for (const SignatureAccidental &flat : g.signature)
        EXPECT_GT(inkIn(picture, around(flat.x, flat.y, 2, 2)), 0) << flat.staffStep;
}

TEST(GrandStaffView, wholeNotesAndTheirAccidentalsWhereTheLayoutPutsThem)
{
    for (const Progression &progression : {flatsAndNaturals(), sharpsAndADoubleSharp()}) {
        GrandStaffView view;
        view.setProgression(progression);
        const QImage picture = drawn(view);
        const StaffGeometry &g = view.geometry();
        int accidentals = 0;
        for (const PlacedNote &note : g.notes) {
            SCOPED_TRACE(testing::Message() << keyName(progression.key) << " measure " << note.measure
                                            << " voice " << note.voice);
            // Hollow: ink round the head, paper inside it (above its middle, clear of a line
            // through a head on a line).
            EXPECT_FALSE(isInk(picture.pixel(QPointF(note.x, note.y - 2).toPoint())));
            EXPECT_TRUE(isInk(picture.pixel(QPointF(note.x - staff::HeadHalfWidth + 1.5, note.y).toPoint())));
            // No stem: above the soprano, below the bass, paper.
            if (note.voice == Soprano || note.voice == Bass) {
                const double from = note.voice == Soprano ? note.y - 18 : note.y + 8;
                EXPECT_EQ(inkIn(picture, QRectF(note.x - staff::HeadHalfWidth, from, 2 * staff::HeadHalfWidth, 9),
                                note.ledgerLines),
                          0);
            }
            const QRectF before = around(note.x - staff::HeadHalfWidth - 6, note.y, 1, 1);
            if (note.accidental) {
                ++accidentals;
                EXPECT_GT(inkIn(picture, around(note.accidentalX, note.y, 2, 2), note.ledgerLines), 0);
            } else {
                EXPECT_EQ(inkIn(picture, before, note.ledgerLines), 0);
            }
        }
        EXPECT_EQ(accidentals, progression.key.tonic == 0 ? 2 : 1) << keyName(progression.key);
    }
}

TEST(GrandStaffView, barlinesThroughBothStavesAndADoubleBarAtTheEnd)
{
    GrandStaffView view;
    view.setProgression(flatsAndNaturals());
    const QImage picture = drawn(view);
    const StaffGeometry &g = view.geometry();
    const int between = (GrandStaffView::TrebleTopLine + 4 * GrandStaffView::LineGap + GrandStaffView::BassTopLine) / 2;
    ASSERT_EQ(g.barlines.size(), 4U);
    for (double x : g.barlines) {
        EXPECT_TRUE(isInk(picture.pixel(static_cast<int>(x), between)));
        EXPECT_FALSE(isInk(picture.pixel(static_cast<int>(x) + 3, between)));
    }
    const int end = static_cast<int>(*g.finalBar);
    EXPECT_TRUE(isInk(picture.pixel(end - 1, between)));
    EXPECT_TRUE(isInk(picture.pixel(end - 3, between))); // the thick line
    EXPECT_FALSE(isInk(picture.pixel(end - 5, between)));
    EXPECT_TRUE(isInk(picture.pixel(end - 7, between))); // the thin one
    // The lines stop at the double bar.
    EXPECT_FALSE(isInk(picture.pixel(end + 3, GrandStaffView::TrebleTopLine)));
}

TEST(GrandStaffView, figuresDrawnAsTheGridDrawsThem)
{
    GrandStaffView view;
    view.setProgression(flatsAndNaturals());
    const QImage picture = drawn(view);
    const StaffGeometry &g = view.geometry();
    ASSERT_EQ(g.figures.size(), 5U);
    const PlacedFigure &plainFive = g.figures[0].figures.at(0);    // i: "5"
    const PlacedFigure &slashedFive = g.figures[1].figures.at(1);  // V6/5: "6 5/"
    const PlacedFigure &plus = g.figures[3].figures.at(1);         // V7: "7 +"
    ASSERT_TRUE(slashedFive.slashed);
    ASSERT_TRUE(plus.plus && plus.digits.empty());
    // A slash reaches beyond its digit at the lower left; a plain 5 leaves that paper white.
    const auto lowerLeft = [](const PlacedFigure &f) { return QRectF(f.x - 9, f.top + 5, 4, 5); };
    EXPECT_GT(inkIn(picture, lowerLeft(slashedFive)), 0);
    EXPECT_EQ(inkIn(picture, lowerLeft(plainFive)), 0);
    // The "+": its two bars cross at its centre, paper in its corners.
    EXPECT_TRUE(isInk(picture.pixel(static_cast<int>(plus.x), static_cast<int>(plus.top) + 5)));
    EXPECT_EQ(inkIn(picture, QRectF(plus.x - 4, plus.top + 1, 2, 2)), 0);
    EXPECT_GT(inkIn(picture, QRectF(plus.x - 4, plus.top + 1, 8, 8)), 8);
}

TEST(GrandStaffView, aPressSaysTheMeasureTheStaffAndThePlace)
{
    GrandStaffView view;
    view.setProgression(flatsAndNaturals());
    QSignalSpy pressed(&view, &GrandStaffView::staffPressed);
    const QPointF soprano = view.noteCentre(2, Soprano);
    const QPointF bass = view.noteCentre(1, Bass);
    QTest::mouseClick(&view, Qt::LeftButton, {}, soprano.toPoint());
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPointF(bass.x(), bass.y() - 1).toPoint());
    ASSERT_EQ(pressed.size(), 2);
    EXPECT_EQ(pressed[0], (QVariantList{2, true, 35}));  // C5
    EXPECT_EQ(pressed[1], (QVariantList{1, false, 20})); // B2
}

namespace {

// The ink's bounding box in area (staff lines and the given ledger lines left out).
QRect inkBox(const QImage &picture, const QRectF &area, const std::vector<double> &ledgers = {})
{
    QRect box;
    const QRect pixels = area.toAlignedRect().intersected(picture.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        if (onAStaffLine(y, ledgers))
            continue;
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (isInk(picture.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// The share of an area's ink (darker than light grey) that is near black.
double blackShare(const QImage &picture, const QRectF &area, const std::vector<double> &ledgers = {})
{
    int ink = 0, black = 0;
    const QRect pixels = area.toAlignedRect().intersected(picture.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        if (onAStaffLine(y, ledgers))
            continue;
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const int gray = qGray(picture.pixel(x, y));
            ink += gray < 200 ? 1 : 0;
            black += gray < 70 ? 1 : 0;
        }
    }
    return ink == 0 ? 0 : static_cast<double>(black) / ink;
}

} // namespace

// A signature's accidentals never touch, whatever the stagger: between two neighbours on a
// staff a column of paper runs from the higher one's top to the lower one's bottom.
TEST(GrandStaffView, signatureAccidentalsStandApart)
{
    for (const Key &key : {Key{3, Mode::Minor}, Key{6, Mode::Major}, Key{8, Mode::Minor}, Key{1, Mode::Major}}) {
        SCOPED_TRACE(keyName(key));
        GrandStaffView view;
        view.setMeasures(key, {});
        const QImage picture = drawn(view);
        const std::vector<SignatureAccidental> &signature = view.geometry().signature;
        ASSERT_GE(signature.size(), 10U);
        const auto extent = [](const SignatureAccidental &s) {
            const double height = 2.6 * GrandStaffView::LineGap;
            return s.accidental < 0 ? std::pair{s.y + 0.55 * GrandStaffView::LineGap - height, s.y + 0.55 * GrandStaffView::LineGap}
                                    : std::pair{s.y - height / 2, s.y + height / 2};
        };
        for (std::size_t i = 2; i < signature.size(); ++i) {
            const SignatureAccidental &a = signature[i - 2], &b = signature[i]; // the same staff's neighbours
            const auto [aTop, aBottom] = extent(a);
            const auto [bTop, bBottom] = extent(b);
            const double top = std::min(aTop, bTop), bottom = std::max(aBottom, bBottom);
            bool paper = false;
            for (int x = static_cast<int>(a.x) + 1; x < static_cast<int>(b.x) && !paper; ++x)
                paper = inkIn(picture, QRectF(x, top, 1, bottom - top)) == 0;
            EXPECT_TRUE(paper) << "steps " << a.staffStep << " and " << b.staffStep;
        }
    }
}

// The engraver's last details: a brace and the system's line join the staves; accidentals are
// as black as the heads; the lowest head keeps 6 pixels of paper above its degree.
TEST(GrandStaffView, braceBlackAccidentalsAndRoomAboveTheDegree)
{
    GrandStaffView view;
    Progression p = sharpsAndADoubleSharp();
    p.chords.push_back({1, 6});
    p.voices.push_back({40, 56, 63, 71}); // i6 over E2, the bass's lowest note
    view.setProgression(p);
    const QImage picture = drawn(view);
    const StaffGeometry &g = view.geometry();
    const double top = GrandStaffView::TrebleTopLine, bottom = GrandStaffView::BassTopLine + 4 * GrandStaffView::LineGap;
    const int between = static_cast<int>((top + 4 * GrandStaffView::LineGap + GrandStaffView::BassTopLine) / 2);

    // The brace: ink on every row from one staff's outer line to the other's, left of the
    // system's line and clear of it; its cusp at the middle, its tips at the right.
    for (int y = static_cast<int>(top) + 3; y <= static_cast<int>(bottom) - 3; ++y) {
        if (std::abs(y - between) > 3 && !onAStaffLine(y)) {
            EXPECT_GT(inkIn(picture, QRectF(g.braceLeft - 1, y, g.braceRight - g.braceLeft + 2, 1)), 0) << y;
        }
    }
    EXPECT_EQ(inkIn(picture, QRectF(0, top, g.braceLeft - 1, bottom - top)), 0);
    EXPECT_GT(inkIn(picture, QRectF(g.braceLeft, between - 2, 2, 4)), 0) << "the cusp";
    EXPECT_EQ(inkIn(picture, QRectF(g.braceRight - 2, between - 2, 2, 4)), 0);
    EXPECT_LT(g.braceRight, g.left - 1);
    EXPECT_TRUE(isInk(picture.pixel(static_cast<int>(g.left), between))) << "the system's line";

    // Accidentals as black as the heads' rings.
    double heads = 1;
    for (const PlacedNote &note : g.notes)
        heads = std::min(heads, blackShare(picture, around(note.x, note.y, staff::HeadHalfWidth, staff::HeadHalfHeight), note.ledgerLines));
    int accidentals = 0;
    for (const SignatureAccidental &s : g.signature) {
        EXPECT_GE(blackShare(picture, around(s.x, s.y, 3, 6)), std::min(heads, 0.5)) << "signature " << s.staffStep;
        ++accidentals;
    }
    for (const PlacedNote &note : g.notes) {
        if (!note.accidental)
            continue;
        EXPECT_GE(blackShare(picture, around(note.accidentalX, note.y, 3, 6), note.ledgerLines), std::min(heads, 0.5))
            << "measure " << note.measure;
        ++accidentals;
    }
    EXPECT_GE(accidentals, 11);

    // V's figure in sol♯ mineur, the double sharp of its third, drawn alone where its digit
    // would stand, as tall as a digit's x-height at least.
    ASSERT_GE(g.figures.size(), 2U);
    const PlacedFigure &doubleSharp = g.figures[1].figures.at(0);
    EXPECT_EQ(doubleSharp.digits, "𝄪");
    const QRect sign = inkBox(picture, QRectF(doubleSharp.x - 8, doubleSharp.top - 2, 16, 14));
    ASSERT_FALSE(sign.isEmpty());
    EXPECT_LE(std::abs(sign.center().x() - doubleSharp.x), 1.5);
    EXPECT_GE(sign.height(), 4);

    // Paper between the lowest head (with its ledger line) and the degree's ink.
    const double x = g.chordXs.back();
    const QRect head = inkBox(picture, QRectF(x - 10, bottom + 1, 20, staff::DegreeTop - bottom - 1));
    const QRect degree = inkBox(picture, QRectF(x - 10, staff::DegreeTop, 20, 14));
    ASSERT_FALSE(head.isEmpty());
    ASSERT_FALSE(degree.isEmpty());
    EXPECT_GE(degree.top() - head.bottom() - 1, 6);
}
