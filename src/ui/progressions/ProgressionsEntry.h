// SPDX-License-Identifier: GPL-3.0-or-later
// The full trainer's menu entry "Enchaînements…", which opens the progression exercise as a window of the trainer's.
#pragma once

#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/ProgressionWindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QAction;

namespace accords {

class TrainerWindow;

// Appends "Enchaînements…" at the end of the trainer's settings menu. The window is made at
// the first choice and kept (with its score) for the run; the trainer and the history's
// observer must outlive this.
class ProgressionsEntry : public QObject {
    Q_OBJECT
public:
    ProgressionsEntry(TrainerWindow &trainer, ProgressionSound &sound, const Clock &clock, RandomSource &random,
                      char decimalSeparator, ProgressionSettingsFile *settingsFile, ProgressionObserver *history);
    ~ProgressionsEntry() override;

    QAction *entry() const { return m_entry; }
    // Told of each dictation of the window's dictation mode after the window; it must outlive
    // this. nullptr for none.
    void setDictationObserver(DictationObserver *observer) { m_dictationObserver = observer; }
    ProgressionWindow *window() const { return m_window.data(); }
    void open();

private:
    TrainerWindow &m_trainer;
    ProgressionSound &m_sound;
    const Clock &m_clock;
    RandomSource &m_random;
    char m_decimalSeparator;
    ProgressionSettingsFile *m_settingsFile;
    ProgressionObserver *m_history; // told of the exercise's events after the window; may be null
    DictationObserver *m_dictationObserver = nullptr;
    QAction *m_entry = nullptr;
    QPointer<ProgressionWindow> m_window; // a child of the trainer's window
};

} // namespace accords
