// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/MemoryView.h"

#include "base/DateTimeText.h"
#include "history/LocalDay.h"
#include "review/DayPlan.h"
#include "theory/ChordTypeNames.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace accords {

namespace {

// Paints a grid of percentages, one per chord type, above a chart of the chords due per day.
// setData stores the memories with the day they are judged on and counts the due days once;
// colours, percentages and tooltips are worked out from these when needed. Positions come from the
// constants here through cellRect and chartRect, not from the widget's size, so painting and
// tooltips agree on where a cell lies.
constexpr int Margin = 10;
constexpr int TitleWidth = 285;
constexpr int CellWidth = 80;
constexpr int CellHeight = 28;
constexpr int GridRows = 10;
constexpr int ChartHeight = 170;
constexpr int ChartGap = 24;

QString utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// The due counts start as ChartDays zeros, so that the widget can be painted before setData:
// paintEvent takes their maximum and reads one per day.
MemoryView::MemoryView(std::string shortDateFormat, QWidget *parent)
    : QWidget(parent), m_shortDateFormat(std::move(shortDateFormat)), m_dueCounts(ChartDays, 0)
{
    setMouseTracking(true);
}

void MemoryView::setData(const CellMemories &cells, std::int64_t today)
{
    m_cells = cells;
    m_today = today;
    // paintEvent reads ChartDays entries from this result, so the length asked for here must stay
    // the same constant.
    m_dueCounts = dueCountsPerDay(cells, today, ChartDays);
    update();
}

QColor MemoryView::retrievabilityColour(double retrievability)
{
    // Hue from red (0) through yellow (60) to green (120).
    const double r = std::clamp(retrievability, 0.70, 1.0);
    // Two straight pieces meet at 0.90, the upper one twice as steep because it covers 60 degrees
    // in half the range. So 0.80 gives hue 30 and 0.95 gives hue 90.
    const double hue = r <= 0.90 ? (r - 0.70) / 0.20 * 60 : 60 + (r - 0.90) / 0.10 * 60;
    return QColor::fromHsv(static_cast<int>(std::lround(hue)), 110, 250);
}

// Types count from 1 and fill the rows from left to right, four to a row. Type 6 has index 5, so
// it is in the second column of the second row, at x 375 and y 38.
QRect MemoryView::cellRect(int chordType) const
{
    const int index = chordType - 1;
    return {Margin + TitleWidth + (index % 4) * CellWidth, Margin + (index / 4) * CellHeight, CellWidth, CellHeight};
}

// Starts 40 pixels under the grid, which leaves room for the heading that paintEvent writes 20
// pixels above the chart. The 30 taken from the width matches the shift of the left edge, so the
// chart ends level with the grid.
QRect MemoryView::chartRect() const
{
    return {Margin + 30, Margin + GridRows * CellHeight + ChartGap + 16, TitleWidth + 4 * CellWidth - 30,
            ChartHeight};
}

QSize MemoryView::sizeHint() const
{
    return {2 * Margin + TitleWidth + 4 * CellWidth, 2 * Margin + GridRows * CellHeight + ChartGap + 16 + ChartHeight + 20};
}

QString MemoryView::dateText(std::int64_t day) const
{
    const CivilDate date = civilDate(day);
    return utf8(shortDateText({date.year, date.month, date.day, 0, 0, 0, 0}, m_shortDateFormat));
}

QString MemoryView::cellToolTip(int chordType) const
{
    const CellMemory &cell = m_cells[static_cast<std::size_t>(chordType - 1)];
    const QString name = utf8(chordTypeName(chordType));
    // A cell without reviews is answered first, before its retrievability or due day is asked for.
    if (cell.reviews == 0)
        return name + QStringLiteral("\nJamais demandé");
    const double retrievability = retrievabilityOn(cell, m_today);
    const std::int64_t due = dueDay(cell);
    // Days already past count as today, so an overdue chord never shows an old date.
    const QString when = due <= m_today ? QStringLiteral("à revoir aujourd'hui")
                         : due == m_today + 1 ? QStringLiteral("à revoir demain")
                                              : QStringLiteral("à revoir le ") + dateText(due);
    return name + QStringLiteral("\nMémoire aujourd'hui : %1 %, ").arg(std::lround(retrievability * 100)) + when;
}

bool MemoryView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        for (int type = 1; type <= MemoryCellCount; ++type) {
            if (cellRect(type).contains(help->pos())) {
                // Given the cell's rectangle, Qt hides the tooltip as soon as the mouse leaves
                // that cell.
                QToolTip::showText(help->globalPos(), cellToolTip(type), this, cellRect(type));
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void MemoryView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    for (int row = 1; row <= GridRows; ++row) {
        const QRect title(Margin, Margin + (row - 1) * CellHeight, TitleWidth, CellHeight);
        painter.setPen(Qt::black);
        painter.drawRect(title.adjusted(0, 0, -1, -1));
        painter.drawText(title.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, utf8(gridRowTitle(row)));
    }
    for (int type = 1; type <= MemoryCellCount; ++type) {
        const CellMemory &cell = m_cells[static_cast<std::size_t>(type - 1)];
        const QRect box = cellRect(type);
        painter.fillRect(box, cell.reviews == 0 ? QColor(225, 225, 225)
                                                : retrievabilityColour(retrievabilityOn(cell, m_today)));
        painter.setPen(Qt::black);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        const QString text = cell.reviews == 0
            ? QStringLiteral("—")
            : QStringLiteral("%1 %").arg(std::lround(retrievabilityOn(cell, m_today) * 100));
        painter.drawText(box, Qt::AlignCenter, text);
    }

    const QRect chart = chartRect();
    painter.setPen(Qt::black);
    painter.drawText(QRect(Margin, chart.top() - 20, width() - 2 * Margin, 16), Qt::AlignLeft,
                     QStringLiteral("Accords à revoir, jour par jour (les 14 prochains jours)"));
    // At least 1, so that a fortnight with nothing due does not divide by zero.
    const int highest = std::max(1, *std::max_element(m_dueCounts.begin(), m_dueCounts.end()));
    const int slot = chart.width() / ChartDays;
    // The 18 pixels below the base line take the day labels; the 14 kept free in barsHeight take
    // the number over the highest bar.
    const int barsBottom = chart.bottom() - 18;
    const int barsHeight = barsBottom - chart.top() - 14;
    painter.drawLine(chart.left(), barsBottom, chart.right(), barsBottom);
    for (int day = 0; day < ChartDays; ++day) {
        const int count = m_dueCounts[static_cast<std::size_t>(day)];
        // Multiplied before the integer division, which would otherwise give 0 for every bar but
        // the highest. With 137 pixels and a highest count of 4, a count of 2 is 68 high.
        const int height = count * barsHeight / highest;
        const QRect bar(chart.left() + day * slot + 4, barsBottom - height, slot - 8, height);
        painter.fillRect(bar, QColor(70, 110, 190));
        if (count > 0)
            painter.drawText(QRect(bar.left(), bar.top() - 14, bar.width(), 14), Qt::AlignCenter,
                             QString::number(count));
        // Only the first five characters fit the slot; with a format such as dd/MM/yyyy they are
        // the day and month.
        const QString label = day == 0 ? QStringLiteral("auj.") : dateText(m_today + day).left(5);
        painter.drawText(QRect(chart.left() + day * slot, barsBottom + 2, slot, 16), Qt::AlignCenter, label);
    }
}

} // namespace accords
