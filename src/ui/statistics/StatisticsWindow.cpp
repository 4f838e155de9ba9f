// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/statistics/StatisticsWindow.h"

#include "history/CellMemoryStore.h"
#include "history/LocalDay.h"
#include "history/progression/DictationHistory.h"
#include "ui/platform/LocaleRegionalSettings.h"
#include "ui/statistics/MemoryView.h"

#include "history/progression/ProgressionHistory.h"
#include "theory/ChordTypeNames.h"
#include "theory/progression/FigureInKey.h"
#include "theory/progression/Key.h"

#include "base/DecimalText.h"
#include "history/HistoryStore.h"
#include "history/queries/HistoryCsv.h"
#include "theory/ChordTypeNames.h"
#include "ui/platform/LocaleRegionalSettings.h"
#include "ui/statistics/ConfusionHeatMap.h"
#include "ui/statistics/ForecastReading.h"
#include "ui/statistics/ForecastView.h"
#include "ui/statistics/ProgressPlot.h"
#include "ui/statistics/ProgressReading.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace accords {

namespace {

// Takes the bytes of a std::string as UTF-8, so accents and music signs in names from the theory
// and history code reach the widgets whole.
QString utf8(const std::string &text)
{
    return QString::fromStdString(text);
}

// Turns a UTC instant into the user's own calendar day, which can differ from the UTC one: at
// UTC+1, 23:30 UTC on 31 December shows as 01/01 of the next year.
QString localDate(std::int64_t utcMs)
{
    // Digits only: the same whatever the locale.
    return QDateTime::fromMSecsSinceEpoch(utcMs).toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
}

QTableWidgetItem *numberItem(const QString &text)
{
    // Made without a parent: QTableWidget::setItem takes ownership, and deletes the item that
    // stood in the cell before, so the fill methods can overwrite rows without freeing anything.
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// refresh() chooses between the two sentences: this one when the store holds no answer at all, the
// next when there are answers but the filters let none through. Both hold accents, hence
// QString::fromUtf8 where they are shown.
const char *const StatisticsWindow::EmptyHistoryText =
    "Aucune réponse n'est encore enregistrée. Lancez l'entraînement (accords), demandez un accord "
    "avec le bouton « ? » et répondez dans la grille : chaque réponse viendra s'ajouter ici.";
const char *const StatisticsWindow::EmptyFilterText =
    "Aucune réponse pour cette période et ces réglages : choisissez une autre période ou d'autres réglages.";

// The order matters: build() makes the widgets that the two readers' callbacks write to, and
// refresh() needs the widgets as well as the readers, since it may start a reading for the tab in
// view. The timer is only prepared here; showEvent() starts it.
StatisticsWindow::StatisticsWindow(HistoryStore &store, char decimalSeparator, std::int64_t nowUtcMs,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window), m_store(store), m_queries(store), m_decimalSeparator(decimalSeparator),
      m_nowUtcMs(nowUtcMs)
{
    setObjectName(QStringLiteral("StatisticsWindow"));
    build();
    // The points come back through this window's event loop, so showProgress() may touch the plots
    // directly. The reader is a child of the window and is destroyed with it.
    m_progressReading = new ProgressReading([this](const std::vector<ProgressPoint> &points) { showProgress(points); },
                                            this);
    m_forecastReading = new ForecastReading([this](const MemoryForecast &forecast) { forecastView->setForecast(forecast); },
                                            this);
    m_followTimer = new QTimer(this);
    m_followTimer->setInterval(FollowIntervalMs);
    connect(m_followTimer, &QTimer::timeout, this, [this] { followHistory(); });
    refresh();
    resize(1000, 700); // inside 1024 x 768 with the window's frame
}

void StatisticsWindow::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *filters = new QHBoxLayout;
    // Makes one captioned filter box, adds it to the row and ties it to refresh(). The connection
    // is made after the items are added: the first item put in an empty box moves its index from
    // -1 to 0, and a refresh at that moment would use widgets not yet built.
    const auto combo = [this, filters](const char *caption, const char *name, std::initializer_list<const char *> items) {
        filters->addWidget(new QLabel(QString::fromUtf8(caption), this));
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        for (const char *item : items)
            box->addItem(QString::fromUtf8(item));
        filters->addWidget(box);
        filters->addSpacing(12);
        connect(box, &QComboBox::currentIndexChanged, this, [this] { refresh(); });
        return box;
    };
    // In these four boxes the position of an entry is its meaning: filter() looks the period up in
    // an array by index, hands the category and width indexes on as they are, and compares the
    // style index with 0 and 2. Adding or reordering entries means changing filter() too.
    periodFilter = combo("Période :", "period", {"7 derniers jours", "30 derniers jours", "Tout"});
    categoryFilter = combo("Catégorie :", "category",
                     {"Toutes", "Accords parfaits", "+ Septièmes de dominante", "+ Septièmes d'espèces",
                      "+ 5te Dim et 7me Dim", "+ Neuvièmes de dominante", "+ Retards et divers",
                      "Choix personnel"});
    widthFilter = combo("Positions :", "width", {"Toutes", "réduites", "moyennes", "larges"});
    styleFilter = combo("Style :", "style", {"Tous", "Accords plaqués", "Accords arpégés"});
    // The window opens on "Tout". Signals are held back because the box is already tied to
    // refresh(), which would run here before the tabs, the tables and the readers exist.
    periodFilter->blockSignals(true);
    periodFilter->setCurrentIndex(2);
    periodFilter->blockSignals(false);
    filters->addStretch();
    exportButton = new QPushButton(QStringLiteral("Exporter…"), this);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportAnswers(); });
    filters->addWidget(exportButton);
    layout->addLayout(filters);

    failureText = new QLabel(this);
    failureText->setObjectName(QStringLiteral("failureText"));
    failureText->setWordWrap(true);
    failureText->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(failureText);

    emptyText = new QLabel(this);
    emptyText->setObjectName(QStringLiteral("emptyText"));
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    QFont larger = emptyText->font();
    larger.setPixelSize(15);
    emptyText->setFont(larger);
    // This label and the tabs have the same stretch and share the same room: refresh() shows one
    // and hides the other.
    layout->addWidget(emptyText, 1);

    tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);

    chordTable = new QTableWidget(0, 6, this);
    chordTable->setObjectName(QStringLiteral("chordTable"));
    chordTable->setHorizontalHeaderLabels({QStringLiteral("Accord"), QStringLiteral("Questions"),
                                           QStringLiteral("Justes du premier coup"), QStringLiteral("Abandons"),
                                           QStringLiteral("Temps médian (justes)"), QStringLiteral("Tendance")});
    // Column 5 has a header item only once the labels are set, so the tooltip must come after
    // them; before that, horizontalHeaderItem() returns null.
    chordTable->horizontalHeaderItem(5)->setToolTip(
        QStringLiteral("Justes du premier coup : les 20 dernières questions (au plus) contre autant d'avant"));
    chordTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    chordTable->verticalHeader()->hide();
    chordTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < 6; ++column)
        chordTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    tabs->addTab(chordTable, QStringLiteral("Par accord"));

    auto *confusionPage = new QWidget(this);
    auto *confusionLayout = new QVBoxLayout(confusionPage);
    topConfusions = new QLabel(confusionPage);
    topConfusions->setObjectName(QStringLiteral("topConfusions"));
    topConfusions->setWordWrap(true);
    topConfusions->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    confusionLayout->addWidget(topConfusions);
    heatMap = new ConfusionHeatMap(confusionPage);
    heatMap->setObjectName(QStringLiteral("heatMap"));
    auto *scroll = new QScrollArea(confusionPage);
    scroll->setWidget(heatMap);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    confusionLayout->addWidget(scroll, 1);
    tabs->addTab(confusionPage, QStringLiteral("Confusions"));

    auto *progressPage = new QWidget(this);
    auto *progressLayout = new QVBoxLayout(progressPage);
    markPlot = new ProgressPlot(QStringLiteral("Note sur 20, série par série"), m_decimalSeparator, progressPage);
    markPlot->setObjectName(QStringLiteral("markPlot"));
    timePlot = new ProgressPlot(QStringLiteral("Réflexion moyenne (secondes), série par série"), m_decimalSeparator,
                                progressPage);
    timePlot->setObjectName(QStringLiteral("timePlot"));
    progressLayout->addWidget(markPlot);
    progressLayout->addWidget(timePlot);
    // The index is kept rather than written as a number, so that tabs can be added or moved
    // without breaking the tests against currentIndex() here and in refresh().
    m_progressTab = tabs->addTab(progressPage, QStringLiteral("Progrès"));
    // Its series are read when the tab is first shown after a reading: a long history holds
    // tens of thousands of them, which the first paint does not show.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The stale flag keeps a mere return to the tab from reading again: fillProgress() lowers
        // it, and refresh() raises it when there is something to show.
        if (index == m_progressTab && m_progressStale)
            fillProgress();
    });

    auto *progressionPage = new QWidget(this);
    auto *progressionLayout = new QVBoxLayout(progressionPage);
    // By mode, each row naming its own: the same degree and figure are not the same chord in
    // major and in minor. Every header shown whole.
    progressionTable = new QTableWidget(0, 4, progressionPage);
    progressionTable->setObjectName(QStringLiteral("progressionTable"));
    progressionTable->setHorizontalHeaderLabels({QStringLiteral("Mode"), QStringLiteral("Degré et chiffrage"),
                                                 QStringLiteral("Accords"), QStringLiteral("Justes du premier coup")});
    progressionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    progressionTable->verticalHeader()->hide();
    // The short columns take the width of their contents, and the figure column, set below, gets
    // what is left.
    for (int column : {0, 2, 3})
        progressionTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    progressionTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    progressionLayout->addWidget(progressionTable, 1);
    progressionConfusions = new QLabel(progressionPage);
    progressionConfusions->setObjectName(QStringLiteral("progressionConfusions"));
    progressionConfusions->setWordWrap(true);
    progressionLayout->addWidget(progressionConfusions);
    dictationPlot = new ProgressPlot(QString::fromUtf8("Dictées : note sur 20"), m_decimalSeparator, progressionPage);
    dictationPlot->setObjectName(QStringLiteral("dictationPlot"));
    progressionLayout->addWidget(dictationPlot, 1);
    tabs->addTab(progressionPage, QString::fromUtf8("Enchaînements"));
    memoryView = new MemoryView(regionalSettingsFromLocale().shortDateFormat, this);
    memoryView->setObjectName(QStringLiteral("memoryView"));
    auto *memoryScroll = new QScrollArea(this);
    memoryScroll->setWidget(memoryView);
    memoryScroll->setWidgetResizable(true);
    memoryScroll->setFrameShape(QFrame::NoFrame);
    auto *memoryPage = new QWidget(this);
    auto *memoryLayout = new QVBoxLayout(memoryPage);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(new QLabel(QStringLiteral("Afficher :"), memoryPage));
    memoryChoice = new QComboBox(memoryPage);
    memoryChoice->setObjectName(QStringLiteral("memoryChoice"));
    memoryChoice->addItems({QString::fromUtf8("État de la mémoire"), QString::fromUtf8("Prévisions")});
    choiceRow->addWidget(memoryChoice);
    choiceRow->addStretch();
    memoryLayout->addLayout(choiceRow);
    // The pages must be added in the order of the entries of memoryChoice, since the chosen index
    // is used directly as the page index: 0 is the state of the memory, 1 the forecast.
    auto *memoryViews = new QStackedWidget(memoryPage);
    memoryViews->addWidget(memoryScroll);
    forecastView = new ForecastView(m_decimalSeparator, regionalSettingsFromLocale().shortDateFormat, memoryPage);
    forecastView->setObjectName(QStringLiteral("forecastView"));
    auto *forecastScroll = new QScrollArea(memoryPage);
    forecastScroll->setWidget(forecastView);
    forecastScroll->setWidgetResizable(true);
    forecastScroll->setFrameShape(QFrame::NoFrame);
    memoryViews->addWidget(forecastScroll);
    memoryLayout->addWidget(memoryViews, 1);
    m_memoryTab = tabs->addTab(memoryPage, QString::fromUtf8("Mémoire"));
    // The forecast is read when three things hold: it is out of date, the memory tab is in front
    // and its second view is chosen. The last two can come about in either order, so the same test
    // is tied both to the choice box and to the tabs.
    const auto showForecastIfStale = [this] {
        if (m_forecastStale && tabs->currentIndex() == m_memoryTab && memoryChoice->currentIndex() == 1)
            fillForecast();
    };
    connect(memoryChoice, &QComboBox::currentIndexChanged, this, [memoryViews, showForecastIfStale](int index) {
        // The page changes first, so that a reading started by the next line shows its waiting
        // state on the page already in view.
        memoryViews->setCurrentIndex(index);
        showForecastIfStale();
    });
    connect(tabs, &QTabWidget::currentChanged, this, showForecastIfStale);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    closeButton = new QPushButton(QStringLiteral("Fermer"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);
}

void StatisticsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A change made while the window was hidden is met at the first tick, FollowIntervalMs after
    // it shows, because the stamp then differs from the one last read.
    m_followTimer->start();
}

void StatisticsWindow::hideEvent(QHideEvent *event)
{
    m_followTimer->stop();
    QWidget::hideEvent(event);
}

void StatisticsWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape with a modifier held is left to the base class, like every other key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StatisticsWindow::followHistory()
{
    // Tested for difference, not for order, so any change of the stamp leads to a reading. When it
    // is unchanged, a tick costs no query of the answers.
    if (m_store.changeStamp() != m_readStamp)
        refresh();
}

// Fills the progression table, the sentence of confusions and the dictation plot straight from the
// store. The filters are not passed on, so this tab shows the same rows whatever the boxes say,
// and its result can keep the tabs visible when the filters leave no trainer answer.
bool StatisticsWindow::fillProgressions()
{
    // The figure as written in its mode (do majeur, la mineur): the "+" where the leading tone is, V in minor "♯".
    const auto chordText = [](Mode mode, int degree, int chordType) {
        return QString::fromLatin1(degreeNumeral(degree)) + QLatin1Char(' ')
               + utf8(figureTextInMode(mode, ChordInKey{degree, chordType}));
    };
    const auto modeText = [](Mode mode) { return QString::fromUtf8(mode == Mode::Major ? "majeur" : "mineur"); };
    std::vector<ProgressionChordSuccess> chords = progressionChordSuccess(m_store);
    // Brings the major rows to the front. The sort is stable, so within each mode the rows keep
    // the order in which the query gave them. The comparison is false for two rows of the same
    // mode, as a strict ordering requires.
    std::stable_sort(chords.begin(), chords.end(), [](const ProgressionChordSuccess &a, const ProgressionChordSuccess &b) {
        return a.mode == Mode::Major && b.mode != Mode::Major;
    });
    progressionTable->setRowCount(static_cast<int>(chords.size()));
    for (int row = 0; row < static_cast<int>(chords.size()); ++row) {
        const ProgressionChordSuccess &c = chords[static_cast<std::size_t>(row)];
        progressionTable->setItem(row, 0, new QTableWidgetItem(modeText(c.mode)));
        progressionTable->setItem(row, 1, new QTableWidgetItem(chordText(c.mode, c.degree, c.chordType)));
        progressionTable->setItem(row, 2, numberItem(QString::number(c.asked)));
        // Starting from 100.0 makes the whole computation floating-point: 7 right out of 9 gives
        // 77.8 rather than a whole number cut down to 77.
        progressionTable->setItem(row, 3, numberItem(number(100.0 * c.rightFirst / c.asked, 1) + QStringLiteral(" %")));
    }
    QString text = QString::fromUtf8("<b>Les confusions les plus fréquentes</b><br>");
    // The namespace is spelled out because the member label progressionConfusions hides the free
    // function of the same name inside this class. The label reads its text as HTML, so the chord
    // texts are escaped before they are joined to the tags.
    for (const ProgressionConfusion &c : accords::progressionConfusions(m_store, 5))
        text += QStringLiteral("<br>") + chordText(c.mode, c.asked.degree, c.asked.chordType).toHtmlEscaped()
                + QStringLiteral(" pris pour ") + chordText(c.mode, c.pressed.degree, c.pressed.chordType).toHtmlEscaped()
                + QStringLiteral(" (") + modeText(c.mode) + QStringLiteral(") : ") + QString::number(c.count)
                + QStringLiteral(" fois");
    progressionConfusions->setText(text);

    std::vector<PlotPoint> marks;
    for (const DictationMarkPoint &point : dictationMarks(m_store)) {
        const QString date = localDate(point.markedAtUtcMs);
        PlotPoint mark;
        mark.value = point.mark;
        mark.date = date;
        mark.tooltip = date + QStringLiteral(" : dictée notée ") + number(point.mark, 1) + QStringLiteral(" / 20");
        marks.push_back(std::move(mark));
    }
    dictationPlot->setVisible(!marks.empty());
    // Must be read before the points are moved into the plot on the next line; after that, marks
    // can no longer tell whether there were dictations.
    const bool dictations = !marks.empty();
    dictationPlot->setPoints(std::move(marks), 20);
    return !chords.empty() || dictations;
}

// Builds the filter afresh from the boxes at each call, so the tables, the plots, the forecast and
// the export follow the same settings without a stored copy that could fall behind.
HistoryFilter StatisticsWindow::filter() const
{
    HistoryFilter f;
    static constexpr HistoryPeriod periods[] = {HistoryPeriod::LastSevenDays, HistoryPeriod::LastThirtyDays,
                                                HistoryPeriod::Everything};
    // A box with no current entry has index -1; the maximum turns that into 0, the first period,
    // instead of reading before the array.
    f.period = periods[std::max(0, periodFilter->currentIndex())];
    f.category = categoryFilter->currentIndex();
    f.positionMode = widthFilter->currentIndex();
    // "Tous" leaves arpeggiated as the filter was made, which sets no condition on style. Index 1
    // gives false, for chords struck together, and index 2 gives true.
    if (styleFilter->currentIndex() > 0)
        f.arpeggiated = styleFilter->currentIndex() == 2;
    // The end of the period is the moment given to the constructor, not the clock, so refreshes of
    // the same window count their days back from the same instant.
    f.nowUtcMs = m_nowUtcMs;
    return f;
}

// Gives the tables and the tooltips one decimal separator, the one handed to the constructor,
// whatever Qt's locale would write.
QString StatisticsWindow::number(double value, int decimals) const
{
    return utf8(decimalText(value, decimals, m_decimalSeparator));
}

// The one path by which the window is brought up to date, taken by the constructor, the filter
// boxes and followHistory(). It fills the tables at once, but marks the progress plots and the
// forecast as stale and reads them now only if they are in view.
void StatisticsWindow::refresh()
{
    // Taken before the queries: an answer written while they run leaves a stamp different from
    // this one, and the next tick reads again. Taken afterwards, the stamp could cover an answer
    // that the tables do not show.
    m_readStamp = m_store.changeStamp();
    const HistoryFilter f = filter();
    const bool historyEmpty = m_queries.empty();
    const HistorySummary summary = historyEmpty ? HistorySummary() : m_queries.summary(f);
    const std::vector<ChordTypeStatistics> &types = summary.chordTypes;
    const bool progressions = fillProgressions();
    const bool nothing = types.empty() && !progressions;
    // The title counts the trainer's filtered questions, summed over the chord types: types with 3
    // and 4 questions give "7 réponses". Progressions do not enter the sum, and 0 or 1 keeps the
    // singular.
    int answers = 0;
    for (const ChordTypeStatistics &t : types)
        answers += t.questions;
    setWindowTitle(nothing ? QStringLiteral("Statistiques des réponses")
                           : QStringLiteral("Statistiques des réponses — %1 réponse%2")
                                 .arg(answers)
                                 .arg(answers > 1 ? QStringLiteral("s") : QString()));
    // With nothing to show, the tabs are hidden below and their old contents stay as they are; the
    // next refresh that finds something fills them again before they reappear.
    if (!nothing) {
        // With progressions only, the trainer's tabs stand empty beside theirs.
        fillChordTable(types);
        fillConfusions(types, summary.confusions);
        memoryView->setData(readCellMemories(m_store), localDayOf(m_nowUtcMs));
        m_forecastStale = true;
        // A view already in front gets no tab or choice signal, so its reading has to start from
        // here. The progress tab below is handled the same way.
        if (tabs->currentIndex() == m_memoryTab && memoryChoice->currentIndex() == 1)
            fillForecast();
        m_progressStale = true;
        if (tabs->currentIndex() == m_progressTab)
            fillProgress();
    }
    // The first case that holds wins: a repair under way is told before a store that cannot be
    // read, and both before the plain empty sentences, which would wrongly suggest that there are
    // no answers.
    emptyText->setText(m_store.repairing()    ? QStringLiteral("L'historique des réponses est en cours de réparation.")
                       : !m_store.available() ? QStringLiteral("L'historique des réponses ne peut être lu.")
                       : QString::fromUtf8(historyEmpty ? EmptyHistoryText : EmptyFilterText));
    emptyText->setVisible(nothing);
    tabs->setVisible(!nothing);
    exportButton->setEnabled(!nothing);
    // The boxes depend on the whole history, not on the filtered result: if a narrow filter finds
    // nothing, they must stay usable so that the user can widen it.
    for (QComboBox *box : {periodFilter, categoryFilter, widthFilter, styleFilter})
        box->setEnabled(!historyEmpty);

    // Damage met by the reading above: the file goes aside now that nothing reads it.
    m_store.setAsideIfDamaged();
    QStringList problems;
    if (m_store.movedAside()) {
        QString aside = QStringLiteral("Un historique endommagé a été mis de côté : %1")
                            .arg(QString::fromStdString(m_store.movedAside()->string()));
        // The count of recovered rows is added only when there are some. With 120 rows of which 80
        // are answers, the text reads "120 lignes lisibles en ont été reprises, dont 80 réponses".
        if (const auto &recovered = m_store.recovered(); recovered && recovered->rows > 0)
            aside += QStringLiteral(" ; %1 lignes lisibles en ont été reprises, dont %2 réponses")
                         .arg(recovered->rows)
                         .arg(recovered->answers);
        if (const auto &recovered = m_store.recovered(); recovered && !unreadableRowsText(*recovered).empty())
            aside += QStringLiteral(" ; ") + utf8(unreadableRowsText(*recovered));
        else if (m_store.repairing())
            aside += QStringLiteral(" ; ses lignes lisibles sont en cours de reprise");
        problems << aside;
    }
    // Asked after setAsideIfDamaged(), like the text on the file put aside, so that a failure met
    // during the readings or that step shows in this same refresh.
    if (!m_store.failure().empty())
        problems << utf8(m_store.failure());
    failureText->setText(problems.join(QLatin1Char('\n')));
    failureText->setVisible(!problems.isEmpty());
}

void StatisticsWindow::fillChordTable(const std::vector<ChordTypeStatistics> &types)
{
    // Rows beyond the new count are removed with their items; the cells of the remaining ones are
    // all replaced in the loop.
    chordTable->setRowCount(static_cast<int>(types.size()));
    for (int row = 0; row < static_cast<int>(types.size()); ++row) {
        const ChordTypeStatistics &t = types[static_cast<std::size_t>(row)];
        chordTable->setItem(row, 0, new QTableWidgetItem(utf8(chordTypeName(t.chordType))));
        chordTable->setItem(row, 1, numberItem(QString::number(t.questions)));
        chordTable->setItem(row, 2, numberItem(number(t.rightAtFirstPressPercent, 1) + QStringLiteral(" %")));
        chordTable->setItem(row, 3, numberItem(number(t.givenUpPercent, 1) + QStringLiteral(" %")));
        // A type without a median gets a dash rather than a zero, which would read as an instant
        // answer. The cast keeps the fraction: 2340 ms is 2.34 s, shown with one decimal.
        chordTable->setItem(row, 4, numberItem(t.medianReflectionMs
                                                   ? number(static_cast<double>(*t.medianReflectionMs) / 1000, 1)
                                                         + QStringLiteral(" s")
                                                   : QStringLiteral("—")));
        QString trend = QStringLiteral("—");
        if (t.trendPoints) {
            // Rounded first, so that arrow, sign and number agree: 4.6 becomes 5 and gives "↗ +5
            // pts", 1.4 gives "→ +1 pt", and -0.3 gives "→ 0 pt" with no sign. From -4 to 4 the
            // arrow stays level.
            const double points = std::round(*t.trendPoints);
            const QString arrow = points >= 5 ? QStringLiteral("↗ ") : points <= -5 ? QStringLiteral("↘ ")
                                                                                    : QStringLiteral("→ ");
            const QString sign = points > 0 ? QStringLiteral("+") : points < 0 ? QStringLiteral("−") : QString();
            // The sign is already written as a true minus character, so the number goes in without
            // its own.
            trend = arrow + sign + number(std::fabs(points), 0) + (std::fabs(points) >= 2 ? QStringLiteral(" pts")
                                                                                         : QStringLiteral(" pt"));
        }
        chordTable->setItem(row, 5, numberItem(trend));
    }
}

void StatisticsWindow::fillConfusions(const std::vector<ChordTypeStatistics> &types,
                                      const std::vector<Confusion> &confusions)
{
    std::vector<std::pair<int, int>> asked;
    for (const ChordTypeStatistics &t : types)
        asked.emplace_back(t.chordType, t.questions);
    // The map receives the whole list, presses under the grid included; the text below leaves
    // those out and stops at five.
    heatMap->setData(asked, confusions);

    QString text = QStringLiteral("<b>Les confusions les plus fréquentes</b><br>");
    int shown = 0;
    for (const Confusion &c : confusions) {
        if (c.pressed == 0)
            continue; // a press under the grid names no chord
        // The count is compared before it is raised, so five confusions are written and the sixth
        // ends the loop. They are taken in the order received, without sorting. Skipped entries do
        // not count, so shown stays 0 when no confusion names a chord, and the sentence after the
        // loop is used.
        if (shown++ == 5)
            break;
        text += QStringLiteral("<br>") + utf8(chordTypeShortName(c.asked)).toHtmlEscaped() + QStringLiteral(" pris pour ")
                + utf8(chordTypeShortName(c.pressed)).toHtmlEscaped() + QStringLiteral(" : ") + QString::number(c.count)
                + QStringLiteral(" fois");
    }
    if (shown == 0)
        text += QStringLiteral("<br>Aucune : chaque premier clic faux est resté sans suite.");
    topConfusions->setText(text);
}

void StatisticsWindow::fillProgress()
{
    // Lowered when the reading is asked, not when it ends, so going to another tab and back
    // meanwhile does not ask for the same points twice. The reader gets the file's path, not the
    // store, as it opens its own connection on another thread.
    m_progressStale = false;
    if (m_store.available())
        m_progressReading->read(m_store.file(), filter());
}

bool StatisticsWindow::progressReading() const { return m_progressReading->busy(); }

void StatisticsWindow::fillForecast()
{
    // Same rule as in fillProgress(): one request for each refresh, however often the view is
    // shown.
    m_forecastStale = false;
    if (!m_store.available())
        return;
    const HistoryFilter f = filter();
    // The memory holds across the settings: only the period applies.
    const std::int64_t fromDay = f.period == HistoryPeriod::Everything ? std::numeric_limits<std::int64_t>::min()
                                                                       : localDayOf(f.sinceUtcMs());
    // Puts the view in its waiting state before the reading starts; the callback set in the
    // constructor replaces it with the forecast.
    forecastView->setReading();
    m_forecastReading->read(m_store.file(), fromDay);
}

bool StatisticsWindow::forecastReading() const { return m_forecastReading->busy(); }

// Turns each point into one for the time plot and, when it has a mark, one for the mark plot, so
// the two can hold different numbers of points. A point stands for one series or for several
// brought together, and the latter also carries the low and high of its values.
void StatisticsWindow::showProgress(const std::vector<ProgressPoint> &points)
{
    std::vector<PlotPoint> marks;
    std::vector<PlotPoint> times;
    int number = 0;
    // The local counter number hides the method of the same name, hence this->number in this
    // method.
    const auto range = [this](double low, double high, const QString &unit) {
        return QStringLiteral(" (de %1 à %2%3)").arg(this->number(low, 2), this->number(high, 2), unit);
    };
    for (const ProgressPoint &point : points) {
        const QDateTime started = QDateTime::fromMSecsSinceEpoch(point.startedAtUtcMs).toLocalTime();
        const QString date = localDate(point.startedAtUtcMs);
        const bool one = point.seriesCount == 1;
        // Runs over the series, not the points, so the numbering survives grouping: after points
        // of 1, 1 and 3 series the count is 5, and a single series that follows is "série 6". The
        // numbers count within the filtered series.
        number += point.seriesCount;
        const QString questions = QStringLiteral("%1 question%2").arg(point.questions)
                                    .arg(point.questions > 1 ? QStringLiteral("s") : QString());
        // A series is told with its time and number; a stretch of days by its first day and
        // its number of series.
        const QString pointText = one ? date + QStringLiteral(" à ") + started.toString(QStringLiteral("HH:mm"))
                                            + QStringLiteral(", série %1").arg(number)
                                            + (point.review ? QStringLiteral(" (révision)") : QString())
                                            + QStringLiteral(", ") + questions
                                      : QStringLiteral("Depuis le ") + date
                                            + QStringLiteral(", %1 séries").arg(point.seriesCount)
                                            + (point.review ? QStringLiteral(" (dont révision)") : QString())
                                            + QStringLiteral(", ") + questions;
        if (point.mark) {
            PlotPoint mark;
            mark.value = *point.mark;
            mark.date = date;
            mark.tooltip = pointText + (one ? QStringLiteral(" : note ") : QStringLiteral(" : note moyenne "))
                           + this->number(*point.mark, 2) + QStringLiteral(" sur 20")
                           + (one ? QString() : range(point.markLow, point.markHigh, QString()));
            mark.review = point.review;
            // The range is left unset for a single series, whose low and high would say no more
            // than its value.
            if (!one)
                mark.range = std::make_pair(point.markLow, point.markHigh);
            marks.push_back(mark);
        }
        PlotPoint time;
        time.value = point.meanReflectionSeconds;
        time.date = date;
        time.tooltip = pointText + QStringLiteral(" : réflexion moyenne ") + this->number(point.meanReflectionSeconds, 2)
                       + QStringLiteral(" s")
                       + (one ? QString() : range(point.reflectionLow, point.reflectionHigh, QStringLiteral(" s")));
        time.review = point.review;
        if (!one)
            time.range = std::make_pair(point.reflectionLow, point.reflectionHigh);
        times.push_back(time);
    }
    markPlot->setPoints(std::move(marks), 20);
    timePlot->setPoints(std::move(times), 0);
}

// Queries the answers again with the filters of the moment, so the file can hold an answer newer
// than the tables on screen.
bool StatisticsWindow::exportTo(const QString &file)
{
    // The user's date and time forms; the window's own decimal separator.
    RegionalSettings regional = regionalSettingsFromLocale();
    regional.decimalSeparator = m_decimalSeparator;
    const std::string csv = historyCsv(m_queries.answers(filter()), regional);
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed export
    // leaves an existing file of that name as it was. Opened without the text flag, it writes the
    // CSV's bytes unchanged.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(csv.data(), static_cast<qint64>(csv.size()));
    // The result of write() needs no test of its own: QSaveFile remembers a write error, and
    // commit() then returns false.
    return out.commit();
}

void StatisticsWindow::exportAnswers()
{
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Exporter les réponses"),
                                                      QDir::home().filePath(QStringLiteral("accords-réponses.csv")),
                                                      QStringLiteral("Fichiers CSV (*.csv)"));
    // An empty name means the dialog was cancelled, which is no failure and brings no message.
    if (file.isEmpty())
        return;
    if (!exportTo(file))
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Ne peut écrire le fichier %1").arg(file));
}

} // namespace accords
