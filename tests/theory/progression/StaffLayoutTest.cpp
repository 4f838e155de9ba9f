// SPDX-License-Identifier: GPL-3.0-or-later
// The grand staff's layout: which accidentals are drawn (against the signature, anew after each
// barline), the signature's places, the measures and barlines, the figures' stacks, and the
// way back from a press to a measure and a staff step.
#include "theory/progression/StaffLayout.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace accords;

namespace {

constexpr Key CMinor{0, Mode::Minor};
constexpr Key GSharpMinor{8, Mode::Minor};

// i V i V i in C minor: B natural in the alto of each V.
Progression cMinorCadences()
{
    Progression p;
    p.key = CMinor;
    const ChordInKey i{1, 5}, v{5, 1};
    p.chords = {i, v, i, v, i};
    const FourVoices tonic{48, 55, 63, 72}, dominant{43, 50, 59, 67};
    p.voices = {tonic, dominant, tonic, dominant, tonic};
    return p;
}

// (measure, voice, accidental drawn) for every note that has one.
std::vector<std::tuple<int, int, int>> drawnAccidentals(const StaffGeometry &g)
{
    std::vector<std::tuple<int, int, int>> drawn;
    for (const PlacedNote &note : g.notes) {
        if (note.accidental)
            drawn.emplace_back(note.measure, note.voice, *note.accidental);
    }
    return drawn;
}

StaffMeasure measureOf(std::optional<WrittenNote> soprano, std::optional<WrittenNote> alto = {},
                       std::optional<WrittenNote> bass = {})
{
    StaffMeasure m;
    m.notes[Soprano] = soprano;
    m.notes[Alto] = alto;
    m.notes[Bass] = bass;
    return m;
}

} // namespace

TEST(StaffLayout, accidentalsAgainstTheSignatureAndAnewInEachMeasure)
{
    using Drawn = std::vector<std::tuple<int, int, int>>;
    const WrittenNote bNatural4{6, 0, 4}, bFlat4{6, -1, 4}, fDoubleSharp4{3, 2, 4}, fSharp4{3, 1, 4};
    struct Case {
        const char *what;
        Key key;
        std::vector<StaffMeasure> measures;
        Drawn expected;
    };
    const std::vector<Case> cases = {
        {"the leading tone of C minor, a natural in each V", CMinor, progressionMeasures(cMinorCadences()),
         {{1, Alto, 0}, {3, Alto, 0}}},
        {"G sharp minor's V: F double sharp; its bass D sharp is the signature's", GSharpMinor,
         progressionMeasures({GSharpMinor, 0, {{5, 1}}, {{51, 55, 63, 70}}, {}}), {{0, Tenor, 2}}},
        {"a natural, then the signature's flat back in the next measure", CMinor,
         {measureOf(bNatural4), measureOf(bFlat4)}, {{0, Soprano, 0}, {1, Soprano, -1}}},
        {"in one measure, a second note on the same place keeps the first's accidental", CMinor,
         {measureOf(bNatural4, bNatural4)}, {{0, Soprano, 0}}},
        {"in one measure, the same place with another accidental draws it", GSharpMinor,
         {measureOf(fDoubleSharp4, fSharp4)}, {{0, Soprano, 2}, {0, Alto, 1}}},
        {"an octave apart, each place its own", Key{0, Mode::Major},
         {measureOf(WrittenNote{3, 1, 5}, fSharp4)}, {{0, Soprano, 1}, {0, Alto, 1}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(drawnAccidentals(layOutStaff(c.key, c.measures, 600)), c.expected) << c.what;
}

TEST(StaffLayout, accidentalsStandClearOfTheirHeadsAndOfEachOther)
{
    // F sharp 4 and A sharp 4 a third apart need two columns; the right note beside a wrong one
    // brings its own.
    StaffMeasure m = measureOf(WrittenNote{5, 1, 4}, WrittenNote{3, 1, 4});
    m.corrections[Soprano] = WrittenNote{5, 0, 4};
    const StaffGeometry g = layOutStaff(Key{0, Mode::Major}, {m}, 600);
    ASSERT_EQ(g.notes.size(), 3U);
    const PlacedNote &soprano = g.notes[0], &alto = g.notes[1], &right = g.notes[2];
    EXPECT_LT(soprano.accidentalX, soprano.x - staff::HeadHalfWidth);
    EXPECT_LE(alto.accidentalX, soprano.accidentalX - 8);
    EXPECT_TRUE(right.correction);
    EXPECT_EQ(right.accidental, 0); // the sharp of the wrong note is cancelled
    EXPECT_GT(right.accidentalX, soprano.x + staff::HeadHalfWidth);
    EXPECT_LT(right.accidentalX, right.x - staff::HeadHalfWidth);
}

TEST(StaffLayout, signaturesInTheirOrderAndOctaveClearOfTheClef)
{
    struct Case {
        Key key;
        std::vector<int> trebleSteps; // staff steps, C0 = 0
        int accidental;
    };
    const std::vector<Case> cases = {
        {{3, Mode::Major}, {34, 37, 33}, -1},                 // E flat: B4 E5 A4
        {{6, Mode::Major}, {38, 35, 39, 36, 33, 37}, 1},      // F sharp: F5 C5 G5 D5 A4 E5
        {{0, Mode::Major}, {}, 0},
    };
    for (const Case &c : cases) {
        const StaffGeometry g = layOutStaff(c.key, {}, 600);
        std::vector<int> treble, bass;
        double previousX = g.clefRight;
        for (const SignatureAccidental &s : g.signature) {
            EXPECT_EQ(s.accidental, c.accidental);
            (s.treble ? treble : bass).push_back(s.staffStep);
            EXPECT_GE(s.x, previousX) << keyName(c.key);
            EXPECT_DOUBLE_EQ(s.y, staffStepY(s.treble, s.staffStep));
            previousX = s.x;
        }
        if (!g.signature.empty()) {
            EXPECT_GE(g.signature.front().x - 4, g.clefRight) << keyName(c.key);
        }
        EXPECT_EQ(treble, c.trebleSteps) << keyName(c.key);
        for (int &step : bass)
            step += 14;
        EXPECT_EQ(bass, c.trebleSteps) << keyName(c.key) << ": the bass staff's two octaves lower";
    }
}

TEST(StaffLayout, oneMeasureAChordWithBarlinesAndADoubleBar)
{
    const StaffGeometry g = layOutStaff(CMinor, progressionMeasures(cMinorCadences()), 600);
    ASSERT_EQ(g.measureLefts.size(), 5U);
    EXPECT_EQ(g.barlines, (std::vector<double>(g.measureLefts.begin() + 1, g.measureLefts.end())));
    ASSERT_TRUE(g.finalBar.has_value());
    EXPECT_DOUBLE_EQ(*g.finalBar, g.measureLefts.back() + g.measureWidth);
    EXPECT_LE(*g.finalBar, 600);
    EXPECT_GT(g.measureLefts.front(), g.signature.back().x);
    ASSERT_EQ(g.notes.size(), 20U);
    for (const PlacedNote &note : g.notes) {
        const double left = g.measureLefts[static_cast<std::size_t>(note.measure)];
        EXPECT_GT(note.x - staff::HeadHalfWidth, left);
        EXPECT_LT(note.x + staff::HeadHalfWidth, left + g.measureWidth);
        if (note.accidental) {
            EXPECT_GT(note.accidentalX - 4, left);
        }
        EXPECT_EQ(measureAt(g, note.x), note.measure);
        EXPECT_EQ(staffStepAt(onTrebleStaff(note.voice), note.y + 1), note.staffStep);
    }
    // The soprano C5 on the third space, the bass C3 in the second space: ledger lines for neither;
    // the V's bass G2 on the bottom line.
    EXPECT_DOUBLE_EQ(g.notes[0].y, staff::TrebleTopLine + 1.5 * staff::LineGap);
    EXPECT_EQ(measureAt(g, g.measureLefts.front() - 1), -1);
    EXPECT_EQ(measureAt(g, *g.finalBar + 1), -1);
    // A bass on C2 and a soprano on C6 need two ledger lines each.
    const StaffGeometry low = layOutStaff(CMinor, {measureOf(WrittenNote{0, 0, 6}, {}, WrittenNote{0, 0, 2})}, 600);
    EXPECT_EQ(low.notes[0].ledgerLines,
              (std::vector<double>{staffStepY(true, 40), staffStepY(true, 42)}));
    EXPECT_EQ(low.notes[1].ledgerLines,
              (std::vector<double>{staffStepY(false, 16), staffStepY(false, 14)}));
}

TEST(StaffLayout, figuresAsTheGridStacksThem)
{
    struct Case {
        const char *text;
        std::vector<std::tuple<std::string, bool, bool>> figures; // digits, plus, slashed
    };
    const std::vector<Case> cases = {
        {"5", {{"5", false, false}}},
        {"7 +", {{"7", false, false}, {"", true, false}}},
        {"+6 3", {{"6", true, false}, {"3", false, false}}},
        {"6 5/", {{"6", false, false}, {"5", false, true}}},
        {"11 +7", {{"11", false, false}, {"7", true, false}}},
        {"(+)4 3", {{"4", true, false}, {"3", false, false}}},
        // The third's accidental: alone, or before its figure, drawn with the digits.
        {"♯", {{"♯", false, false}}},
        {"♮6 4", {{"♮6", false, false}, {"4", false, false}}},
    };
    for (const Case &c : cases) {
        std::vector<std::tuple<std::string, bool, bool>> split;
        for (const PlacedFigure &f : splitFigures(c.text))
            split.emplace_back(f.digits, f.plus, f.slashed);
        EXPECT_EQ(split, c.figures) << c.text;
    }
}

// Two heads of one staff a second apart (or in unison) cannot share a place: the upper steps to
// the right by a head's width; a third apart they stand one above the other.
TEST(StaffLayout, headsASecondApartStandSideBySide)
{
    struct Case {
        WrittenNote soprano;
        WrittenNote alto;
        double shift;
    };
    const std::vector<Case> cases = {
        {WrittenNote{1, 0, 5}, WrittenNote{0, 0, 5}, 2 * staff::HeadHalfWidth}, // D5 over C5
        {WrittenNote{0, 0, 5}, WrittenNote{0, 0, 5}, 2 * staff::HeadHalfWidth}, // unison
        {WrittenNote{2, 0, 5}, WrittenNote{0, 0, 5}, 0.0},                       // E5 over C5
    };
    for (const Case &c : cases) {
        const StaffGeometry g = layOutStaff(Key{0, Mode::Major}, {measureOf(c.soprano, c.alto)}, 600);
        ASSERT_EQ(g.notes.size(), 2U);
        EXPECT_DOUBLE_EQ(g.notes[0].x - g.notes[1].x, c.shift) << c.soprano.staffStep() - c.alto.staffStep();
    }
}
