// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a devoir in their exercises' own windows, their choices fixed: Accords in the
// trainer's window (the part's series applied, the settings entries that would change it
// disabled, saying why, any other series still put back with a word),
// Enchaînements and Dictée in a window "Enchaînements" of their own (its Paramètres entries
// disabled, saying why; "?" drawing among the part's formulas and keys). Every answer still
// goes to the history through the observers the composition root adds.
#pragma once

#include "trainer/TrainerObserver.h"
#include "ui/devoirs/DevoirWindow.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/ProgressionWindow.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace accords {

class Clock;
class ProgressionSound;
class RandomSource;
class TrainerWindow;

class DevoirExerciseRunner : public QObject, public DevoirPartRunner, private TrainerObserver {
    Q_OBJECT
public:
    struct Services {
        TrainerWindow *trainer = nullptr;          // Accords; none: an Accords part says so
        // An Accords part starts: its instrument, and what the history keeps beside its answers.
        std::function<void(const DevoirPart &part)> chordsPartStarting;
        ProgressionSound *progressionSound = nullptr;
        const Clock *clock = nullptr;
        RandomSource *random = nullptr;
        char decimalSeparator = ',';
        // Called on each window "Enchaînements" made, before it shows: the history's observers.
        std::function<void(ProgressionWindow &)> prepareProgressions;
        // Also told of each dictation, before the copy (the history's keeper); may be null.
        std::unique_ptr<DictationObserver> dictationHistory;
    };

    explicit DevoirExerciseRunner(Services services, QObject *parent = nullptr);
    ~DevoirExerciseRunner() override;

    void runPart(const DevoirPart &part, CopyPart &copyPart, PartChanged changed, std::function<void()> ended) override;
    void stopPart() override;

    // The window "Enchaînements" of the part running, if any.
    ProgressionWindow *progressionWindow() const { return m_progressions; }

protected:
    // The trainer's window closed by the student: the part is left as a window "Enchaînements" is.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveChords();
    void runChords(const DevoirPart &part, CopyPart &copyPart, PartChanged changed);
    void runProgressions(const DevoirPart &part, CopyPart &copyPart, PartChanged changed);
    void finish();
    void seriesStarted(const TrainerState &state) override;

    Services m_services;
    DevoirPart m_part;
    std::unique_ptr<PartRecorder> m_recorder;
    QPointer<ProgressionWindow> m_progressions;
    std::function<void()> m_ended;
    bool m_chordsRunning = false;
    bool m_restoring = false;
};

} // namespace accords
