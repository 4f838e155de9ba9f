// SPDX-License-Identifier: GPL-3.0-or-later
// The "Mémoire" tab: the colours of retrievability, each cell's tooltip with its due date,
// the bars of the next 14 days, and the tab in the statistics window.
#include "review/CellMemory.h"
#include "ui/statistics/MemoryView.h"

#include <QColor>
#include <gtest/gtest.h>

using namespace accords;

namespace {

constexpr std::int64_t Today = 20'803; // 2026-12-16

CellMemory rightOn(std::initializer_list<std::int64_t> days)
{
    CellMemory cell;
    for (std::int64_t day : days)
        cell = afterReview(cell, day, true);
    return cell;
}

TEST(MemoryView, ColoursGoFromRedThroughYellowToGreen)
{
    EXPECT_EQ(MemoryView::retrievabilityColour(0.2).hue(), 0);
    EXPECT_EQ(MemoryView::retrievabilityColour(0.70).hue(), 0);
    EXPECT_EQ(MemoryView::retrievabilityColour(0.90).hue(), 60);
    EXPECT_EQ(MemoryView::retrievabilityColour(1.0).hue(), 120);
    EXPECT_LT(MemoryView::retrievabilityColour(0.8).hue(), MemoryView::retrievabilityColour(0.85).hue());
}

TEST(MemoryView, TooltipsGiveTheDueDateAndTheBarsCountTheDays)
{
    CellMemories cells{};
    cells[0] = rightOn({Today - 1});          // due tomorrow
    cells[1] = rightOn({Today});              // due in two days
    cells[2] = rightOn({Today - 30});         // overdue
    MemoryView view("dd/MM/yyyy");
    view.setData(cells, Today);
    EXPECT_EQ(view.cellToolTip(1), QStringLiteral("Accord Parfait Majeur — 5\nMémoire aujourd'hui : 95 %, à revoir demain"));
    EXPECT_EQ(view.cellToolTip(2), QStringLiteral("Accord Parfait Majeur — 6\nMémoire aujourd'hui : 100 %, à revoir le 18/12/2026"));
    EXPECT_TRUE(view.cellToolTip(3).endsWith(QStringLiteral("à revoir aujourd'hui")));
    EXPECT_EQ(view.cellToolTip(40).section(QLatin1Char('\n'), 1), QStringLiteral("Jamais demandé"));
    EXPECT_EQ(view.dueCounts(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(view.cellRect(1).intersects(view.cellRect(2)));
}

} // namespace
