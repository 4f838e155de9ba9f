// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trainer/FullSettings.h"
#include "trainer/TrainerObserver.h"

#include <QObject>

namespace accords {

class OutputPort;
class SettingsFile;
class TForm1;
struct TrainerState;

// The full trainer (--full), set beside the window's specified handlers: it enables the menu
// entries of every category, width and style and "Choix du timbre", restores the settings kept
// in the settings file, saves them whenever a new series starts with other settings, and
// chooses the instrument. Made after the window and before it is shown; the window must
// outlive it. Sound goes through the global Midi.
class FullMode : public QObject, private TrainerObserver {
    Q_OBJECT
public:
    FullMode(TForm1 &form, TrainerState &state, OutputPort &port, SettingsFile &settingsFile);
    ~FullMode() override;

    // The General MIDI program that channel 1 plays, 1..128.
    int program() const { return m_kept.program; }

    // "Choix du timbre": the instrument dialog; choosing sends the program change on channel 1.
    // Writes no record and starts no new series.
    void chooseInstrument();

signals:
    // Channel 1 now plays this General MIDI program (1..128).
    void programChanged(int program);

private:
    void enableEntries();
    void restore(const FullSettings &settings);
    void seriesStarted(const TrainerState &state) override;
    FullSettings current() const;

    TForm1 &m_form;
    TrainerState &m_state;
    OutputPort &m_port;
    SettingsFile &m_settingsFile;
    FullSettings m_kept; // as in the file, or as the file would hold it
};

} // namespace accords
