// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window's "Enchaînements" tab plots the dictations' marks over time, oldest
// first, on a scale of 20; with no dictation kept, no plot.
#include "history/HistoryStore.h"
#include "history/progression/DictationHistory.h"
#include "ui/statistics/ProgressPlot.h"
#include "ui/statistics/StatisticsWindow.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

using namespace accords;

TEST(StatisticsDictations, marksOverTimeInTheEnchainementsTab)
{
    constexpr std::int64_t March14 = 1710425262000;
    QTemporaryDir folder;
    HistoryStore store{std::filesystem::path(folder.path().toStdString()) / "history.sqlite", March14, nullptr};
    {
        StatisticsWindow none(store, ',', March14);
        EXPECT_TRUE(none.dictationPlot->isHidden());
    }
    DictationRow first;
    first.markedAtUtcMs = March14 - 86400000;
    first.mode = "major";
    first.mark = 9.5;
    DictationRow second = first;
    second.markedAtUtcMs = March14;
    second.mark = 17.8;
    ASSERT_TRUE(recordDictation(store, second));
    ASSERT_TRUE(recordDictation(store, first));

    StatisticsWindow window(store, ',', March14);
    window.show();
    window.tabs->setCurrentIndex(window.tabs->count() - 1);
    EXPECT_FALSE(window.tabs->isHidden()); // dictations alone are something to show
    EXPECT_FALSE(window.dictationPlot->isHidden());
    EXPECT_EQ(window.dictationPlot->top(), 20);
    // The older, lower mark at the left and lower down.
    EXPECT_LT(window.dictationPlot->pointAt(0).x(), window.dictationPlot->pointAt(1).x());
    EXPECT_GT(window.dictationPlot->pointAt(0).y(), window.dictationPlot->pointAt(1).y());
}
