// SPDX-License-Identifier: GPL-3.0-or-later
// Figures in their key where the student reads and presses them: the Enchaînements grid once a
// degree is chosen and the slot once answered show the same figure for each (degree, chord
// type, mode); the slot draws it (stacked, a "+", a slash) rather than typing it; the dictée's
// grid shows each cell's figure over the measure's written bass, the figure written under that
// bass on the staff is the same, and every cell in play, the last one too, takes a click.
#include "base/RandomSource.h"
#include "ManualClock.h"
#include "RecordingProgressionSound.h"
#include "theory/AnswerGrid.h"
#include "theory/ChordTypeNames.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/PictureBox.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace accords;

namespace {

constexpr Key AMinor{9, Mode::Minor}, GMinor{7, Mode::Minor}, FMinor{5, Mode::Minor}, GSharpMinor{8, Mode::Minor},
    CMajor{0, Mode::Major}, DMinor{2, Mode::Minor};

// One chord in key, then the tonic: enough to ask it and answer it.
Progression chordInKey(const Key &key, ChordInKey chord)
{
    Progression p;
    p.key = key;
    p.chords = {chord, {1, key.mode == Mode::Major ? 1 : 5}};
    p.voices = {{45, 52, 60, 69}, {45, 52, 60, 69}};
    p.cadence = p.voices;
    return p;
}

struct Fixture {
    Fixture() : window(sound, clock, random, ',')
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random{3};
    ProgressionWindow window;
};

bool isInk(QRgb pixel)
{
    return qAlpha(pixel) > 128 && qGray(pixel) < 160;
}

// The rows of ink in column x of picture, as runs [first, last].
std::vector<std::pair<int, int>> inkRuns(const QImage &picture, int x)
{
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < picture.height(); ++y) {
        if (!isInk(picture.pixel(x, y)))
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

} // namespace

TEST(FiguresInKey, theGridOnADegreeAndTheSlotShowTheSameFigure)
{
    struct Row {
        Key key;
        int degree;
        int chordType;
        const char *figure;
    };
    const std::vector<Row> rows = {
        {AMinor, 5, 1, "♯"},        // V in minor: the raised third alone
        {GMinor, 5, 1, "♯"},
        {FMinor, 5, 1, "♮"},
        {GSharpMinor, 5, 1, "𝄪"},
        {AMinor, 5, 3, "♯6 4"},     // V6/4: the sign before the 6
        {AMinor, 5, 2, "6"},        // V6: the bass carries it
        {AMinor, 5, 9, "7 +"},      // the dominant seventh keeps its "+"
        {AMinor, 5, 10, "6 5/"},
        {AMinor, 5, 11, "+6"},
        {AMinor, 5, 12, "+4"},
        {AMinor, 2, 26, "6"},       // II6 in minor: no "+" where no leading tone stands
        {AMinor, 2, 18, "6 5"},     // II6/5 in minor
        {AMinor, 7, 26, "+6 3"},    // VII6: its bass's sixth is the leading tone
        {CMajor, 7, 26, "+6 3"},
        {CMajor, 5, 1, "5"},
        {CMajor, 2, 18, "6 5"},
        {DMinor, 4, 5, "5"},        // a chord whose third the signature gives: as the grid writes it
        {DMinor, 4, 1, "♮"},        // IV major in minor: its raised third against the signature
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << keyName(row.key) << " degree " << row.degree << " cell " << row.chordType);
        Fixture f;
        f.window.applySettings({4, ModeChoice::Both, 60, false}); // every row in play
        f.window.ask(chordInKey(row.key, {row.degree, row.chordType}));
        EXPECT_EQ(f.window.cellFigure(row.chordType), figureText(row.chordType)) << "no degree chosen: the grid's own";
        const QImage ownGrid = f.window.grid->picture();
        f.window.pressDegree(row.degree);
        EXPECT_EQ(f.window.cellFigure(row.chordType), row.figure);
        // The screen reader names the cell as it is drawn.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.window.grid);
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->childCount(), row.chordType);
        EXPECT_TRUE(list->child(row.chordType - 1)->text(QAccessible::Name).endsWith(QString::fromUtf8(", ") + QString::fromUtf8(row.figure)))
            << list->child(row.chordType - 1)->text(QAccessible::Name).toStdString();
        // The picture changes exactly when a cell's figure does.
        bool anyChanged = false;
        for (int cell = 1; cell <= 40; ++cell)
            anyChanged = anyChanged || f.window.cellFigure(cell) != figureText(cell);
        EXPECT_EQ(f.window.grid->picture() != ownGrid, anyChanged);
        f.window.pressFigure(row.chordType);
        EXPECT_EQ(f.window.slotText(0), QString::fromLatin1(degreeNumeral(row.degree)) + QLatin1Char(' ')
                                            + QString::fromUtf8(row.figure));
        // The next chord waits for its degree: the grid is its own again.
        EXPECT_EQ(f.window.cellFigure(row.chordType), figureText(row.chordType));
    }
}

// The slot draws its figures as the staff does: "7 +" a 7 with a "+" stacked under it, "6 5/"
// two digits and a slash reaching left of them; no text typed.
TEST(FiguresInKey, theSlotDrawsItsFiguresStacked)
{
    Fixture f;
    Progression p = chordInKey(AMinor, {5, 9});
    p.chords.insert(p.chords.begin() + 1, ChordInKey{5, 10});
    p.voices.push_back(p.voices.back());
    f.window.ask(p);
    for (const ChordInKey &chord : {ChordInKey{5, 9}, ChordInKey{5, 10}}) {
        f.window.pressDegree(chord.degree);
        f.window.pressFigure(chord.chordType);
    }
    for (int slot : {0, 1}) {
        const QLabel *label = f.window.slotLabels[static_cast<std::size_t>(slot)];
        EXPECT_TRUE(label->text().isEmpty()) << "typed as text";
        const QImage picture = label->pixmap().toImage();
        ASSERT_FALSE(picture.isNull());
        // The digits' column (right of the centre): two figures, one above the other.
        int stacked = 0;
        for (int x = picture.width() / 2; x < picture.width(); ++x)
            stacked = std::max(stacked, static_cast<int>(inkRuns(picture, x).size()));
        EXPECT_GE(stacked, 2) << "slot " << slot;
        // The degree "V" on the left half.
        bool degreeInk = false;
        for (int x = 0; x < picture.width() / 2 - 4; ++x)
            degreeInk = degreeInk || !inkRuns(picture, x).empty();
        EXPECT_TRUE(degreeInk);
    }
}

TEST(FiguresInKey, theDicteeGridReadsEachCellOverTheWrittenBass)
{
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random{3};
    ProgressionWindow window(sound, clock, random, ',');
    DictationPanel *panel = window.dictationPanel();
    panel->setDictationMode(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Progression p = chordInKey(AMinor, {1, 5});
    p.chords = {{1, 5}, {5, 12}, {1, 6}};
    p.voices = {{45, 52, 60, 69}, {50, 52, 59, 68}, {48, 52, 57, 69}};
    p.cadence = p.voices;
    panel->ask(p);
    EXPECT_EQ(panel->cellFigure(12), "+4") << "no bass written: the grid's own";
    EXPECT_EQ(panel->cellFigure(1), "5");

    struct Row {
        int letter; // the bass written in measure 2
        int cell;
        const char *figure;
    };
    const std::vector<Row> rows = {
        {1, 12, "+4"},    // ré under V+4: the seventh of V in the bass
        {1, 26, "6"},     // ré under II6
        {2, 1, "♯"},      // mi, V's root
        {6, 3, "♯6 4"},   // si, V6/4's bass
        {2, 7, "6 4"},    // mi: i6/4 (the minor chord's cell)
        {2, 3, "♯6 4"},   // mi under the major chord's 6/4: la do♯ mi, its third against the signature
        {4, 1, "5"},      // sol, outside the harmonic minor: the grid's own
        {0, 2, "6"},      // do: I6
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(testing::Message() << "letter " << row.letter << " cell " << row.cell);
        panel->exercise().moveTo(1, Bass);
        panel->noteButtons[static_cast<std::size_t>(row.letter)]->click(); // written as the letter writes it
        EXPECT_EQ(panel->cellFigure(row.cell), row.figure);
        panel->pressFigure(row.cell);
        // The figure written under that bass on the staff is the one the cell showed.
        const StaffGeometry &g = panel->staff->geometry();
        std::string drawn;
        for (const PlacedFigures &stack : g.figures) {
            if (stack.measure != 1 || stack.correction)
                continue;
            for (const PlacedFigure &figure : stack.figures)
                drawn += (drawn.empty() ? "" : " ") + std::string(figure.plus ? "+" : "") + figure.digits
                         + (figure.slashed ? "/" : "");
        }
        EXPECT_EQ(drawn, row.figure);
    }
}

// Every cell in play takes a click, the last one too; a cell beyond them none.
TEST(FiguresInKey, theDicteeGridsLastCellInPlayTakesAClick)
{
    fakes::ManualClock clock;
    fakes::RecordingProgressionSound sound;
    RandomSource random{3};
    ProgressionWindow window(sound, clock, random, ',');
    DictationPanel *panel = window.dictationPanel();
    panel->setDictationMode(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    panel->ask(chordInKey(CMajor, {5, 1}));
    const int last = panel->grid->height() / RowHeight * GridColumns;
    ASSERT_GE(last, 4);
    const auto click = [panel](int cell) {
        const int x = GridLeft + ((cell - 1) % GridColumns) * CellWidth + CellWidth / 2;
        const int y = ((cell - 1) / GridColumns) * RowHeight + RowHeight / 2;
        panel->exercise().moveTo(1, Bass);
        QTest::mouseClick(panel->grid, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
        return panel->exercise().entry().measures()[1].figure;
    };
    EXPECT_EQ(click(last), last);
    EXPECT_EQ(click(1), 1);
}
