// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/ConfusionHeatMap.h"

#include "theory/AnswerGrid.h"
#include "theory/ChordTypeNames.h"
#include "base/DecimalText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <set>

namespace accords {

namespace {

// Draws wrong answers as a grid of coloured cells, with the chord types asked down the side and
// the types pressed across the top. setData turns the two lists into rows, columns, counts and a
// colour scale, then placeCells works out the coordinates from those, the fonts and the widget's
// size. cellRect reads these coordinates for both painting and tooltips, so placeCells must run
// after a change of rows, columns or size. A pressed type of 0 means the strip under the grid.
constexpr int LegendWidth = 110;
constexpr int MaximumCell = 26;
constexpr int MinimumCell = 10;
constexpr int RowTitleWidth = 130;
constexpr int ReadableCell = 16; // smaller cells leave their number to the tooltip
constexpr int FamilyGap = 5;     // between two families' rows or columns
const QColor Lightest(255, 245, 240);
const QColor Darkest(153, 0, 13);
const QColor Thin(215, 215, 215);

// Mixes each channel in a straight line between Lightest and Darkest. A t of 0.5 gives (204, 123,
// 127), and values outside 0 to 1 are held at the ends.
QColor blend(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(Lightest.red(), Darkest.red()), mix(Lightest.green(), Darkest.green()),
                  mix(Lightest.blue(), Darkest.blue()));
}

} // namespace

ConfusionHeatMap::ConfusionHeatMap(QWidget *parent) : QWidget(parent)
{
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setMinimumSize(400, 250);
}

// Rows keep the order of questionsAsked, while columns pass through a set and come out ascending
// and without duplicates. Types of one family must stand next to each other in questionsAsked, or
// groupsOf gives that family several heads.
void ConfusionHeatMap::setData(const std::vector<std::pair<int, int>> &questionsAsked,
                               const std::vector<Confusion> &confusions)
{
    m_rows.clear();
    m_questions.clear();
    m_counts.clear();
    std::set<int> columns;
    for (const auto &[type, questions] : questionsAsked) {
        m_rows.push_back(type);
        m_questions[type] = questions;
        // An asked type gets a column even if it was never pressed by mistake, so each row has its
        // diagonal cell.
        columns.insert(type);
    }
    bool strip = false;
    // Gathers the strongest share among rows with enough questions, so that a row with one
    // question cannot stretch the scale. Below, 0.23 becomes 0.3, and the 1e-9 keeps a share that
    // is already a whole tenth from being lifted to the next by rounding. Without any share the
    // scale ends at 1, so cellColour never divides by zero.
    m_scaleTop = 0;
    for (const Confusion &c : confusions) {
        m_counts[{c.asked, c.pressed}] = c.count;
        if (c.pressed == 0)
            strip = true;
        else
            columns.insert(c.pressed);
        // The lookup goes through count() because operator[] would add an entry for a type that
        // was not asked. The 0 used instead fails the next test, which also keeps it out of the
        // division.
        const int questions = m_questions.count(c.asked) ? m_questions[c.asked] : 0;
        if (questions >= ThinRowQuestions)
            m_scaleTop = std::max(m_scaleTop, static_cast<double>(c.count) / questions);
    }
    // A scale to the next tenth above the strongest share, so that it is read at a glance.
    m_scaleTop = m_scaleTop > 0 ? std::min(1.0, std::ceil(m_scaleTop * 10 - 1e-9) / 10) : 1.0;
    m_columns.assign(columns.begin(), columns.end());
    // The strip is appended after the sorted types; in the set its 0 would have come first, at the
    // left.
    if (strip)
        m_columns.push_back(0);
    // The coordinates must match the new rows and columns before the repaint reads them.
    placeCells();
    update();
}

// Opens a new group whenever the grid row differs from that of the type before, so only neighbours
// are merged. The groups cover the list without holes, which lets placeCells give one coordinate
// to each index.
std::vector<ConfusionHeatMap::Group> ConfusionHeatMap::groupsOf(const std::vector<int> &types)
{
    std::vector<Group> groups;
    for (int i = 0; i < static_cast<int>(types.size()); ++i) {
        const int type = types[static_cast<std::size_t>(i)];
        // Types count from 1, so 1 to GridColumns fall in row 1 and the next GridColumns in row 2.
        // Type 0 needs its own case, since integer division rounds toward zero and would put it in
        // row 1.
        const int gridRow = type == 0 ? 0 : (type - 1) / GridColumns + 1;
        if (groups.empty() || groups.back().gridRow != gridRow)
            groups.push_back({gridRow, i, 0});
        ++groups.back().count;
    }
    return groups;
}

std::vector<QString> ConfusionHeatMap::headFigures(int chordType)
{
    std::vector<QString> figures;
    // Skipping empty parts means that repeated blanks, or an empty text, add no blank figure to
    // the stack.
    for (const QString &figure : QString::fromStdString(figureText(chordType)).split(u' ', Qt::SkipEmptyParts))
        figures.push_back(figure);
    return figures;
}

QString ConfusionHeatMap::columnFamilyTitle(int gridRow)
{
    // Indexed by grid row, with the strip at 0. The check below is against GridRows and not the
    // table's length, so the table needs GridRows + 1 entries.
    static const char *const titles[] = {
        "hors grille", "Parfait majeur", "Parfait mineur", "7e de dominante", "7e mineure", "7e et 5te dim.",
        "7e majeure", "5te dim. et 7e dim.", "9e maj. de dominante", "9e min. de dominante", "Retards et divers",
    };
    return gridRow >= 0 && gridRow <= GridRows ? QString::fromUtf8(titles[gridRow]) : QString();
}

// One step for all figures, measured on every digit and the "+", so that stacks line up from one
// head to the next. placeCells reserves height with it and drawFigureStack advances by it, so both
// must keep using the same value.
int ConfusionHeatMap::figureStep() const
{
    return QFontMetrics(m_figureFont).tightBoundingRect(QStringLiteral("0123456789+")).height() + 3;
}

void ConfusionHeatMap::drawFigureStack(QPainter &painter, const QRect &box, int chordType) const
{
    const std::vector<QString> figures = headFigures(chordType);
    const QFontMetrics metrics(m_figureFont);
    const int step = figureStep();
    const int digitHeight = metrics.tightBoundingRect(QStringLiteral("0")).height();
    // Centres the whole stack on the box. With two figures and a step of 11, the baselines lie 2
    // pixels above the centre and 9 below it.
    int baseline = box.center().y() - static_cast<int>(figures.size()) * step / 2 + step - 2;
    painter.save();
    painter.setFont(m_figureFont);
    for (const QString &figure : figures) {
        // The trailing "/" is a mark and not text: it is cut off here and drawn below as a line
        // rising from left to right across the digits.
        const bool slashed = figure.endsWith(u'/');
        const QString text = slashed ? figure.chopped(1) : figure;
        // Centred on the digits, a "+" before them standing out to the left as in the grid.
        const QString digits = text.startsWith(u'+') && text.size() > 1 ? text.mid(1) : text;
        const int digitsWidth = metrics.horizontalAdvance(digits);
        const int digitsLeft = box.center().x() - digitsWidth / 2;
        // Moves the start left by the width of the "+". If "6" is 6 wide and "+6" is 13, the text
        // starts 10 pixels left of the centre and the 6 still sits in the middle. A lone "+"
        // counts as the digits and is centred itself.
        const int left = digitsLeft - (metrics.horizontalAdvance(text) - digitsWidth);
        painter.drawText(left, baseline, text);
        if (slashed)
            painter.drawLine(digitsLeft - 1, baseline + 1, digitsLeft + digitsWidth, baseline - digitHeight - 1);
        baseline += step;
    }
    painter.restore();
}

// Works in a fixed order: the heads are measured first, the cell size is fitted to the room they
// leave, and the coordinates are laid out last.
void ConfusionHeatMap::placeCells()
{
    m_figureFont = font();
    m_figureFont.setPixelSize(10);
    const QFontMetrics metrics(font());
    const QFontMetrics figureMetrics(m_figureFont);
    std::size_t mostFigures = 1;
    int stackWidth = 0;
    for (const std::vector<int> *types : {&m_rows, &m_columns}) {
        for (const int type : *types) {
            // The strip's column has a family title but no figures to measure.
            if (type == 0)
                continue;
            const std::vector<QString> figures = headFigures(type);
            mostFigures = std::max(mostFigures, figures.size());
            for (const QString &figure : figures)
                stackWidth = std::max(stackWidth, figureMetrics.horizontalAdvance(figure));
        }
    }
    const int stackHeight = static_cast<int>(mostFigures) * figureStep() + 4;

    int titleWidth = 0;
    for (const Group &group : rowGroups())
        titleWidth = std::max(titleWidth, metrics.horizontalAdvance(QString::fromStdString(gridRowTitle(group.gridRow))));
    m_stackWidth = std::max(stackWidth + 8, 24);
    // Long titles wrap over their family's rows.
    m_titleWidth = std::min(titleWidth, RowTitleWidth);
    // The 16 pixels are the gaps that paintEvent leaves around the row heads: 6 before the title,
    // 4 from it to the rule, 2 from the rule to the figures and 4 from those to the cells. Change
    // them in both places.
    m_labelWidth = m_titleWidth + m_stackWidth + 16;
    // The column titles are drawn turned by a quarter, so their text width sets the height they
    // need.
    m_familyHeight = 0;
    for (const Group &group : columnGroups())
        m_familyHeight = std::max(m_familyHeight, metrics.horizontalAdvance(columnFamilyTitle(group.gridRow)));
    m_familyHeight += 8;
    // The 18 pixels hold the line "pris pour…" at the top. paintEvent starts the figures at 18 +
    // m_familyHeight and relies on this same sum.
    m_headerHeight = 18 + m_familyHeight + stackHeight;

    const std::vector<Group> columnGroupList = columnGroups();
    const std::vector<Group> rowGroupList = rowGroups();
    const int columnGaps = FamilyGap * std::max(0, static_cast<int>(columnGroupList.size()) - 1);
    // At least one column and one row are assumed, so that the divisions below hold before there
    // is any data.
    const int columns = std::max<int>(1, static_cast<int>(m_columns.size()));
    // Can be negative when the widget is narrower than its heads and legend; the clamp below
    // brings it back to the narrowest cell.
    const int across = (width() - m_labelWidth - LegendWidth - columnGaps) / columns;
    const int rowGaps = FamilyGap * std::max(0, static_cast<int>(rowGroupList.size()) - 1);
    const int rows = std::max<int>(1, static_cast<int>(m_rows.size()));
    const int down = (height() - m_headerHeight - 4 - rowGaps) / rows;
    // A column is never narrower than its widest figure ("+6"); the map then scrolls.
    const int narrowest = std::max(MinimumCell, stackWidth + 3);
    // Rows are never lower than the figure stack, so a lack of height does not narrow the columns
    // below that. With 30 pixels across, 12 down and a stack of 26, the cell is 26 wide; with 18
    // across it is 18 wide and still 26 high. The upper bound is raised to narrowest when needed,
    // because std::clamp requires its low bound not to exceed the high one.
    m_cell = std::clamp(std::min(across, std::max(down, stackHeight)), narrowest, std::max(narrowest, MaximumCell));
    m_rowHeight = std::max(m_cell, stackHeight);

    // One left edge per column, in the order of m_columns, with a gap after each family. From a
    // label width of 100, cells of 20 in groups of two and one start at 100, 120 and 145.
    m_columnX.clear();
    int x = m_labelWidth;
    for (const Group &group : columnGroupList) {
        for (int i = 0; i < group.count; ++i, x += m_cell)
            m_columnX.push_back(x);
        x += FamilyGap;
    }
    m_rowY.clear();
    int y = m_headerHeight;
    for (const Group &group : rowGroupList) {
        for (int i = 0; i < group.count; ++i, y += m_rowHeight)
            m_rowY.push_back(y);
        y += FamilyGap;
    }
}

// No update() is needed, as Qt repaints the widget after a resize.
void ConfusionHeatMap::resizeEvent(QResizeEvent *)
{
    placeCells();
}

// Asks for cells at their largest, plus the heads as placeCells last measured them; before its
// first run those count as 0.
QSize ConfusionHeatMap::sizeHint() const
{
    const int columnGroupCount = static_cast<int>(columnGroups().size());
    const int rowGroupCount = static_cast<int>(rowGroups().size());
    return {m_labelWidth + MaximumCell * static_cast<int>(m_columns.size()) + FamilyGap * columnGroupCount + LegendWidth,
            m_headerHeight + std::max(MaximumCell, m_rowHeight) * static_cast<int>(m_rows.size())
                + FamilyGap * rowGroupCount + 4};
}

// The size checks cover the time before placeCells has filled the coordinates: the cell then
// counts as not shown, and nothing is read past the end of a vector.
QRect ConfusionHeatMap::cellRect(int asked, int pressed) const
{
    const auto row = std::find(m_rows.begin(), m_rows.end(), asked);
    const auto column = std::find(m_columns.begin(), m_columns.end(), pressed);
    if (row == m_rows.end() || column == m_columns.end() || m_columnX.size() != m_columns.size()
        || m_rowY.size() != m_rows.size())
        return {};
    return {m_columnX[static_cast<std::size_t>(column - m_columns.begin())],
            m_rowY[static_cast<std::size_t>(row - m_rows.begin())], m_cell, m_rowHeight};
}

QColor ConfusionHeatMap::cellColour(int asked, int pressed) const
{
    const auto questions = m_questions.find(asked);
    if (questions == m_questions.end() || questions->second < ThinRowQuestions)
        return Thin;
    const auto count = m_counts.find({asked, pressed});
    if (count == m_counts.end() || asked == pressed)
        return Qt::white;
    return blend(static_cast<double>(count->second) / questions->second / m_scaleTop);
}

bool ConfusionHeatMap::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const QPoint at = static_cast<QHelpEvent *>(event)->pos();
    for (const int asked : m_rows) {
        for (const int pressed : m_columns) {
            // The diagonal is the right answer and has no errors to tell, so it gets no tooltip.
            if (asked == pressed || !cellRect(asked, pressed).contains(at))
                continue;
            const auto count = m_counts.find({asked, pressed});
            const int times = count == m_counts.end() ? 0 : count->second;
            const int questions = m_questions[asked];
            const QString target = pressed == 0 ? QStringLiteral("un clic sous la grille")
                                                 : QString::fromStdString(chordTypeShortName(pressed));
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(),
                               QString::fromStdString(chordTypeShortName(asked)) + QStringLiteral(" pris pour ")
                                   + target + QStringLiteral(" : %1 fois sur %2 question%3").arg(times).arg(questions)
                                                  .arg(questions > 1 ? QStringLiteral("s") : QString()),
                               this);
            return true;
        }
    }
    QToolTip::hideText();
    // An ignored tooltip event is offered to the parent widget, although this one returns true.
    event->ignore();
    return true;
}

void ConfusionHeatMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Without rows there is neither heading nor legend, only the background.
    if (m_rows.empty())
        return;
    const QFontMetrics metrics(font());
    const QColor text = palette().color(QPalette::WindowText);
    painter.setPen(text);
    painter.drawText(QRect(m_labelWidth, 0, width() - m_labelWidth, 16), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("pris pour…"));

    // Column heads: each family's title turned up over its columns, a rule under it, then
    // each chord's figures.
    const int stackTop = 18 + m_familyHeight;
    for (const Group &group : columnGroups()) {
        const int left = m_columnX[static_cast<std::size_t>(group.first)];
        const int right = left + m_cell * group.count - 1;
        painter.save();
        // The origin is set before turning, so the text then runs upward from just above the rule.
        // Turned letters extend to the left of their baseline, hence the shift right by half the
        // ascent to centre them.
        painter.translate((left + right) / 2 + metrics.ascent() / 2 - 1, stackTop - 5);
        painter.rotate(-90);
        painter.drawText(0, 0, columnFamilyTitle(group.gridRow));
        painter.restore();
        painter.drawLine(left + 1, stackTop - 2, right - 1, stackTop - 2);
        for (int i = 0; i < group.count; ++i) {
            const std::size_t c = static_cast<std::size_t>(group.first + i);
            if (m_columns[c] != 0)
                drawFigureStack(painter, QRect(m_columnX[c], stackTop, m_cell, m_headerHeight - stackTop), m_columns[c]);
        }
    }
    // Row heads: each family's title once, beside its rows, then each chord's figures.
    const int stackWidth = m_stackWidth;
    for (const Group &group : rowGroups()) {
        const int top = m_rowY[static_cast<std::size_t>(group.first)];
        const int height = m_rowHeight * group.count;
        painter.drawText(QRect(m_labelWidth - stackWidth - 10 - m_titleWidth, top, m_titleWidth, height),
                         Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                         QString::fromStdString(gridRowTitle(group.gridRow)));
        painter.drawLine(m_labelWidth - stackWidth - 6, top + 1, m_labelWidth - stackWidth - 6, top + height - 2);
        for (int i = 0; i < group.count; ++i) {
            const std::size_t r = static_cast<std::size_t>(group.first + i);
            drawFigureStack(painter, QRect(m_labelWidth - stackWidth - 4, m_rowY[r], stackWidth, m_rowHeight), m_rows[r]);
        }
    }

    for (const int asked : m_rows) {
        for (const int pressed : m_columns) {
            const QRect cell = cellRect(asked, pressed);
            const QColor colour = cellColour(asked, pressed);
            painter.fillRect(cell, colour);
            painter.setPen(QColor(190, 190, 190));
            // An outline one pixel wide reaches one pixel beyond its rectangle at the right and
            // bottom, so the rectangle is shrunk to stay inside the cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            if (asked == pressed) {
                painter.drawLine(cell.topLeft(), cell.bottomRight());
                continue;
            }
            const auto count = m_counts.find({asked, pressed});
            if (count == m_counts.end() || m_cell < ReadableCell)
                continue;
            // White is for dark cells only; in thin rows the number is greyed like its background.
            painter.setPen(colour.lightness() < 128 ? Qt::white : (colour == Thin ? Qt::darkGray : Qt::black));
            painter.drawText(cell, Qt::AlignCenter, QString::number(count->second));
        }
    }

    // The colour scale: the darkest colour is m_scaleTop of the row's questions.
    const int legendLeft = (m_columnX.empty() ? m_labelWidth : m_columnX.back() + m_cell) + 14;
    const int legendTop = m_headerHeight;
    // Follows the height of the rows, but stays between 80 and 200 pixels.
    const int legendHeight = std::max(80, std::min(200, m_rowHeight * static_cast<int>(m_rows.size())));
    // Runs from the bottom up, so that stop 0 lies beside the "0 %" label. Two stops are enough
    // because blend is linear in each channel, as the gradient is.
    QLinearGradient gradient(0, legendTop + legendHeight, 0, legendTop);
    gradient.setColorAt(0, blend(0));
    gradient.setColorAt(1, blend(1));
    painter.fillRect(QRect(legendLeft, legendTop, 14, legendHeight), gradient);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(QRect(legendLeft, legendTop, 14, legendHeight).adjusted(0, 0, -1, -1));
    // The scale ends on a whole tenth, so no decimals are lost: 0.3 reads "30 %".
    const QString top = QString::fromStdString(decimalText(m_scaleTop * 100, 0, ',')) + QStringLiteral(" %");
    painter.drawText(legendLeft + 18, legendTop + metrics.ascent(), top);
    painter.drawText(legendLeft + 18, legendTop + legendHeight, QStringLiteral("0 %"));
    // The key to the grey of thin rows, 10 pixels under the scale.
    painter.fillRect(QRect(legendLeft, legendTop + legendHeight + 10, 14, 14), Thin);
    painter.drawText(legendLeft + 18, legendTop + legendHeight + 10 + metrics.ascent(),
                     QStringLiteral("< %1 questions").arg(ThinRowQuestions));
}

} // namespace accords
