// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/devoirs/DevoirExerciseRunner.h"

#include "base/RandomSource.h"
#include "trainer/TrainerState.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/TrainerWindow.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace accords {

namespace {

// Runs one part of a devoir in its exercise's window: chords in the trainer window it is given,
// progressions and dictations in a ProgressionWindow made for the part. A recorder chosen by the
// part's kind observes the answers and reports through the changed callback, and a finished part
// leads to finish(). m_chordsRunning tells that the trainer is in use, and m_restoring that the
// runner itself is applying settings. The end callback is emptied before it is called when a
// window closes or a part finishes, so it is told once.
const QString FixedByDevoir = QStringLiteral("Réglages fixés par le devoir");

// Starts from the part's settings and replaces the three the trainer's state reports. The
// comparison in seriesStarted therefore turns on category, width and style; the other fields are
// the part's own and cannot differ.
SeriesSettings seriesOf(const TrainerState &state, const SeriesSettings &part)
{
    SeriesSettings settings = part;
    settings.category = categoryOf(state.Category);
    settings.width = voicingWidthOf(state.PositionMode);
    settings.style = playingStyleOf(state.Arpeggiated);
    return settings;
}

} // namespace

DevoirExerciseRunner::DevoirExerciseRunner(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

DevoirExerciseRunner::~DevoirExerciseRunner()
{
    // Nothing is told any more: the devoir's window may be gone.
    m_ended = {};
    if (m_chordsRunning)
        leaveChords();
    // Deleted here, while the members still exist: the window's destroyed signal runs the handler
    // set in runProgressions, which uses m_recorder and m_ended.
    delete m_progressions.data();
}

// Gives the trainer back. The flag falls first, so that a later Hide event is not taken for the
// student leaving, and the recorder stops observing before it is destroyed.
void DevoirExerciseRunner::leaveChords()
{
    TrainerWindow *trainer = m_services.trainer;
    m_chordsRunning = false;
    trainer->widget().removeEventFilter(this);
    trainer->removeTrainerObserver(*this);
    if (m_recorder) {
        m_recorder->leave();
        // The cast holds because runChords stores a ChordPartRecorder before it sets
        // m_chordsRunning.
        trainer->removeTrainerObserver(static_cast<ChordPartRecorder &>(*m_recorder));
    }
    m_recorder.reset();
    trainer->showStyleNote(QString());
    trainer->lockSeriesSettings(QString());
}

bool DevoirExerciseRunner::eventFilter(QObject *watched, QEvent *event)
{
    if (m_chordsRunning && m_services.trainer && watched == &m_services.trainer->widget()
        && event->type() == QEvent::Hide) {
        leaveChords();
        // Emptied first, then called: the callback may start the next part, whose own m_ended must
        // not be wiped afterwards.
        if (m_ended)
            std::exchange(m_ended, {})();
    }
    return QObject::eventFilter(watched, event);
}

void DevoirExerciseRunner::runPart(const DevoirPart &part, CopyPart &copyPart, PartChanged changed,
                                   std::function<void()> ended)
{
    // A copy, since seriesStarted compares against it long after this call has returned.
    m_part = part;
    m_ended = std::move(ended);
    // The window closes at the part's end, after the answer that ended it has been taken in.
    PartChanged told = [this, changed](bool finished) {
        if (changed)
            changed(finished);
        if (finished)
            QTimer::singleShot(0, this, [this] { finish(); });
    };
    if (part.kind == PartKind::Chords)
        runChords(part, copyPart, std::move(told));
    else
        runProgressions(part, copyPart, std::move(told));
}

void DevoirExerciseRunner::runChords(const DevoirPart &part, CopyPart &copyPart, PartChanged changed)
{
    TrainerWindow *trainer = m_services.trainer;
    if (!trainer) {
        QMessageBox::warning(nullptr, QStringLiteral("Devoir"), QStringLiteral("Une partie Accords ne se fait pas ici : elle se fait dans un devoir (accords --devoir)."));
        if (m_ended)
            m_ended();
        return;
    }
    auto recorder = std::make_unique<ChordPartRecorder>(copyPart, part.count, *m_services.clock, std::move(changed));
    trainer->addTrainerObserver(*recorder);
    trainer->addTrainerObserver(*this);
    m_recorder = std::move(recorder);
    m_chordsRunning = true;
    if (m_services.chordsPartStarting)
        m_services.chordsPartStarting(part);
    // Applying settings can start a series and so call seriesStarted; the flag keeps the runner
    // from answering its own change.
    m_restoring = true;
    trainer->applySettings(part.series);
    m_restoring = false;
    // The part's choices are fixed: the entries that would change them are disabled, saying why.
    trainer->lockSeriesSettings(FixedByDevoir);
    trainer->showStyleNote(QStringLiteral("Devoir"));
    QWidget &window = trainer->widget();
    window.show();
    window.installEventFilter(this);
    window.raise();
    window.activateWindow();
}

void DevoirExerciseRunner::seriesStarted(const TrainerState &state)
{
    // A menu choice started another series: the part's is put back, with the reason.
    if (!m_chordsRunning || m_restoring)
        return;
    if (seriesOf(state, m_part.series) == m_part.series)
        return;
    // Deferred so that a new series is not started from inside the notice of another. The part may
    // end before the timer fires, hence the second test.
    QTimer::singleShot(0, this, [this] {
        if (!m_chordsRunning || !m_services.trainer)
            return;
        m_restoring = true;
        m_services.trainer->applySettings(m_part.series);
        m_restoring = false;
        m_services.trainer->showScoreNote(FixedByDevoir);
    });
}

void DevoirExerciseRunner::runProgressions(const DevoirPart &part, CopyPart &copyPart, PartChanged changed)
{
    auto *window = new ProgressionWindow(*m_services.progressionSound, *m_services.clock, *m_services.random,
                                         m_services.decimalSeparator, nullptr);
    // Closing must destroy the window: the end of a progression or dictation part is told from its
    // destroyed signal.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Enchaînements — devoir"));
    m_progressions = window;
    if (m_services.prepareProgressions)
        m_services.prepareProgressions(*window);
    window->applySettings(part.progression);
    DictationPanel *panel = window->dictationPanel();
    const bool dictation = part.kind == PartKind::Dictation;
    panel->setDictationMode(dictation);
    if (dictation)
        panel->setHearingLimit(part.hearingLimit);
    // The settings are the part's: every entry of Paramètres disabled, the first saying why.
    for (QAction *entry : window->settingsMenu->actions())
        entry->setEnabled(false);
    auto *why = new QAction(FixedByDevoir, window->settingsMenu);
    why->setObjectName(QStringLiteral("fixedByDevoir"));
    why->setEnabled(false);
    // Goes before the first entry; for an empty menu value(0) is null and the entry is simply
    // appended.
    window->settingsMenu->insertAction(window->settingsMenu->actions().value(0), why);
    window->settingsButton->setToolTip(FixedByDevoir);

    RandomSource &random = *m_services.random;
    // The button's handler outlives this call, so it captures a copy of the part rather than the
    // reference.
    const DevoirPart drawn = part;
    if (dictation) {
        auto recorder = std::make_unique<DictationPartRecorder>(copyPart, part.count, *m_services.clock, std::move(changed));
        DictationPartRecorder *told = recorder.get();
        m_recorder = std::move(recorder);
        if (m_services.dictationHistory)
            panel->exercise().addObserver(*m_services.dictationHistory);
        panel->exercise().addObserver(*told);
        // Removes every handler of the button's click, so that a press draws from the part and
        // nothing else. The dictation being written must end before another is drawn.
        QObject::disconnect(panel->questionButton, &QPushButton::clicked, nullptr, nullptr);
        connect(panel->questionButton, &QPushButton::clicked, panel, [panel, drawn, &random] {
            if (!panel->exercise().writing())
                panel->ask(drawPartProgression(drawn, random));
        });
    } else {
        auto recorder = std::make_unique<ProgressionPartRecorder>(copyPart, part.count, *m_services.clock, std::move(changed));
        window->addProgressionObserver(*recorder);
        m_recorder = std::move(recorder);
        QObject::disconnect(window->questionButton, &QPushButton::clicked, nullptr, nullptr);
        connect(window->questionButton, &QPushButton::clicked, window, [window, drawn, &random] {
            if (!window->exercise().pending())
                window->ask(drawPartProgression(drawn, random));
        });
    }
    // Closed by the student: what is open is dropped, the devoir's window takes over again.
    connect(window, &QObject::destroyed, this, [this] {
        // The window is already being destroyed here, so the handler keeps to the runner's own
        // members. The recorder lives until now because the window's exercise held it as an
        // observer.
        if (m_recorder)
            m_recorder->leave();
        m_recorder.reset();
        if (m_ended)
            std::exchange(m_ended, {})();
    });
    window->show();
    window->raise();
    window->activateWindow();
}

// Called from a timer, so the student may have closed the window meanwhile; then neither branch
// applies. The trainer is left before it is hidden, or the event filter would tell the end first.
void DevoirExerciseRunner::finish()
{
    if (m_chordsRunning && m_services.trainer) {
        TrainerWindow *trainer = m_services.trainer;
        leaveChords(); // the part is finished: nothing is open
        // The series' record line, as at any end of a series.
        trainer->finishSeries();
        trainer->widget().hide();
        if (m_ended)
            std::exchange(m_ended, {})();
        return;
    }
    if (m_progressions)
        m_progressions->close(); // destroyed: the part's end is told from there
}

// Ends the part without telling anyone: m_ended is emptied before the window closes, while the
// recorder still gets its leave().
void DevoirExerciseRunner::stopPart()
{
    if (m_chordsRunning && m_services.trainer) {
        m_ended = {};
        leaveChords();
        m_services.trainer->widget().close();
        return;
    }
    m_ended = {};
    if (m_progressions)
        m_progressions->close();
}

} // namespace accords
