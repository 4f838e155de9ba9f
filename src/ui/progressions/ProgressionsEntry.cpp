// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/ProgressionsEntry.h"

#include "ui/trainer/TrainerWindow.h"

#include <QAction>

namespace accords {

// Opens the progression window from an entry added to the trainer's settings menu. The constructor
// stores what the window needs, and the first open() builds it from that and attaches the
// observers; later calls bring the same window back to the front.
ProgressionsEntry::ProgressionsEntry(TrainerWindow &trainer, ProgressionSound &sound, const Clock &clock, RandomSource &random,
                                     char decimalSeparator, ProgressionSettingsFile *settingsFile,
                                     ProgressionObserver *history)
    : m_trainer(trainer), m_sound(sound), m_clock(clock), m_random(random), m_decimalSeparator(decimalSeparator),
      m_settingsFile(settingsFile), m_history(history)
{
    m_entry = trainer.addSettingsEntry(QString::fromUtf8("Enchaînements…"), QStringLiteral("Enchainements1"));
    connect(m_entry, &QAction::triggered, this, &ProgressionsEntry::open);
}

ProgressionsEntry::~ProgressionsEntry()
{
    // The window keeps references to what this entry was given: it goes first.
    delete m_window;
}

void ProgressionsEntry::open()
{
    // The QPointer clears itself if the trainer's widget deletes this child first, so the test
    // here and the delete in the destructor never meet a dangling pointer.
    if (!m_window) {
        m_window = new ProgressionWindow(m_sound, m_clock, m_random, m_decimalSeparator, m_settingsFile, &m_trainer.widget());
        if (m_history)
            m_window->addProgressionObserver(*m_history);
        // Read only while the window is built, so the observer must be set before the first
        // open().
        if (m_dictationObserver)
            m_window->dictationPanel()->exercise().addObserver(*m_dictationObserver);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace accords
