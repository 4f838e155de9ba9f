// SPDX-License-Identifier: GPL-3.0-or-later
// The grand staff drawn as an engraver draws it, from StaffLayout's geometry: a progression's written answer, or a dictation being written.
#pragma once

#include "theory/progression/ProgressionDraw.h"
#include "theory/progression/StaffLayout.h"

#include <QPointF>
#include <QWidget>

#include <optional>

namespace accords {

// Whole notes, one chord a measure, barlines and a double bar at the end; the G and F clefs on
// their lines, the key signature, the accidentals the signature and the measure do not give;
// under each chord its degree and figures, drawn as the answer grid draws them (a "+", a slash
// through a digit). Marked notes and figures are green (right, or the right one beside a
// wrong one) or red (wrong). Clefs and accidentals come from FreeSerif's musical symbols
// (fonts-freefont-otf). A cursor, when set, lights one measure of one staff and draws its note
// in blue. A press on a staff says where: the measure, the staff and the line or space.
class GrandStaffView : public QWidget {
    Q_OBJECT
public:
    static constexpr int ViewWidth = 600;
    static constexpr int ViewHeight = 240;
    static constexpr int LineGap = staff::LineGap;
    static constexpr int TrebleTopLine = staff::TrebleTopLine;
    static constexpr int BassTopLine = staff::BassTopLine;

    struct Cursor {
        int measure = 0;
        int voice = Bass;
    };

    explicit GrandStaffView(QWidget *parent = nullptr);

    // The written answer: every voice, the degrees and the figures in the key.
    void setProgression(const Progression &progression);
    // Any measures, as a dictation shows them.
    void setMeasures(const Key &key, const std::vector<StaffMeasure> &measures);
    void setCursor(std::optional<Cursor> cursor);
    void clear();
    bool showsProgression() const { return !m_measures.empty(); }
    const StaffGeometry &geometry() const { return m_geometry; }

    // The centre of the written note of voice (Bass .. Soprano) in chord (0-based), in the view.
    QPointF noteCentre(int chord, int voice) const;
    // y of a staff step (octave * 7 + letter) on the treble staff, or on the bass staff.
    static double trebleY(int staffStep);
    static double bassY(int staffStep);

    // The family of the font drawing the clefs and accidentals.
    static QString musicFamily();

signals:
    // A left press in measure (0-based) on the treble or the bass staff, nearest staffStep.
    void staffPressed(int measure, bool treble, int staffStep);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void relayout();

    Key m_key;
    std::vector<StaffMeasure> m_measures;
    std::optional<Cursor> m_cursor;
    StaffGeometry m_geometry;
};

} // namespace accords
