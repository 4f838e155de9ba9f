// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/GrandStaffView.h"

#include "theory/ChordTypeNames.h"
#include "theory/progression/NoteSpelling.h"
#include "ui/platform/Fonts.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cstdlib>

namespace accords {

namespace {

constexpr int TrebleTopStep = 38; // F5
constexpr int BassTopStep = 26;   // A3
constexpr int StaffLeft = 8;
constexpr int ClefWidth = 34;
constexpr int SignatureGap = 9;   // between two accidentals of the key signature
constexpr int StemLength = 28;
constexpr double HeadHalfWidth = 5.0;
constexpr double HeadHalfHeight = 3.6;
constexpr int TextTop = 206;      // the degree's baseline; figures below it

// The staff steps of the key signature's accidentals on the treble staff, in their order.
constexpr std::array<int, 7> SharpSteps = {38, 35, 39, 36, 33, 37, 34}; // F5 C5 G5 D5 A4 E5 B4
constexpr std::array<int, 7> FlatSteps = {34, 37, 33, 36, 32, 35, 31};  // B4 E5 A4 D5 G4 C5 F4

QString accidentalText(int accidental)
{
    switch (accidental) {
    case -2: return QString::fromUtf8("\U0001D12B");
    case -1: return QString::fromUtf8("♭");
    case 1: return QString::fromUtf8("♯");
    case 2: return QString::fromUtf8("\U0001D12A");
    default: return QString::fromUtf8("♮");
    }
}

QFont musicFont(int pixelSize)
{
    QFont font(GrandStaffView::musicFamily());
    font.setPixelSize(pixelSize);
    return font;
}

bool onTreble(int voice)
{
    return voice == Soprano || voice == Alto;
}

} // namespace

GrandStaffView::GrandStaffView(QWidget *parent) : QWidget(parent)
{
    setFixedSize(ViewWidth, ViewHeight);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

QString GrandStaffView::musicFamily()
{
    return QStringLiteral("FreeSerif");
}

void GrandStaffView::setProgression(const Progression &progression)
{
    m_progression = progression;
    update();
}

void GrandStaffView::clear()
{
    m_progression.reset();
    update();
}

double GrandStaffView::trebleY(int staffStep)
{
    return TrebleTopLine + (TrebleTopStep - staffStep) * LineGap / 2.0;
}

double GrandStaffView::bassY(int staffStep)
{
    return BassTopLine + (BassTopStep - staffStep) * LineGap / 2.0;
}

int GrandStaffView::firstChordX() const
{
    const int signature = m_progression ? std::abs(keySignature(m_progression->key)) : 0;
    return StaffLeft + ClefWidth + signature * SignatureGap + 26;
}

double GrandStaffView::chordX(int chord) const
{
    const int count = m_progression ? static_cast<int>(m_progression->chords.size()) : 1;
    const double room = ViewWidth - 20 - firstChordX();
    const double spacing = std::min(64.0, room / std::max(count, 1));
    return firstChordX() + spacing * chord + spacing / 2;
}

QPointF GrandStaffView::noteCentre(int chord, int voice) const
{
    if (!m_progression)
        return {};
    const auto c = static_cast<std::size_t>(chord);
    const FourVoices &notes = m_progression->voices[c];
    const ChordInKey &inKey = m_progression->chords[c];
    const int step = spellChordNote(m_progression->key, inKey, notes[static_cast<std::size_t>(voice)]).staffStep();
    double x = chordX(chord);
    // The upper voice of a staff steps aside when it lies a second above the lower one.
    if (voice == Soprano || voice == Tenor) {
        const int lower = spellChordNote(m_progression->key, inKey, notes[static_cast<std::size_t>(voice - 1)]).staffStep();
        if (step - lower <= 1)
            x += 2 * HeadHalfWidth;
    }
    return {x, onTreble(voice) ? trebleY(step) : bassY(step)};
}

void GrandStaffView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    const int right = ViewWidth - 8;
    for (int line = 0; line < 5; ++line) {
        painter.drawLine(QPointF(StaffLeft, TrebleTopLine + line * LineGap), QPointF(right, TrebleTopLine + line * LineGap));
        painter.drawLine(QPointF(StaffLeft, BassTopLine + line * LineGap), QPointF(right, BassTopLine + line * LineGap));
    }
    painter.drawLine(QPointF(StaffLeft, TrebleTopLine), QPointF(StaffLeft, BassTopLine + 4 * LineGap));
    painter.drawLine(QPointF(right, TrebleTopLine), QPointF(right, BassTopLine + 4 * LineGap));

    // Clefs: the G clef curls round G4's line, the F clef's dots enclose F3's line.
    painter.setFont(musicFont(8 * LineGap));
    painter.drawText(QPointF(StaffLeft + 2, trebleY(32)), QString::fromUtf8("\U0001D11E"));
    painter.setFont(musicFont(6 * LineGap));
    painter.drawText(QPointF(StaffLeft + 2, bassY(24)), QString::fromUtf8("\U0001D122"));
    if (!m_progression)
        return;

    const Key &key = m_progression->key;
    const int signature = keySignature(key);
    painter.setFont(musicFont(3 * LineGap));
    for (int i = 0; i < std::abs(signature); ++i) {
        const int step = (signature > 0 ? SharpSteps : FlatSteps)[static_cast<std::size_t>(i)];
        const double x = StaffLeft + ClefWidth + i * SignatureGap;
        const QString glyph = accidentalText(signature > 0 ? 1 : -1);
        painter.drawText(QPointF(x, trebleY(step) + LineGap / 2.0 + 1), glyph);
        painter.drawText(QPointF(x, bassY(step - 14) + LineGap / 2.0 + 1), glyph);
    }

    QFont textFont = labelFont();
    for (int chord = 0; chord < static_cast<int>(m_progression->chords.size()); ++chord) {
        const ChordInKey &inKey = m_progression->chords[static_cast<std::size_t>(chord)];
        for (int voice = Bass; voice <= Soprano; ++voice) {
            const int note = m_progression->voices[static_cast<std::size_t>(chord)][static_cast<std::size_t>(voice)];
            const WrittenNote written = spellChordNote(key, inKey, note);
            const QPointF centre = noteCentre(chord, voice);
            const int top = onTreble(voice) ? TrebleTopStep : BassTopStep;
            const int bottom = top - 8;
            const auto yOf = [voice](int step) { return onTreble(voice) ? trebleY(step) : bassY(step); };
            // Ledger lines between the staff and the note.
            painter.setPen(QPen(Qt::black, 1));
            for (int step = top + 2; step <= written.staffStep(); step += 2)
                painter.drawLine(QPointF(centre.x() - 8, yOf(step)), QPointF(centre.x() + 8, yOf(step)));
            for (int step = bottom - 2; step >= written.staffStep(); step -= 2)
                painter.drawLine(QPointF(centre.x() - 8, yOf(step)), QPointF(centre.x() + 8, yOf(step)));
            // The head, slanted a little, and its stem.
            QPainterPath head;
            head.addEllipse(QPointF(0, 0), HeadHalfWidth, HeadHalfHeight);
            painter.save();
            painter.translate(centre);
            painter.rotate(-20);
            painter.fillPath(head, Qt::black);
            painter.restore();
            const bool stemUp = voice == Soprano || voice == Tenor;
            painter.setPen(QPen(Qt::black, 1.2));
            if (stemUp)
                painter.drawLine(QPointF(centre.x() + HeadHalfWidth - 0.5, centre.y()),
                                 QPointF(centre.x() + HeadHalfWidth - 0.5, centre.y() - StemLength));
            else
                painter.drawLine(QPointF(centre.x() - HeadHalfWidth + 0.5, centre.y()),
                                 QPointF(centre.x() - HeadHalfWidth + 0.5, centre.y() + StemLength));
            if (needsAccidental(key, written)) {
                painter.setFont(musicFont(3 * LineGap));
                painter.drawText(QPointF(chordX(chord) - 18, centre.y() + LineGap / 2.0 + 1),
                                 accidentalText(written.accidental));
            }
        }
        // The degree, and the figures one above the other.
        painter.setFont(textFont);
        painter.setPen(Qt::black);
        const double x = chordX(chord);
        const QString degree = QString::fromLatin1(degreeNumeral(inKey.degree));
        painter.drawText(QRectF(x - 30, TextTop - 12, 60, 14), Qt::AlignHCenter | Qt::AlignBottom, degree);
        const QStringList figures = QString::fromStdString(figureText(inKey.chordType)).split(QLatin1Char(' '));
        for (int i = 0; i < figures.size(); ++i)
            painter.drawText(QRectF(x - 30, TextTop + 2 + i * 13, 60, 14), Qt::AlignHCenter | Qt::AlignBottom,
                             figures[i]);
    }
}

} // namespace accords
