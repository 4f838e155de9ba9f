// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/GrandStaffView.h"

#include "ui/platform/Fonts.h"
#include "ui/progressions/FigureStack.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace accords {

namespace {

using namespace staff;

// Engraving sizes, in staff spaces (LineGap) where a font would say so.
constexpr double GClefHeight = 7.2;   // from 1.6 spaces above the top line to 1.6 below the bottom one
constexpr double GClefTop = -1.6;     // the G clef's top, in spaces below the top line
constexpr double FClefHeight = 3.2;   // from the top line to below the third space
constexpr double FClefTop = -0.1;
constexpr double AccidentalHeight = 2.6; // a sharp's height: flats and naturals likewise
constexpr double FlatBelow = 0.55;    // a flat's bottom below its line or space
constexpr double AccidentalOutline = 0.8; // the outline thickening an accidental's strokes
constexpr double ThinBar = 1.0;
constexpr double ThickBar = 3.0;
constexpr double DoubleBarGap = 3.0;

QColor markColour(StaffMark mark)
{
    switch (mark) {
    case StaffMark::Right: return {0, 130, 0};
    case StaffMark::Correction: return {0, 150, 0};
    case StaffMark::Wrong: return {220, 0, 0};
    case StaffMark::Plain: break;
    }
    return Qt::black;
}

// The accidental is an alteration in semitones, from -2 to 2; 0 gives the natural sign. The double
// flat and double sharp lie beyond 16-bit code points, so each is two QChars in the string.
QString accidentalGlyph(int accidental)
{
    switch (accidental) {
    case -2: return QString::fromUtf8("\U0001D12B");
    case -1: return QString::fromUtf8("♭");
    case 1: return QString::fromUtf8("♯");
    case 2: return QString::fromUtf8("\U0001D12A");
    default: return QString::fromUtf8("♮");
    }
}

// text in the music font as a path, scaled to `height` pixels of ink, its ink's top left at 0, 0.
QPainterPath glyphPath(const QString &text, double height)
{
    QFont font(GrandStaffView::musicFamily());
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF ink = path.boundingRect();
    // The last operation added acts first on the points: the ink moves to the origin, then is
    // scaled about it. The other order would scale the offset wrongly. The font's 100 pixels
    // cancel out: ink 80 pixels high asked at 20 is scaled by 0.25, its width in proportion.
    QTransform scale;
    scale.scale(height / ink.height(), height / ink.height());
    scale.translate(-ink.left(), -ink.top());
    return scale.map(path);
}

void fillGlyph(QPainter &painter, const QPainterPath &glyph, double left, double top, const QColor &colour)
{
    painter.fillPath(glyph.translated(left, top), colour);
}

// An accidental centred on x, on the line or space at y.
void drawAccidental(QPainter &painter, int accidental, double x, double y, const QColor &colour)
{
    const double height = AccidentalHeight * LineGap * (std::abs(accidental) == 2 && accidental > 0 ? 0.45 : 1.0);
    const QPainterPath glyph = glyphPath(accidentalGlyph(accidental), height);
    const QRectF ink = glyph.boundingRect();
    const double top = accidental < 0 ? y + FlatBelow * LineGap - ink.height() : y - ink.height() / 2;
    // Filled and outlined: the font's thin strokes drawn as heavy as a note head's ring.
    const QPainterPath placed = glyph.translated(x - ink.width() / 2, top);
    painter.fillPath(placed, colour);
    painter.strokePath(placed, QPen(colour, AccidentalOutline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// The brace joining the grand staff: from the treble's top line to the bass's bottom one, its
// cusp at the middle pointing left, its tips at the right, thickest between.
void drawBrace(QPainter &painter, double left, double right, double top, double bottom)
{
    const double w = right - left;
    const double middle = (top + bottom) / 2;
    const double half = middle - top;
    const auto at = [&](double x, double y, bool lower) {
        return QPointF(left + x * w, lower ? bottom - y * half : top + y * half);
    };
    QPainterPath brace;
    for (bool lower : {false, true}) {
        QPainterPath halfBrace;
        halfBrace.moveTo(at(1.0, 0.0, lower));
        halfBrace.cubicTo(at(0.15, 0.05, lower), at(0.45, 0.85, lower), at(0.0, 1.0, lower));
        halfBrace.cubicTo(at(0.75, 0.9, lower), at(0.7, 0.1, lower), at(1.0, 0.0, lower));
        brace.addPath(halfBrace);
    }
    painter.fillPath(brace, Qt::black);
}

// A whole note: an oval with a slanted hollow.
void drawWholeNote(QPainter &painter, double x, double y, const QColor &colour)
{
    QPainterPath head;
    // The hole lies inside the oval, so the odd-even rule leaves it unpainted, and the staff line
    // or the cursor's yellow shows through.
    head.setFillRule(Qt::OddEvenFill);
    head.addEllipse(QPointF(0, 0), HeadHalfWidth, HeadHalfHeight);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 2.2, 3.5);
    QTransform slant;
    slant.rotate(-35);
    head.addPath(slant.map(hole));
    painter.fillPath(head.translated(x, y), colour);
}

void drawLedgerLines(QPainter &painter, const PlacedNote &note, const QColor &colour)
{
    // Antialiasing is off just for these lines, to match the sharp staff lines; the restore gives
    // the note head drawn next its smooth edge back.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1));
    for (double y : note.ledgerLines)
        painter.drawLine(QPointF(note.x - HeadHalfWidth - 3, y), QPointF(note.x + HeadHalfWidth + 3, y));
    painter.restore();
}

} // namespace

GrandStaffView::GrandStaffView(QWidget *parent) : QWidget(parent)
{
    // The size is fixed because relayout() lays the staff out for ViewWidth, not for the widget's
    // current width.
    setFixedSize(ViewWidth, ViewHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // Gives the empty staff its geometry, so the view can be painted before any measures are set.
    relayout();
}

QString GrandStaffView::musicFamily()
{
    return QStringLiteral("FreeSerif");
}

void GrandStaffView::setProgression(const Progression &progression)
{
    setMeasures(progression.key, progressionMeasures(progression));
}

// The cursor is kept when the measures change; paintEvent checks it against the new number of
// measures before lighting one.
void GrandStaffView::setMeasures(const Key &key, const std::vector<StaffMeasure> &measures)
{
    m_key = key;
    m_measures = measures;
    relayout();
}

// A repaint is enough, as the cursor moves nothing in the layout.
void GrandStaffView::setCursor(std::optional<Cursor> cursor)
{
    m_cursor = cursor;
    update();
}

void GrandStaffView::clear()
{
    m_key = Key{}; // an empty staff bears no signature
    m_measures.clear();
    m_cursor.reset();
    relayout();
}

// Painting, noteCentre and mouse presses all read m_geometry, so this must follow every change of
// m_key or m_measures; otherwise a press would be matched against measures no longer there.
void GrandStaffView::relayout()
{
    m_geometry = layOutStaff(m_key, m_measures, ViewWidth);
    update();
}

double GrandStaffView::trebleY(int staffStep)
{
    return staffStepY(true, staffStep);
}

double GrandStaffView::bassY(int staffStep)
{
    return staffStepY(false, staffStep);
}

// Corrections are skipped, since a wrong note and its correction can share a measure and a voice.
// Without a written note there, the result is the point (0, 0), which a caller must not take for a
// position on the staff.
QPointF GrandStaffView::noteCentre(int chord, int voice) const
{
    for (const PlacedNote &note : m_geometry.notes) {
        if (note.measure == chord && note.voice == voice && !note.correction)
            return {note.x, note.y};
    }
    return {};
}

void GrandStaffView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StaffGeometry &g = m_geometry;
    const double bassBottom = BassTopLine + 4 * LineGap;

    if (m_cursor && m_cursor->measure < static_cast<int>(g.measureLefts.size())) {
        const bool treble = onTrebleStaff(m_cursor->voice);
        const double top = (treble ? TrebleTopLine : BassTopLine) - 2 * LineGap;
        painter.fillRect(QRectF(g.measureLefts[static_cast<std::size_t>(m_cursor->measure)] + 1, top,
                                g.measureWidth - 2, 8 * LineGap),
                         QColor(255, 255, 160));
    }

    // The lines: a sharp 1-pixel line on each pixel row.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    for (int line = 0; line < 5; ++line) {
        for (int top : {TrebleTopLine, BassTopLine})
            painter.drawLine(QPointF(g.left, top + line * LineGap), QPointF(g.right, top + line * LineGap));
    }
    painter.drawLine(QPointF(g.left, TrebleTopLine), QPointF(g.left, bassBottom)); // the system's line
    for (double x : g.barlines)
        painter.drawLine(QPointF(x, TrebleTopLine), QPointF(x, bassBottom));
    if (g.finalBar) {
        const double right = *g.finalBar;
        painter.fillRect(QRectF(right - ThickBar, TrebleTopLine, ThickBar, bassBottom - TrebleTopLine + 1), Qt::black);
        painter.drawLine(QPointF(right - ThickBar - DoubleBarGap - ThinBar, TrebleTopLine),
                         QPointF(right - ThickBar - DoubleBarGap - ThinBar, bassBottom));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    drawBrace(painter, g.braceLeft, g.braceRight, TrebleTopLine, bassBottom);

    // The clefs, each by its ink: the G clef's curl round G4's line, the F clef's dots
    // either side of F3's line.
    const QPainterPath gClef = glyphPath(QString::fromUtf8("\U0001D11E"), GClefHeight * LineGap);
    fillGlyph(painter, gClef, g.clefLeft, TrebleTopLine + GClefTop * LineGap, Qt::black);
    const QPainterPath fClef = glyphPath(QString::fromUtf8("\U0001D122"), FClefHeight * LineGap);
    fillGlyph(painter, fClef, g.clefRight - fClef.boundingRect().width(), BassTopLine + FClefTop * LineGap, Qt::black);

    for (const SignatureAccidental &accidental : g.signature)
        drawAccidental(painter, accidental.accidental, accidental.x, accidental.y, Qt::black);

    for (const PlacedNote &note : g.notes) {
        QColor colour = markColour(note.mark);
        if (m_cursor && !note.correction && note.measure == m_cursor->measure && note.voice == m_cursor->voice)
            colour = QColor(0, 0, 255);
        drawLedgerLines(painter, note, Qt::black);
        drawWholeNote(painter, note.x, note.y, colour);
        if (note.accidental)
            drawAccidental(painter, *note.accidental, note.accidentalX, note.y, colour);
    }

    painter.setFont(labelFont());
    painter.setPen(Qt::black);
    for (std::size_t m = 0; m < g.degrees.size(); ++m) {
        if (!g.degrees[m].empty())
            painter.drawText(QRectF(g.chordXs[m] - 30, DegreeTop, 60, 14), Qt::AlignHCenter | Qt::AlignTop,
                             QString::fromStdString(g.degrees[m]));
    }
    for (const PlacedFigures &stack : g.figures)
        paintFigureStack(painter, stack.figures, markColour(stack.mark), StaffFigurePixels);
}

void GrandStaffView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPointF at = event->position();
    // A negative result means that no measure lies at that x; the press then emits nothing.
    const int measure = measureAt(m_geometry, at.x());
    if (measure < 0)
        return;
    // The border is midway between the treble's bottom line and the bass's top line: with these at
    // 100 and 140, a press at 119 is treble and one at 120 is bass. staffStepAt must be given the
    // same staff, since one y reads as different notes on the two.
    const bool treble = at.y() < (TrebleTopLine + 4 * LineGap + BassTopLine) / 2.0;
    emit staffPressed(measure, treble, staffStepAt(treble, at.y()));
}

} // namespace accords
