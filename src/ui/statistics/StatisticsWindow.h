// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/queries/HistoryQueries.h"

#include <QWidget>

#include <cstdint>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QTableWidget;

namespace accords {

class ConfusionHeatMap;
class ForecastReading;
class ForecastView;
class MemoryView;
class HistoryStore;
class ProgressPlot;
class ProgressReading;

// The statistics of the history of answers, in French: filters (period, category, voicing
// width, style), then the tabs: per chord type, confusions, progress, the progression exercise, memory. An empty history
// shows a sentence saying how to fill it. "Exporter…" writes the filtered answers as CSV.
class StatisticsWindow : public QWidget {
    Q_OBJECT
public:
    // nowUtcMs ends the periods; decimalSeparator writes the numbers.
    StatisticsWindow(HistoryStore &store, char decimalSeparator, std::int64_t nowUtcMs, QWidget *parent = nullptr);

    HistoryFilter filter() const;
    // Reads the history again with the filters in force.
    void refresh();
    // Writes the filtered answers as CSV to `file`; false when it could not.
    bool exportTo(const QString &file);
    // Reads the history again when it changed since it was last read (a trainer's answer, in
    // this program or another); a timer asks every FollowIntervalMs while the window shows.
    void followHistory();
    static constexpr int FollowIntervalMs = 1000;

    QComboBox *periodFilter = nullptr;
    QComboBox *categoryFilter = nullptr;
    QComboBox *widthFilter = nullptr;
    QComboBox *styleFilter = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *closeButton = nullptr; // "Fermer"; Escape closes too
    QLabel *failureText = nullptr;
    QLabel *emptyText = nullptr;
    QTabWidget *tabs = nullptr;
    QTableWidget *chordTable = nullptr;
    ConfusionHeatMap *heatMap = nullptr;
    QLabel *topConfusions = nullptr;
    ProgressPlot *markPlot = nullptr;
    ProgressPlot *timePlot = nullptr;
    // "Enchaînements": the progression exercise's chords by degree and figure, its confusions.
    QTableWidget *progressionTable = nullptr;
    QLabel *progressionConfusions = nullptr;
    ProgressPlot *dictationPlot = nullptr; // the dictations' marks, oldest first
    // "Mémoire": each cell's retrievability today, the cells due on the next 14 days.
    MemoryView *memoryView = nullptr;
    // Its second view, "Prévisions": what the memory predicted against what happened in the
    // period, read off the window's thread when it shows (ForecastReading).
    QComboBox *memoryChoice = nullptr; // "État de la mémoire", "Prévisions"
    ForecastView *forecastView = nullptr;

    // The sentences shown instead of the statistics.
    static const char *const EmptyHistoryText;
    static const char *const EmptyFilterText;
    // Whether the progress plots wait for their points.
    bool progressReading() const;
    // Whether the Prévisions wait for their reading.
    bool forecastReading() const;

private:
    void build();
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void fillChordTable(const std::vector<ChordTypeStatistics> &types);
    void fillConfusions(const std::vector<ChordTypeStatistics> &types, const std::vector<Confusion> &confusions);
    // The progress tab's plots: their points read off the window's thread (ProgressReading),
    // shown by showProgress when read.
    void fillProgress();
    void showProgress(const std::vector<ProgressPoint> &points);
    // The Prévisions, read again when they show after a reading of the history.
    void fillForecast();
    // False when the history holds no chord of the progression exercise and no dictation.
    bool fillProgressions();
    void exportAnswers();
    QString number(double value, int decimals) const;

    HistoryStore &m_store;
    HistoryQueries m_queries;
    QTimer *m_followTimer = nullptr;
    std::int64_t m_readStamp = 0;
    int m_progressTab = -1;
    bool m_progressStale = false; // read again when its tab shows
    ProgressReading *m_progressReading = nullptr;
    int m_memoryTab = -1;
    bool m_forecastStale = false;
    ForecastReading *m_forecastReading = nullptr;
    char m_decimalSeparator;
    std::int64_t m_nowUtcMs;
};

} // namespace accords
