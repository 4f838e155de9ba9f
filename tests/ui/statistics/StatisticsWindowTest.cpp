// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on a small history whose answers are known one by one.

#include "history/HistoryCsv.h"
#include "history/HistoryQueries.h"
#include "history/HistoryStore.h"
#include "history/ProgressionHistory.h"
#include "ui/statistics/ConfusionHeatMap.h"
#include "ui/statistics/ProgressPlot.h"
#include "ui/statistics/StatisticsWindow.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace accords;

namespace {

constexpr std::int64_t March14 = 1710425262000;
constexpr std::int64_t Day = 24LL * 3600 * 1000;

QuestionRecord answer(std::int64_t at, int asked, std::vector<int> cells, Outcome outcome, std::int64_t ms)
{
    QuestionRecord q;
    q.askedAtUtcMs = at;
    q.askedType = asked;
    q.chordNotes = "4852";
    for (const int cell : cells)
        q.presses.push_back({cell, 500});
    q.outcome = outcome;
    q.reflectionMs = ms;
    return q;
}

class StatisticsWindowTest : public ::testing::Test {
protected:
    // Two days ago: 6 4 majeur six times (first presses 6, 6, 6, 3, 3, 2; one given up),
    // 6 mineur five times (first presses 3, 6, 6, 6, 6). Twenty days ago: 5 majeur twice
    // (first presses 2, 1), too few for its row's colours.
    void SetUp() override
    {
        const std::int64_t t = March14 - 2 * Day;
        write(t, 12.5, {answer(t + 1, 3, {6, 3}, Outcome::Right, 1000), answer(t + 2, 3, {6, 3}, Outcome::Right, 2000),
                        answer(t + 3, 3, {6}, Outcome::GivenUp, 9000), answer(t + 4, 3, {3}, Outcome::Right, 3000),
                        answer(t + 5, 3, {3}, Outcome::Right, 4000), answer(t + 6, 3, {2, 3}, Outcome::Right, 5000),
                        answer(t + 7, 6, {3, 6}, Outcome::Right, 2000), answer(t + 8, 6, {6}, Outcome::Right, 1000),
                        answer(t + 9, 6, {6}, Outcome::Right, 1000), answer(t + 10, 6, {6}, Outcome::Right, 1000),
                        answer(t + 11, 6, {6}, Outcome::Right, 1000)});
        const std::int64_t old = March14 - 20 * Day;
        write(old, 10, {answer(old + 1, 1, {2, 1}, Outcome::Right, 1500), answer(old + 2, 1, {1}, Outcome::Right, 700)});
    }

    void write(std::int64_t startedAt, double mark, const std::vector<QuestionRecord> &answers)
    {
        SeriesRecord series;
        series.startedAtUtcMs = startedAt;
        series.questionCount = static_cast<int>(answers.size());
        series.mark = mark;
        series.meanReflectionSeconds = 2.5;
        std::int64_t id = 0;
        for (const QuestionRecord &q : answers)
            id = store.record(id, series, &q).value();
    }

    std::vector<QStringList> tableRows(const StatisticsWindow &window) const
    {
        std::vector<QStringList> rows;
        for (int r = 0; r < window.chordTable->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < window.chordTable->columnCount(); ++c)
                row << window.chordTable->item(r, c)->text();
            rows.push_back(row);
        }
        return rows;
    }

    QTemporaryDir folder;
    HistoryStore store{std::filesystem::path(folder.path().toStdString()) / "history.sqlite", March14, nullptr};
};

TEST_F(StatisticsWindowTest, TheTableNamesEachChordTypeAsTheGridAndGivesItsFigures)
{
    StatisticsWindow window(store, ',', March14);
    using Row = QStringList;
    EXPECT_EQ(tableRows(window),
              (std::vector<QStringList>{
                  Row{"Accord Parfait Majeur — 5", "2", "50,0 %", "0,0 %", "1,1 s", "—"},
                  Row{"Accord Parfait Majeur — 6 4", "6", "33,3 %", "16,7 %", "3,0 s", "—"},
                  Row{"Accord Parfait mineur — 6", "5", "80,0 %", "0,0 %", "1,0 s", "—"},
              }));
    window.periodFilter->setCurrentIndex(0); // the last 7 days
    ASSERT_EQ(window.chordTable->rowCount(), 2);
    EXPECT_EQ(window.chordTable->item(0, 0)->text(), QString("Accord Parfait Majeur — 6 4"));
    EXPECT_FALSE(window.emptyText->isVisibleTo(&window));
    window.styleFilter->setCurrentIndex(1); // block chords: none in this history
    EXPECT_TRUE(window.emptyText->isVisibleTo(&window));
    EXPECT_EQ(window.emptyText->text(), QString::fromUtf8(StatisticsWindow::EmptyFilterText));
}

TEST_F(StatisticsWindowTest, TheHeatMapsStrongestCellIsTheMostFrequentConfusion)
{
    StatisticsWindow window(store, ',', March14);
    window.resize(1000, 700);
    window.tabs->setCurrentIndex(1);
    window.show();
    const QImage picture = window.heatMap->grab().toImage();
    // Every asked x pressed cell's colour, sampled clear of its number.
    int darkest = 256 * 3;
    std::pair<int, int> strongest;
    for (const int asked : {1, 3, 6}) {
        for (const int pressed : {1, 2, 3, 6}) {
            if (pressed == asked)
                continue; // crossed out: no confusion there
            const QRect cell = window.heatMap->cellRect(asked, pressed);
            ASSERT_FALSE(cell.isEmpty());
            const QColor colour = picture.pixelColor(cell.topLeft() + QPoint(2, 2));
            EXPECT_EQ(colour, window.heatMap->cellColour(asked, pressed)) << asked << " " << pressed;
            const int sum = colour.red() + colour.green() + colour.blue();
            if (sum < darkest) {
                darkest = sum;
                strongest = {asked, pressed};
            }
        }
    }
    EXPECT_EQ(strongest, std::make_pair(3, 6));
    // The row with two questions is grey, whatever its confusion.
    EXPECT_EQ(window.heatMap->cellColour(1, 2), window.heatMap->cellColour(1, 6));
    EXPECT_TRUE(window.topConfusions->text().contains(QString::fromUtf8("6 4 du majeur pris pour 6 du mineur : 3 fois")))
        << window.topConfusions->text().toStdString();
    EXPECT_LT(window.topConfusions->text().indexOf(QString::fromUtf8("pris pour 6 du mineur : 3 fois")),
              window.topConfusions->text().indexOf(QString::fromUtf8("6 du mineur pris pour 6 4 du majeur : 1 fois")));
}

TEST_F(StatisticsWindowTest, AnEmptyHistorySaysHowToFillIt)
{
    QTemporaryDir other;
    HistoryStore empty(std::filesystem::path(other.path().toStdString()) / "history.sqlite", March14, nullptr);
    StatisticsWindow window(empty, ',', March14);
    window.show();
    EXPECT_TRUE(window.emptyText->isVisible());
    EXPECT_FALSE(window.tabs->isVisible());
    EXPECT_EQ(window.emptyText->text(), QString::fromUtf8(StatisticsWindow::EmptyHistoryText));
    EXPECT_FALSE(window.exportButton->isEnabled());
}

TEST_F(StatisticsWindowTest, AHistoryThatCannotBeReadIsSaidSo)
{
    QTemporaryDir other;
    const std::filesystem::path file = std::filesystem::path(other.path().toStdString()) / "history.sqlite";
    {
        HistoryStore newer(file, March14, nullptr);
        sqlite3_exec(newer.connection(), "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    }
    HistoryStore unreadable(file, March14, nullptr);
    StatisticsWindow window(unreadable, ',', March14);
    window.show();
    EXPECT_TRUE(window.emptyText->isVisible());
    EXPECT_EQ(window.emptyText->text(), QString::fromUtf8("L'historique des réponses ne peut être lu."));
    EXPECT_TRUE(window.failureText->isVisible());
    EXPECT_TRUE(window.failureText->text().contains(QString::fromUtf8("version plus récente")))
        << window.failureText->text().toStdString();
}

TEST_F(StatisticsWindowTest, ExportWritesTheFilteredAnswersAsCsv)
{
    StatisticsWindow window(store, ',', March14);
    window.periodFilter->setCurrentIndex(0);
    const QString file = folder.filePath("export.csv");
    ASSERT_TRUE(window.exportTo(file));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 13); // the header, 11 answers of the last 7 days, nothing after the last CR LF
    EXPECT_EQ(lines[0], QByteArray("date (UTC),série,catégorie,positions,style,timbre,accord demandé,nom,notes,clics,"
                                   "résultat,réflexion (ms),réécoutes,à revoir\r"));
    EXPECT_EQ(lines[3], QByteArray("2024-03-12T14:07:42.003Z,1,1,réduites,arpégés,0,3,Accord Parfait Majeur — 6 4,"
                                   "48 52,6,abandon,9000,0,0\r"));
    EXPECT_TRUE(lines[12].isEmpty());
}

TEST_F(StatisticsWindowTest, TheWindowFitsA1024By768Screen)
{
    StatisticsWindow window(store, ',', March14);
    window.show();
    EXPECT_LE(window.width(), 1024);
    EXPECT_LE(window.height(), 768 - 40); // and its title bar
    EXPECT_LE(window.minimumSizeHint().width(), 1024);
    EXPECT_LE(window.minimumSizeHint().height(), 700);
}

} // namespace

// The progression exercise's chords: right at the first press per degree and figure, and the
// first pairs pressed for others; shown even when the trainer has no answer yet.
TEST(StatisticsWindowProgressions, EachDegreeAndFigureWithItsConfusions)
{
    QTemporaryDir folder;
    HistoryStore store(std::filesystem::path(folder.path().toStdString()) / "history.sqlite", March14, nullptr);
    const auto chord = [](int position, int degree, int type, bool right, int firstDegree, int firstType) {
        return ProgressionChordRow{position, 3, 2, "minor", degree, type, "45576469", 1, right,
                                   firstDegree, firstType, 1, 1000};
    };
    ASSERT_TRUE(recordProgressionChords(store, March14, {chord(1, 1, 5, true, 1, 5), chord(2, 5, 9, false, 5, 11),
                                                        chord(3, 1, 5, false, 1, 1), chord(4, 5, 9, false, 5, 11)}));
    StatisticsWindow window(store, ',', March14);
    window.show();
    EXPECT_TRUE(window.tabs->isVisible());
    EXPECT_EQ(window.tabs->tabText(3), QString::fromUtf8("Enchaînements"));
    ASSERT_EQ(window.progressionTable->rowCount(), 2);
    EXPECT_EQ(window.progressionTable->item(0, 0)->text(), QStringLiteral("I 5"));
    EXPECT_EQ(window.progressionTable->item(0, 1)->text(), QStringLiteral("2"));
    EXPECT_EQ(window.progressionTable->item(0, 2)->text(), QStringLiteral("50,0 %"));
    EXPECT_EQ(window.progressionTable->item(1, 0)->text(), QStringLiteral("V 7 +"));
    EXPECT_TRUE(window.progressionConfusions->text().contains(QStringLiteral("V 7 + pris pour V +6 : 2 fois")))
        << window.progressionConfusions->text().toStdString();
}
