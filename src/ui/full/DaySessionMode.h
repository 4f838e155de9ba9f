// SPDX-License-Identifier: GPL-3.0-or-later
// "Séance du jour" in the full trainer: the day's cells, planned from each cell's memory in
// the history, asked one question at a time through the trainer's control; a guided listening
// before the first question; the panel that says what the day holds and when the next
// session comes. The window must outlive it.
#pragma once

#include "review/DayPlan.h"
#include "trainer/SeriesSettings.h"
#include "trainer/TrainerObserver.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QShortcut;

namespace accords {

class HistoryStore;
class TrainerWindow;

class DaySessionMode : public QObject, private TrainerObserver {
    Q_OBJECT
public:
    // Runs `task` after `milliseconds` on the window's thread (QTimer in the program; tests
    // run the tasks when they choose).
    using Later = std::function<void(int milliseconds, std::function<void()> task)>;
    struct Services {
        std::function<std::int64_t()> nowUtcMs;
        std::function<DayPlanSettings()> settings;
        std::string shortDateFormat = "dd/MM/yyyy";
        Later later;
        // The personal set in force, to come back to after a session started from one.
        std::function<std::vector<int>()> personalSet;
        char decimalSeparator = ','; // of the summary's mark and time
        // The day's progressions after the cells (DayProgressions): planned as the session
        // starts, giving their number, and asked once its cells are done. Empty: none.
        std::function<int()> planProgressions;
        std::function<void()> askProgressions;
    };
    static constexpr int ListeningMilliseconds = 1000; // each chord of the guided listening
    static constexpr int ListeningBass = 48;           // C below middle C, for every chord

    DaySessionMode(TrainerWindow &form, HistoryStore &history, Services services);
    ~DaySessionMode() override;

    QAction *entry() const { return m_entry; }
    QLabel *panel() const { return m_panel; }
    QFrame *listeningFrame() const { return m_frame; }
    bool active() const { return m_session.has_value(); }
    bool listening() const { return m_listening >= 0; }

    // "Séance du jour": the day's session left unfinished (killed, closed, or left for another
    // series) taken up where it stood, rebuilt from the day's questions in the history; else
    // the day planned; with nothing to ask says so and changes nothing; otherwise ends the
    // series as every menu choice does, starts the session and, for a new one, its guided
    // listening.
    void start();
    // Escape during the guided listening: straight to the questions.
    void skipListening();

private:
    void questionAsked(const TrainerState &state) override;
    void pressJudged(const TrainerState &state) override;
    void questionGivenUp(const TrainerState &state) override;
    void seriesStarted(const TrainerState &state) override;

    void listenTo(std::size_t index);
    void stopListening();
    void questionEnded(bool rightAtFirstPress);
    void finish();
    void showPanel(const QString &text);
    void setPanelText(const QString &text);
    QString nextSessionText(std::int64_t today);
    QString summaryText() const;

    TrainerWindow &m_form;
    HistoryStore &m_history;
    Services m_services;
    QAction *m_entry = nullptr;
    QLabel *m_panel = nullptr;
    QFrame *m_frame = nullptr;
    QShortcut *m_escape = nullptr;
    QString m_panelText; // what the panel says once the guided listening is over

    std::optional<DaySession> m_session;
    // The session's questions asked before its current series (a session taken up again):
    // their counts as the record line adds them, the times in milliseconds.
    struct EarlierQuestions {
        int questions = 0;
        int correct = 0;
        int wrong = 0;
        int abandons = 0;
        std::int64_t reflectionMs = 0;
    } m_earlier;
    SeriesSettings m_before;          // the series to come back to
    std::vector<int> m_listened;      // the due and new cells, heard before the first question
    int m_listening = -1;             // the cell of m_listened being heard; -1 when none
    int m_listeningRun = 0;           // tells the tasks of an ended listening apart
    bool m_starting = false;
    bool m_pressedOnce = false;       // the question's first press was judged
    bool m_firstPressRight = false;
    int m_progressions = 0;           // the progressions planned after the cells
};

} // namespace accords
