// SPDX-License-Identifier: GPL-3.0-or-later
// The written answer: a progression on a grand staff with its degrees and figures, drawn with QPainter.
#pragma once

#include "theory/progression/ProgressionDraw.h"

#include <QPointF>
#include <QWidget>

#include <optional>

namespace accords {

// Treble and bass clefs, the key signature, soprano and alto on the treble staff (stems up,
// down), tenor and bass on the bass staff (up, down), accidentals the key does not give, and
// under each chord its degree and figures. Clefs and accidentals come from FreeSerif's
// musical symbols (fonts-freefont-otf). Empty until a progression is given.
class GrandStaffView : public QWidget {
    Q_OBJECT
public:
    static constexpr int ViewWidth = 600;
    static constexpr int ViewHeight = 240;
    static constexpr int LineGap = 8;             // between two staff lines
    static constexpr int TrebleTopLine = 40;      // y of F5's line
    static constexpr int BassTopLine = 120;       // y of A3's line

    explicit GrandStaffView(QWidget *parent = nullptr);

    void setProgression(const Progression &progression);
    void clear();
    bool showsProgression() const { return m_progression.has_value(); }

    // The centre of the note of voice (Bass .. Soprano) in chord (0-based), in the view.
    QPointF noteCentre(int chord, int voice) const;
    // y of a staff step (octave * 7 + letter) on the treble staff, or on the bass staff.
    static double trebleY(int staffStep);
    static double bassY(int staffStep);

    // The family of the font drawing the clefs and accidentals.
    static QString musicFamily();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double chordX(int chord) const;
    int firstChordX() const;

    std::optional<Progression> m_progression;
};

} // namespace accords
