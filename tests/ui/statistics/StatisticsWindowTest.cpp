// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on a small history whose answers are known one by one.

#include "history/HistoryStore.h"
#include "history/progression/ProgressionHistory.h"
#include "history/queries/HistoryCsv.h"
#include "history/queries/HistoryQueries.h"
#include "trainer/SeriesSettings.h"
#include "ui/statistics/ConfusionHeatMap.h"
#include "ui/statistics/ForecastView.h"
#include "ui/statistics/ProgressPlot.h"
#include "ui/statistics/StatisticsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <sqlite3.h>

using namespace accords;

namespace {

// Checks windows opened on real SQLite files in temporary folders, with the clock passed in as a
// fixed instant: 14 March 2024, 14:07:42 UTC, in milliseconds. The fixture stores a known history,
// and each test opens a window on it or on a store of its own, then compares texts, colours and
// positions with figures worked out by hand. What is written after a window opens reaches it
// through refresh, followHistory or a change of tab. The progress plots and the forecast are read
// on another thread, so tests wait for them before looking.
constexpr std::int64_t March14 = 1710425262000;
constexpr std::int64_t Day = 24LL * 3600 * 1000;

// The order of the cells matters: the first one is the first press, which decides both the success
// rate and the confusion counted. An answer can thus end as Right and still count as a confusion,
// as with {6, 3} for chord 3. The notes are two-digit numbers run together, which the export
// writes as "48 52".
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

// The progress plots are read off the window's thread: true once they are shown.
bool progressRead(const StatisticsWindow &window)
{
    // qWaitFor keeps the event loop running between two looks at the condition, so what the
    // reading thread hands over can still reach the window. After 10 seconds it gives up and
    // returns false, hence the ASSERT_TRUE around the calls.
    return QTest::qWaitFor([&window] { return !window.progressReading(); }, 10000);
}

class StatisticsWindowTest : public ::testing::Test {
protected:
    // Two days ago: 6 4 majeur six times (first presses 6, 6, 6, 3, 3, 2; one given up),
    // 6 mineur five times (first presses 3, 6, 6, 6, 6). Twenty days ago: 5 majeur twice
    // (first presses 2, 1), too few for its row's colours.
    void SetUp() override
    {
        // The eleven answers are one millisecond apart, so their order in time is certain and they
        // share a day. Chord 3 is taken for 6 three times and for 2 once; chord 6 is taken for 3
        // once. Several tests below depend on these counts.
        const std::int64_t t = March14 - 2 * Day;
        write(t, 12.5, {answer(t + 1, 3, {6, 3}, Outcome::Right, 1000), answer(t + 2, 3, {6, 3}, Outcome::Right, 2000),
                        answer(t + 3, 3, {6}, Outcome::GivenUp, 9000), answer(t + 4, 3, {3}, Outcome::Right, 3000),
                        answer(t + 5, 3, {3}, Outcome::Right, 4000), answer(t + 6, 3, {2, 3}, Outcome::Right, 5000),
                        answer(t + 7, 6, {3, 6}, Outcome::Right, 2000), answer(t + 8, 6, {6}, Outcome::Right, 1000),
                        answer(t + 9, 6, {6}, Outcome::Right, 1000), answer(t + 10, 6, {6}, Outcome::Right, 1000),
                        answer(t + 11, 6, {6}, Outcome::Right, 1000)});
        // Written second though it is the older series: whatever is shown in order of time has to
        // put it first.
        const std::int64_t old = March14 - 20 * Day;
        write(old, 10, {answer(old + 1, 1, {2, 1}, Outcome::Right, 1500), answer(old + 2, 1, {1}, Outcome::Right, 700)});
    }

    // Stores one series with its answers, in the order given. An id of 0 opens a new series, and
    // the id that comes back is passed on so that the next answers join it. A failed write makes
    // value() throw, which fails the test there instead of leaving a shorter history to be
    // compared.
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

    // Reads the table as displayed, so a comparison covers the order of the rows and the number
    // format as well as the values. A cell without an item would be a null pointer here.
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

    // Declared before the store, so destroyed after it: the database is closed before its folder
    // is removed.
    QTemporaryDir folder;
    HistoryStore store{std::filesystem::path(folder.path().toStdString()) / "history.sqlite", March14, nullptr};
};

TEST_F(StatisticsWindowTest, ThePrevisionsWeighTheReviewsOfTheirPeriodOffTheWindowsThread)
{
    // 5 majeur, last asked twenty days ago, answered right today; 6 mineur missed tomorrow.
    write(March14, 20, {answer(March14 + 1, 1, {1}, Outcome::Right, 900)});
    // The window's clock is a day ahead of the last answer, which leaves room for the answer
    // written further down to be in its past.
    StatisticsWindow window(store, ',', March14 + Day);
    window.tabs->setCurrentIndex(window.tabs->count() - 1);
    EXPECT_EQ(window.tabs->tabText(window.tabs->currentIndex()), QString::fromUtf8("Mémoire"));
    EXPECT_FALSE(window.forecastReading()) << "read only when shown";
    // Choosing this entry starts the reading, and the summary announces it at once. The text must
    // be checked before any wait, since the result then replaces it.
    window.memoryChoice->setCurrentIndex(1);
    EXPECT_EQ(window.forecastView->summaryText(), QString::fromUtf8("Lecture de l'historique…"));
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.forecastReading(); }, 10000));
    // Lets events still queued when the reading ends be handled before the view is examined.
    QTest::qWait(0);
    const MemoryForecast &f = window.forecastView->forecast();
    // Of the fourteen answers now stored, only today's comes on a later day than another answer to
    // the same chord. The others fall on the first day their chord was asked. The assertion also
    // guards the search below, whose result is used without comparing it with end().
    ASSERT_EQ(f.reviews, 1);
    const auto bin = std::find_if(f.bins.begin(), f.bins.end(), [](const ForecastBin &b) { return b.count > 0; });
    EXPECT_EQ(bin->right, 1);
    EXPECT_LT(bin->predictedMean(), 0.9) << "twenty days after two answers";
    EXPECT_EQ(ForecastView::binColour(*bin), QColor(190, 190, 190)) << "one review: thin";
    // For a right answer the log-loss is -ln(p), where p is the predicted chance: 0.8 gives about
    // 0.22. A figure starting with "0," therefore means a p above roughly 0.37.
    EXPECT_TRUE(window.forecastView->summaryText().startsWith(QString::fromUtf8("1 révision jugée · log-loss 0,")))
        << window.forecastView->summaryText().toStdString();
    EXPECT_EQ(f.weeks.size(), 1U);

    // A period that leaves it out; the Prévisions read again at once, being shown.
    write(March14 + Day, 20, {answer(March14 + Day + 1, 6, {3}, Outcome::GivenUp, 900)});
    window.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.forecastReading(); }, 10000));
    QTest::qWait(0);
    // The new answer is a second review: chord 6 was last asked three days earlier, with the
    // fixture's first series.
    EXPECT_EQ(window.forecastView->forecast().reviews, 2);
    window.periodFilter->setCurrentIndex(0);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.forecastReading(); }, 10000));
    QTest::qWait(0);
    // The period chooses which reviews are judged, not which answers build the memory. The review
    // of 5 majeur still counts although the two answers it rests on are three weeks old, well
    // outside the seven days.
    EXPECT_EQ(window.forecastView->forecast().reviews, 2) << "both within the last seven days";
}

TEST_F(StatisticsWindowTest, TheTableNamesEachChordTypeAsTheGridAndGivesItsFigures)
{
    StatisticsWindow window(store, ',', March14);
    using Row = QStringList;
    // The rate counts first presses: chord 3 is right in 2 of 6, so 33,3 %, with 1 of 6 given up,
    // 16,7 %. The time is a median without the answers given up: 1, 2, 3, 4 and 5 s give 3,0 s,
    // where the 9 s would have made it 3,5. For chord 6, four times 1 s and once 2 s give 1,0 s,
    // not the mean of 1,2. An even count takes the middle of the two: 1,5 and 0,7 give 1,1 s.
    EXPECT_EQ(tableRows(window),
              (std::vector<QStringList>{
                  Row{"Accord Parfait Majeur — 5", "2", "50,0 %", "0,0 %", "1,1 s", "—"},
                  Row{"Accord Parfait Majeur — 6 4", "6", "33,3 %", "16,7 %", "3,0 s", "—"},
                  Row{"Accord Parfait mineur — 6", "5", "80,0 %", "0,0 %", "1,0 s", "—"},
              }));
    window.periodFilter->setCurrentIndex(0); // the last 7 days
    ASSERT_EQ(window.chordTable->rowCount(), 2);
    EXPECT_EQ(window.chordTable->item(0, 0)->text(), QString("Accord Parfait Majeur — 6 4"));
    // The window is never shown in this test, so isVisible() would be false for everything.
    // isVisibleTo tells whether the text would appear along with its window.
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
    // The starting sum of 768 is above that of white, 765, so the first cell looked at always
    // replaces it and this pair is set before it is compared.
    std::pair<int, int> strongest;
    for (const int asked : {1, 3, 6}) {
        // Cell 2 was pressed but never asked, so it has a column and no row.
        for (const int pressed : {1, 2, 3, 6}) {
            if (pressed == asked)
                continue; // crossed out: no confusion there
            const QRect cell = window.heatMap->cellRect(asked, pressed);
            ASSERT_FALSE(cell.isEmpty());
            const QColor colour = picture.pixelColor(cell.topLeft() + QPoint(2, 2));
            EXPECT_EQ(colour, window.heatMap->cellColour(asked, pressed)) << asked << " " << pressed;
            // The lower the sum of the three channels, the darker the cell, and darker means more
            // frequent.
            const int sum = colour.red() + colour.green() + colour.blue();
            if (sum < darkest) {
                darkest = sum;
                strongest = {asked, pressed};
            }
        }
    }
    // Chord 3 taken for 6 is 3 answers of 6. Chord 1 taken for 2 is also half of its row, 1 of 2,
    // but a row with so few questions stays grey and cannot win.
    EXPECT_EQ(strongest, std::make_pair(3, 6));
    // The row with two questions is grey, whatever its confusion.
    EXPECT_EQ(window.heatMap->cellColour(1, 2), window.heatMap->cellColour(1, 6));
    EXPECT_TRUE(window.topConfusions->text().contains(QString::fromUtf8("6 4 du majeur pris pour 6 du mineur : 3 fois")))
        << window.topConfusions->text().toStdString();
    // indexOf gives -1 for a text that is not there. The check above has already found the first
    // phrase, and a missing second one would make this comparison fail.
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
        // Lives in its own block so that the connection is closed before the file is opened again.
        // The schema number is then higher than the one the program knows, as if a later version
        // had written the file.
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

// Damage found by the check after start-up (the presses' one page overwritten): the window
// says where the file went, how much of it came back and what could not be read, and counts
// what came back.
TEST_F(StatisticsWindowTest, AHistorySetAsideSaysHowManyRowsCameBack)
{
    StatisticsWindow window(store, ',', March14);
    window.show();
    // Moves everything from the write-ahead log into the main file and empties the log. Otherwise
    // SQLite could go on reading good copies of the pages from the log and the damage below would
    // not be seen.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(store.connection(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    std::int64_t page = 0;
    {
        sqlite3_stmt *statement = nullptr;
        // dbstat has one row for each page of a table. A second step that returns SQLITE_DONE
        // proves that the presses fit on a single page, so overwriting it loses them all and
        // nothing else.
        sqlite3_prepare_v2(store.connection(), "SELECT pageno FROM dbstat WHERE name = 'presses'", -1, &statement,
                           nullptr);
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
        page = sqlite3_column_int64(statement, 0);
        EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << "one page";
        sqlite3_finalize(statement);
    }
    {
        QFile file(QString::fromStdString(store.file().string()));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1, so page n starts at (n - 1) * 4096 with pages of 4096
        // bytes. The block's end closes the file, which puts the bytes on disk before the check.
        file.seek((page - 1) * 4096);
        file.write(QByteArray(4096, '\xa5'));
    }
    store.damageFound();
    // The repair must be over before the refresh, or the window could be compared with a store
    // still being rebuilt.
    store.waitForRepair();
    window.refresh();
    ASSERT_TRUE(store.movedAside());
    EXPECT_TRUE(window.failureText->isVisible());
    const QString text = window.failureText->text();
    EXPECT_TRUE(text.contains(QString::fromStdString(store.movedAside()->string()))) << text.toStdString();
    // The answers are in another table than the presses, so all 13 come back (11 and 2) while the
    // 18 presses (15 and 3) are lost.
    EXPECT_TRUE(text.contains(QStringLiteral("lignes lisibles en ont été reprises, dont 13 réponses ; 18 appuis illisibles")))
        << text.toStdString();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("13 réponses"))) << window.windowTitle().toStdString();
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
    // The literal is cut after the byte order mark because "d" and "a" are hexadecimal digits: in
    // one piece, the last escape would swallow the start of "date".
    EXPECT_TRUE(lines[0].startsWith("\xEF\xBB\xBF" "date;heure;série;")) << lines[0].toStdString();
    // The date and time are the machine's local ones (tested with a fixed zone in the history's tests).
    const QList<QByteArray> fields = lines[3].split(';');
    ASSERT_EQ(fields.size(), 17) << lines[3].toStdString();
    EXPECT_EQ(fields.mid(2).join(';'), QByteArray("1;Accords parfaits;réduites;Accords arpégés;1 – Piano acoustique;3;"
                                                  "Accord Parfait Majeur;6 4;48 52;6;abandon;non;9,000;0;non\r"));
    EXPECT_TRUE(lines[12].isEmpty());
}

TEST(ProgressPlotScale, EachGridlineIsLabelledWithItsOwnValue)
{
    using Lines = std::vector<std::pair<double, std::string>>;
    // Each scale has three lines: zero, the middle and the top. A label takes as many decimals as
    // its own value needs, so 0.05 gives "0,025" in the middle but "0,05" at the top.
    struct Case {
        double top;
        char separator;
        Lines lines;
    };
    for (const Case &c : {
             Case{20, ',', {{0, "0"}, {10, "10"}, {20, "20"}}},
             Case{0.5, ',', {{0, "0"}, {0.25, "0,25"}, {0.5, "0,5"}}}, // not "0,2" beside the line at 0,25
             Case{5, ',', {{0, "0"}, {2.5, "2,5"}, {5, "5"}}},
             Case{1, ',', {{0, "0"}, {0.5, "0,5"}, {1, "1"}}},
             Case{0.2, '.', {{0, "0"}, {0.1, "0.1"}, {0.2, "0.2"}}},
             Case{0.05, ',', {{0, "0"}, {0.025, "0,025"}, {0.05, "0,05"}}},
             Case{50, ',', {{0, "0"}, {25, "25"}, {50, "50"}}},
         })
        EXPECT_EQ(ProgressPlot::gridLines(c.top, c.separator), c.lines) << c.top;
}

TEST(ProgressPlotScale, DatesSpreadAlongTheAxisWithoutOverlapping)
{
    using Indices = std::vector<std::size_t>;
    EXPECT_EQ(ProgressPlot::datedPoints(0, 600, 60), Indices{});
    EXPECT_EQ(ProgressPlot::datedPoints(1, 600, 60), Indices{0});
    EXPECT_EQ(ProgressPlot::datedPoints(3, 600, 60), (Indices{0, 1, 2}));
    // With 500 points over 600 pixels, neighbours are about 1.2 pixels apart, so dates have to be
    // at least 64 points apart to keep 76 pixels between their centres: 60 for the date and 16 for
    // the gap. The first and last points must be dated whatever the count.
    for (const std::size_t count : {2u, 7u, 30u, 500u}) {
        const Indices dated = ProgressPlot::datedPoints(count, 600, 60);
        ASSERT_GE(dated.size(), 2u) << count;
        EXPECT_EQ(dated.front(), 0u);
        EXPECT_EQ(dated.back(), count - 1);
        for (std::size_t i = 1; i < dated.size(); ++i) // centres a date and a gap apart
            EXPECT_GE(static_cast<double>(dated[i] - dated[i - 1]) * 600 / static_cast<double>(count - 1), 76.0)
                << count;
    }
}

TEST_F(StatisticsWindowTest, TheProgressPlotsDateTheirPointsTellThemAndMarkReviewSeries)
{
    const std::int64_t t = March14 - Day;
    QuestionRecord review = answer(t + 1, 6, {6}, Outcome::Right, 500);
    // One question flagged as a review is enough here to make its whole series a review series.
    review.review = true;
    write(t, 20, {review});
    StatisticsWindow window(store, ',', March14);
    window.resize(1000, 700);
    window.tabs->setCurrentIndex(2);
    window.show();
    ASSERT_TRUE(progressRead(window));
    // Worked out in local time as the tooltip does, so the test holds in any time zone.
    const QString lastDate = QDateTime::fromMSecsSinceEpoch(t).toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
    const QString lastTime = QDateTime::fromMSecsSinceEpoch(t).toLocalTime().toString(QStringLiteral("HH:mm"));

    // Three series: the last one a review series, marked as a diamond and said so.
    ProgressPlot *plot = window.markPlot;
    const QPoint last = plot->pointAt(2).toPoint();
    EXPECT_EQ(plot->pointNear(last), 2);
    EXPECT_EQ(plot->pointNear(last + QPoint(30, 30)), -1);
    // The event is sent straight to the plot, which avoids moving a real pointer and waiting for
    // the tooltip's delay. The text is then read from QToolTip, which is shared by the whole
    // application, and hidden afterwards.
    QHelpEvent help(QEvent::ToolTip, last, plot->mapToGlobal(last));
    QApplication::sendEvent(plot, &help);
    EXPECT_EQ(QToolTip::text(), lastDate + QStringLiteral(" à ") + lastTime
                                     + QStringLiteral(", série 3 (révision), 1 question : note 20,00 sur 20"));
    QToolTip::hideText();
    const QImage picture = plot->grab().toImage();
    EXPECT_EQ(picture.pixelColor(last), QColor(214, 110, 0)); // the review colour
    EXPECT_NE(picture.pixelColor(plot->pointAt(1).toPoint()), QColor(214, 110, 0));
    EXPECT_EQ(plot->datedPoints(), (std::vector<std::size_t>{0, 1, 2}));
    // The time plot's scale: its labels are those of its lines.
    EXPECT_EQ(window.timePlot->top(), 5.0);
}

// The progress tab reads its series when it comes to the front (a long history holds tens
// of thousands of them): what was written while another tab was in front is there once it is
// chosen, and is followed at once while it stays in front.
TEST_F(StatisticsWindowTest, TheProgressTabShowsTheSeriesWrittenWhileAnotherTabWasInFront)
{
    StatisticsWindow window(store, ',', March14);
    window.resize(1000, 700);
    window.show();
    // The last point always has a date, so its index plus one is the number of points plotted; no
    // date at all means an empty plot.
    const auto plotted = [&window] {
        const std::vector<std::size_t> dated = window.markPlot->datedPoints();
        return dated.empty() ? std::size_t{0} : dated.back() + 1;
    };
    write(March14 - Day, 15, {answer(March14 - Day + 1, 6, {6}, Outcome::Right, 800)});
    // The table's tab is in front at this moment, so the new series must still turn up when the
    // progress tab is chosen.
    window.followHistory();
    window.tabs->setCurrentIndex(2);
    ASSERT_TRUE(progressRead(window));
    EXPECT_EQ(plotted(), 3u);
    write(March14 - 1000, 16, {answer(March14 - 999, 6, {6}, Outcome::Right, 800)});
    window.followHistory();
    ASSERT_TRUE(progressRead(window));
    EXPECT_EQ(plotted(), 4u);
}

TEST_F(StatisticsWindowTest, TheWindowFollowsNewAnswersWhileOpen)
{
    StatisticsWindow window(store, ',', March14);
    window.show();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("13 réponses"))) << window.windowTitle().toStdString();
    window.followHistory(); // nothing new: nothing read
    // A trainer answers, here through another connection as another program would.
    {
        HistoryStore trainer(store.file(), March14, nullptr);
        SeriesRecord series;
        series.startedAtUtcMs = March14 - 1000;
        series.questionCount = 1;
        // A null question stores a series without any answer. The next call passes 0 again and so
        // opens another series, yet the title goes up by one only: it counts answers, not series.
        ASSERT_TRUE(trainer.record(0, series, nullptr).has_value());
        const QuestionRecord q = answer(March14 - 500, 6, {6}, Outcome::Right, 400);
        ASSERT_TRUE(trainer.record(0, series, &q).has_value());
    }
    window.followHistory();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("14 réponses"))) << window.windowTitle().toStdString();
    // And through its own connection, as the trainer of the same program does.
    const QuestionRecord q = answer(March14 - 400, 6, {6}, Outcome::Right, 400);
    SeriesRecord series;
    ASSERT_TRUE(store.record(0, series, &q).has_value());
    window.followHistory();
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("15 réponses"))) << window.windowTitle().toStdString();
}

TEST_F(StatisticsWindowTest, FermerAndEscapeCloseTheWindow)
{
    StatisticsWindow window(store, ',', March14);
    window.show();
    EXPECT_EQ(window.closeButton->text(), QStringLiteral("Fermer"));
    window.closeButton->click();
    EXPECT_FALSE(window.isVisible());
    // Closing only hides the window, which lives on the stack and can be shown again for the
    // second way of closing it.
    window.show();
    window.tabs->setFocus();
    // The key goes to the tabs, not to the window, to show that Escape also works when a child has
    // the focus.
    QTest::keyClick(window.tabs, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StatisticsWindowTest, TheHeatMapsHeadsNameTheChordsAsTheGridGroupedByFamily)
{
    // The figures stacked from top to bottom, with their "+" and slashes.
    EXPECT_EQ(ConfusionHeatMap::headFigures(3), (std::vector<QString>{"6", "4"}));
    EXPECT_EQ(ConfusionHeatMap::headFigures(9), (std::vector<QString>{"7", "+"}));
    const std::vector<QString> slashed = ConfusionHeatMap::headFigures(10);
    EXPECT_TRUE(std::any_of(slashed.begin(), slashed.end(), [](const QString &f) { return f.endsWith(u'/'); }))
        << QStringList(slashed.begin(), slashed.end()).join(u' ').toStdString();

    StatisticsWindow window(store, ',', March14);
    window.resize(1000, 700);
    window.tabs->setCurrentIndex(1);
    window.show();
    using Group = ConfusionHeatMap::Group;
    // Asked 1 and 3 (the major family), 6 (the minor); pressed 1, 2, 3 (major), 6 (minor).
    EXPECT_EQ(window.heatMap->rowGroups(), (std::vector<Group>{{1, 0, 2}, {2, 2, 1}}));
    // A group gives the family, its first index and its length: {1, 0, 3} is family 1 on columns 0
    // to 2, and {2, 3, 1} is family 2 on column 3 alone.
    EXPECT_EQ(window.heatMap->columnGroups(), (std::vector<Group>{{1, 0, 3}, {2, 3, 1}}));
    // Families stand apart: a gap between the last major column and the minor one.
    EXPECT_GT(window.heatMap->cellRect(1, 6).left(), window.heatMap->cellRect(1, 3).right() + 1);
    // QRect's bottom() and right() are the last pixel inside, so cells that touch are already one
    // apart. The strict comparison with + 1 asks for at least one empty pixel between families.
    EXPECT_GT(window.heatMap->cellRect(6, 1).top(), window.heatMap->cellRect(3, 1).bottom() + 1);
    // A row is tall enough for its stacked figures.
    EXPECT_GE(window.heatMap->cellRect(3, 1).height(), 20);
}

TEST_F(StatisticsWindowTest, APersonalSetHasAFilterOfItsOwn)
{
    QuestionRecord personal = answer(March14 - Day, 7, {2, 7}, Outcome::Right, 800);
    personal.settings = {PersonalCategory, 8, 1, true, 0, "2,7"};
    // Only this answer carries the personal category, so filtering on it must leave a single row
    // out of the four chords asked.
    write(March14 - Day, 10, {personal});
    StatisticsWindow window(store, ',', March14);
    ASSERT_EQ(window.categoryFilter->count(), 8);
    window.categoryFilter->setCurrentIndex(7);
    EXPECT_EQ(window.categoryFilter->currentText(), QStringLiteral("Choix personnel"));
    ASSERT_EQ(window.chordTable->rowCount(), 1);
    EXPECT_EQ(window.chordTable->item(0, 0)->text(), QString::fromUtf8("Accord Parfait mineur — 6 4"));
}

TEST_F(StatisticsWindowTest, TheWindowFitsA1024By768Screen)
{
    StatisticsWindow window(store, ',', March14);
    window.show();
    EXPECT_LE(window.width(), 1024);
    // Leaves 40 pixels of the screen's height for the title bar, which height() does not include.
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
    // The last two parameters are the degree and type of the first pair pressed. They equal the
    // chord's own when it was right at once, and otherwise give the confusion.
    const auto chord = [](int position, int degree, int type, bool right, int firstDegree, int firstType) {
        return ProgressionChordRow{position, 3, 2, "minor", degree, type, "45576469", 1, right,
                                   firstDegree, firstType, 1, 1000};
    };
    ProgressionChordRow inMajor = chord(6, 1, 1, true, 1, 1);
    inMajor.mode = "major";
    // Six chords make four rows: I 5 in minor twice (one right, one not, so 50,0 %), V 7 + twice,
    // both taken for type 11, II 6 once, and I 5 in major once. The positions are mixed, so the
    // table's order comes from its own grouping.
    ASSERT_TRUE(recordProgressionChords(store, March14, {chord(1, 1, 5, true, 1, 5), chord(2, 5, 9, false, 5, 11),
                                                        chord(3, 1, 5, false, 1, 1), chord(4, 5, 9, false, 5, 11),
                                                        chord(5, 2, 26, true, 2, 26), inMajor}));
    StatisticsWindow window(store, ',', March14);
    window.show();
    EXPECT_TRUE(window.tabs->isVisible());
    EXPECT_EQ(window.tabs->tabText(3), QString::fromUtf8("Enchaînements"));
    window.tabs->setCurrentIndex(3);
    // Grouped by mode, each row naming its own: I 5 in major apart from i in minor.
    QTableWidget *table = window.progressionTable;
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("majeur"));
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("I 5"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("1"));
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("mineur"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("I 5"));
    EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("2"));
    EXPECT_EQ(table->item(1, 3)->text(), QStringLiteral("50,0 %"));
    EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("V 7 +"));
    // Figures as written in the key: II6 in minor has no "+" (its sixth is not the leading tone).
    EXPECT_EQ(table->item(3, 1)->text(), QStringLiteral("II 6"));
    // Both mistakes on V 7 + were the same pair, so they are added up on one line, with the mode
    // named.
    EXPECT_TRUE(window.progressionConfusions->text().contains(QStringLiteral("V 7 + pris pour V +6 (mineur) : 2 fois")))
        << window.progressionConfusions->text().toStdString();
    // Every header whole.
    const QHeaderView *header = table->horizontalHeader();
    for (int column = 0; column < table->columnCount(); ++column) {
        const QString title = table->horizontalHeaderItem(column)->text();
        EXPECT_GE(header->sectionSize(column), header->fontMetrics().horizontalAdvance(title) + 8) << title.toStdString();
    }
    // The columns together must not be wider than the visible area, give or take a pixel, so whole
    // headers are not obtained at the price of scrolling sideways.
    EXPECT_LE(header->length(), table->viewport()->width() + 1);
}
