// SPDX-License-Identifier: GPL-3.0-or-later
// Where everything of a grand staff goes, in pixels: clefs, key signature, measures and barlines, note heads, ledger lines, accidentals and figures.
#pragma once

#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"
#include "theory/progression/NoteSpelling.h"
#include "theory/progression/ProgressionDraw.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace accords {

// How a note or a figure is marked: as written, or, once corrected, right, wrong, or the
// right answer drawn beside a wrong one.
enum class StaffMark { Plain, Right, Wrong, Correction };

// One measure of the staff: a chord in whole notes, each voice's note (a voice may be empty),
// the degree and the figures written under the bass (figureText's form: "+6 3", "7 5/").
struct StaffMeasure {
    std::array<std::optional<WrittenNote>, VoiceCount> notes; // indexed by Voice
    std::array<StaffMark, VoiceCount> marks{};
    // The right note drawn beside a wrong one, in the correction's colour.
    std::array<std::optional<WrittenNote>, VoiceCount> corrections;
    std::string degree;
    std::string figures;
    StaffMark figuresMark = StaffMark::Plain;
    std::string correctFigures; // drawn beside wrong figures
};

// A note head placed on the staff.
struct PlacedNote {
    int measure = 0;
    int voice = Bass;
    bool correction = false; // the right note beside a wrong one
    StaffMark mark = StaffMark::Plain;
    double x = 0;            // the head's centre
    double y = 0;
    int staffStep = 0;
    // The accidental drawn before the head (-2 .. 2, 0 a natural), when one is drawn.
    std::optional<int> accidental;
    double accidentalX = 0;  // the accidental's centre
    std::vector<double> ledgerLines; // their y, drawn across the head
};

struct SignatureAccidental {
    bool treble = true;
    int staffStep = 0;
    int accidental = 0; // 1 a sharp, -1 a flat
    double x = 0;       // its centre
    double y = 0;
};

// One figure of a stack, top first: digits ("6", "11") or none for a "+" alone, a "+" before
// it, or a slash through it. The accidental of an altered third is drawn as the digits are:
// before its figure ("♯6") or alone ("♯", "𝄪"), so digits hold it.
struct PlacedFigure {
    std::string digits;
    bool plus = false;
    bool slashed = false;
    double x = 0;      // the digits' centre
    double top = 0;
};

struct PlacedFigures {
    int measure = 0;
    bool correction = false;
    StaffMark mark = StaffMark::Plain;
    std::vector<PlacedFigure> figures;
};

// The figures of figureText's form as a stack, top first.
std::vector<PlacedFigure> splitFigures(const std::string &figureText);

struct StaffGeometry {
    double braceLeft = 0;       // the brace joining the two staves, left of the system's line
    double braceRight = 0;
    double left = 0;            // where the five lines start, and the system's line joining them
    double right = 0;           // where they end (the double bar, or the view's margin)
    double clefLeft = 0;        // the clefs' room, up to clefRight
    double clefRight = 0;
    std::vector<SignatureAccidental> signature;
    std::vector<double> measureLefts;  // each measure's left edge (a barline's x after the first)
    double measureWidth = 0;
    std::vector<double> chordXs;       // each measure's heads' centre
    std::vector<double> barlines;      // between two measures
    std::optional<double> finalBar;    // the double bar's thick line's right edge
    std::vector<PlacedNote> notes;
    std::vector<std::string> degrees;  // by measure
    std::vector<PlacedFigures> figures;
};

// The grand staff's vertical frame and sizes, in pixels.
namespace staff {
inline constexpr int LineGap = 8;          // between two lines of a staff
inline constexpr int TrebleTopLine = 40;   // y of F5's line
inline constexpr int BassTopLine = 120;    // y of A3's line
inline constexpr int TrebleTopStep = 38;   // F5
inline constexpr int TrebleBottomStep = 30; // E4
inline constexpr int BassTopStep = 26;     // A3
inline constexpr int BassBottomStep = 18;  // G2
inline constexpr double HeadHalfWidth = 6.0;
inline constexpr double HeadHalfHeight = 4.0;
inline constexpr int DegreeTop = 174;      // the degree's top, clear of the lowest head (E2); figures below it
inline constexpr int FiguresTop = 190;
inline constexpr int FigureLine = 13;      // from one figure's top to the next's
} // namespace staff

// y of a staff step (octave * 7 + letter) on the treble or the bass staff.
double staffStepY(bool treble, int staffStep);
// The staff step whose line or space is nearest y, on the treble or the bass staff.
int staffStepAt(bool treble, double y);
// Whether voice is written on the treble staff (soprano and alto) or the bass staff.
bool onTrebleStaff(int voice);

// The layout of measures in key on a staff `width` pixels wide. With no measure, the empty
// staff with its clefs and signature runs the whole width.
StaffGeometry layOutStaff(const Key &key, const std::vector<StaffMeasure> &measures, int width);

// The measures of a progression's written answer: its four voices spelt in the key, each
// chord's degree and its figures in the key.
std::vector<StaffMeasure> progressionMeasures(const Progression &progression);

// The measure under x (0-based), or -1 when x lies outside every measure.
int measureAt(const StaffGeometry &geometry, double x);

} // namespace accords
