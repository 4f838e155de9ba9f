// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/StaffLayout.h"

#include "theory/progression/FigureInKey.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace accords {

namespace {

using namespace staff;

constexpr double BraceLeft = 5;          // the brace's cusp, left of the system's line
constexpr double BraceWidth = 9;
constexpr double StaffLeft = 18;         // the system's line, where the five lines start
constexpr double RightMargin = 8;
constexpr double ClefLeft = 22;
constexpr double ClefRoom = 30;          // the widest clef, the F clef with its dots
constexpr double SignatureStart = 8;     // from the clefs' room to the first accidental's centre
// Between two accidentals' centres in a signature: a sharp's width (some 8 pixels at its
// height) or a flat's (6) and a quarter of a staff space, so that no two touch however the
// order staggers them.
constexpr double SharpSpacing = 11;
constexpr double FlatSpacing = 9;
constexpr double AfterSignature = 10;
constexpr double MaxMeasureWidth = 100;
constexpr double HeadFromMeasureLeft = 26; // room for two columns of accidentals
constexpr double AccidentalHalfWidth = 4;
constexpr double AccidentalColumn = 9;
constexpr double AccidentalGap = 2;      // between an accidental and its head
constexpr double CorrectionOffset = 24;  // from a head to the right note drawn beside it
// Two accidentals nearer than a sixth (in staff steps) on one staff stand in two columns.
constexpr int AccidentalClearance = 6;

// Key signature places on the treble staff, in their order; the bass staff's are two octaves
// (14 steps) lower.
constexpr std::array<int, 7> SharpSteps = {38, 35, 39, 36, 33, 37, 34}; // F5 C5 G5 D5 A4 E5 B4
constexpr std::array<int, 7> FlatSteps = {34, 37, 33, 36, 32, 35, 31};  // B4 E5 A4 D5 G4 C5 F4

std::vector<double> ledgerLinesFor(bool treble, int step)
{
    const int top = treble ? TrebleTopStep : BassTopStep;
    const int bottom = treble ? TrebleBottomStep : BassBottomStep;
    std::vector<double> lines;
    for (int s = top + 2; s <= step; s += 2)
        lines.push_back(staffStepY(treble, s));
    for (int s = bottom - 2; s >= step; s -= 2)
        lines.push_back(staffStepY(treble, s));
    return lines;
}

// The accidentals in force on one staff in one measure: the signature's, then each one
// drawn. The notes of the measure before, when their accidental differs from the
// signature's, leave a reminder: the same place in this measure shows its accidental again
// (a cautionary one, as engravers add after a barline).
class AccidentalsInForce {
public:
    AccidentalsInForce(const Key &key, std::map<int, int> before) : m_key(key), m_before(std::move(before)) {}

    // Whether written needs an accidental drawn, and from then on it holds for its place.
    bool needsDrawing(const WrittenNote &written)
    {
        const int step = written.staffStep();
        const auto found = m_drawn.find(step);
        const int signature = signatureAccidental(m_key, written.letter);
        const int inForce = found != m_drawn.end() ? found->second : signature;
        const auto before = m_before.find(step);
        const bool reminder = found == m_drawn.end() && before != m_before.end() && before->second != written.accidental;
        m_drawn[step] = written.accidental;
        return inForce != written.accidental || reminder;
    }

    // What this measure leaves to the next: its places whose accidental is not the signature's.
    std::map<int, int> altered() const
    {
        std::map<int, int> left;
        for (const auto &[step, accidental] : m_drawn) {
            if (accidental != signatureAccidental(m_key, ((step % 7) + 7) % 7))
                left[step] = accidental;
        }
        return left;
    }

private:
    Key m_key;
    std::map<int, int> m_before;
    std::map<int, int> m_drawn;
};

} // namespace

double staffStepY(bool treble, int staffStep)
{
    return treble ? TrebleTopLine + (TrebleTopStep - staffStep) * LineGap / 2.0
                  : BassTopLine + (BassTopStep - staffStep) * LineGap / 2.0;
}

int staffStepAt(bool treble, double y)
{
    const double top = treble ? TrebleTopLine : BassTopLine;
    const int topStep = treble ? TrebleTopStep : BassTopStep;
    return topStep - static_cast<int>(std::lround((y - top) / (LineGap / 2.0)));
}

bool onTrebleStaff(int voice)
{
    return voice == Soprano || voice == Alto;
}

std::vector<PlacedFigure> splitFigures(const std::string &figureText)
{
    std::vector<PlacedFigure> figures;
    std::size_t start = 0;
    while (start < figureText.size()) {
        std::size_t end = figureText.find(' ', start);
        if (end == std::string::npos)
            end = figureText.size();
        std::string token = figureText.substr(start, end - start);
        start = end + 1;
        if (token.empty())
            continue;
        PlacedFigure figure;
        for (const char *plus : {"(+)", "+"}) {
            if (token.rfind(plus, 0) == 0) {
                figure.plus = true;
                token.erase(0, std::string(plus).size());
                break;
            }
        }
        if (!token.empty() && token.back() == '/') {
            figure.slashed = true;
            token.pop_back();
        }
        figure.digits = token;
        figures.push_back(figure);
    }
    return figures;
}

StaffGeometry layOutStaff(const Key &key, const std::vector<StaffMeasure> &measures, int width)
{
    StaffGeometry g;
    g.left = StaffLeft;
    g.clefLeft = ClefLeft;
    g.clefRight = ClefLeft + ClefRoom;

    g.braceLeft = BraceLeft;
    g.braceRight = BraceLeft + BraceWidth;
    const int signature = keySignature(key);
    const double spacing = signature > 0 ? SharpSpacing : FlatSpacing;
    for (int i = 0; i < std::abs(signature); ++i) {
        const int step = (signature > 0 ? SharpSteps : FlatSteps)[static_cast<std::size_t>(i)];
        const double x = g.clefRight + SignatureStart + i * spacing;
        const int accidental = signature > 0 ? 1 : -1;
        g.signature.push_back({true, step, accidental, x, staffStepY(true, step)});
        g.signature.push_back({false, step - 14, accidental, x, staffStepY(false, step - 14)});
    }

    const double firstLeft = g.clefRight + SignatureStart + std::abs(signature) * spacing + AfterSignature;
    const double room = width - RightMargin - firstLeft;
    const int count = static_cast<int>(measures.size());
    if (count == 0) {
        g.right = width - RightMargin;
        return g;
    }
    g.measureWidth = std::min(MaxMeasureWidth, room / count);
    const double headOffset = std::max(HeadFromMeasureLeft, g.measureWidth * 0.4);
    for (int m = 0; m < count; ++m) {
        const double left = firstLeft + m * g.measureWidth;
        g.measureLefts.push_back(left);
        g.chordXs.push_back(left + headOffset);
        if (m > 0)
            g.barlines.push_back(left);
    }
    g.right = firstLeft + count * g.measureWidth;
    g.finalBar = g.right;

    std::map<int, int> alteredBefore[2]; // by staff: treble, bass
    for (int m = 0; m < count; ++m) {
        const StaffMeasure &measure = measures[static_cast<std::size_t>(m)];
        const double chordX = g.chordXs[static_cast<std::size_t>(m)];
        for (bool treble : {true, false}) {
            // A new measure: only the signature holds, and reminders of the measure before.
            std::map<int, int> &before = alteredBefore[treble ? 0 : 1];
            AccidentalsInForce inForce(key, before);
            const int upper = treble ? Soprano : Tenor;
            const int lower = treble ? Alto : Bass;
            const auto &upperNote = measure.notes[static_cast<std::size_t>(upper)];
            const auto &lowerNote = measure.notes[static_cast<std::size_t>(lower)];
            std::vector<int> columnSteps[2]; // the steps of the accidentals in each column
            for (int voice : {upper, lower}) {
                const auto &note = measure.notes[static_cast<std::size_t>(voice)];
                if (!note)
                    continue;
                PlacedNote placed;
                placed.measure = m;
                placed.voice = voice;
                placed.mark = measure.marks[static_cast<std::size_t>(voice)];
                placed.staffStep = note->staffStep();
                placed.x = chordX;
                // The upper of two heads a second apart (or in unison) steps to the right.
                if (voice == upper && lowerNote && upperNote->staffStep() - lowerNote->staffStep() <= 1)
                    placed.x += 2 * HeadHalfWidth;
                placed.y = staffStepY(treble, placed.staffStep);
                placed.ledgerLines = ledgerLinesFor(treble, placed.staffStep);
                if (inForce.needsDrawing(*note)) {
                    placed.accidental = note->accidental;
                    int column = 0;
                    for (int s : columnSteps[0]) {
                        if (std::abs(s - placed.staffStep) < AccidentalClearance)
                            column = 1;
                    }
                    columnSteps[column].push_back(placed.staffStep);
                    placed.accidentalX =
                        chordX - HeadHalfWidth - AccidentalGap - AccidentalHalfWidth - column * AccidentalColumn;
                }
                g.notes.push_back(placed);
            }
            for (int voice : {upper, lower}) {
                const auto &note = measure.corrections[static_cast<std::size_t>(voice)];
                if (!note)
                    continue;
                PlacedNote placed;
                placed.measure = m;
                placed.voice = voice;
                placed.correction = true;
                placed.mark = StaffMark::Correction;
                placed.staffStep = note->staffStep();
                placed.x = chordX + CorrectionOffset;
                placed.y = staffStepY(treble, placed.staffStep);
                placed.ledgerLines = ledgerLinesFor(treble, placed.staffStep);
                if (inForce.needsDrawing(*note)) {
                    placed.accidental = note->accidental;
                    placed.accidentalX = placed.x - HeadHalfWidth - AccidentalGap - AccidentalHalfWidth;
                }
                g.notes.push_back(placed);
            }
            before = inForce.altered();
        }
        g.degrees.push_back(measure.degree);
        if (!measure.figures.empty()) {
            PlacedFigures written{m, false, measure.figuresMark, splitFigures(measure.figures)};
            for (std::size_t i = 0; i < written.figures.size(); ++i) {
                written.figures[i].x = chordX;
                written.figures[i].top = FiguresTop + static_cast<double>(i) * FigureLine;
            }
            g.figures.push_back(written);
        }
        if (!measure.correctFigures.empty()) {
            PlacedFigures right{m, true, StaffMark::Correction, splitFigures(measure.correctFigures)};
            for (std::size_t i = 0; i < right.figures.size(); ++i) {
                right.figures[i].x = chordX + CorrectionOffset;
                right.figures[i].top = FiguresTop + static_cast<double>(i) * FigureLine;
            }
            g.figures.push_back(right);
        }
    }
    return g;
}

std::vector<StaffMeasure> progressionMeasures(const Progression &progression)
{
    std::vector<StaffMeasure> measures;
    for (std::size_t c = 0; c < progression.chords.size(); ++c) {
        const ChordInKey &chord = progression.chords[c];
        StaffMeasure measure;
        for (int voice = Bass; voice <= Soprano; ++voice) {
            const auto v = static_cast<std::size_t>(voice);
            measure.notes[v] = spellChordNote(progression.key, chord, progression.voices[c][v]);
        }
        measure.degree = degreeNumeral(chord.degree);
        measure.figures = figureTextInKey(progression.key, chord);
        measures.push_back(measure);
    }
    return measures;
}

int measureAt(const StaffGeometry &geometry, double x)
{
    for (std::size_t m = 0; m < geometry.measureLefts.size(); ++m) {
        const double left = geometry.measureLefts[m];
        if (x >= left && x < left + geometry.measureWidth)
            return static_cast<int>(m);
    }
    return -1;
}

} // namespace accords
