// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "trainer/FullSettings.h"
#include "trainer/TrainerObserver.h"

#include <QObject>
#include <QString>

#include <vector>

namespace accords {

class ChordSetShade;
class OutputPort;
class RandomSource;
class SettingsFile;
class TrainerWindow;
struct TrainerState;

// The full trainer (--full), set beside the window's specified handlers: it enables the menu
// entries of every category, width and style and "Choix du timbre", restores the settings kept
// in the settings file, saves them whenever a new series starts with other settings, and
// chooses the instrument. It reaches the window through TrainerWindow only. Made after the
// window and before it is shown; the window must outlive it. Sound goes through the global Midi.
class FullMode : public QObject, private TrainerObserver {
    Q_OBJECT
public:
    FullMode(TrainerWindow &window, const TrainerState &state, OutputPort &port, SettingsFile &settingsFile,
             RandomSource &random);
    ~FullMode() override;

    // The General MIDI program that channel 1 plays, 1..128.
    int program() const { return m_kept.program; }

    // "Choix du timbre": the instrument dialog; choosing sends the program change on channel 1.
    // Writes no record and starts no new series.
    void chooseInstrument();

    // Appends "Choix des accords…" at the end of the settings menu.
    void addChordSetEntry();
    // "Choix des accords…": the dialog; choosing ends the series as any menu choice and starts
    // one that asks only the types chosen.
    void chooseChordSet();
    // The personal set in force, empty for a family.
    const std::vector<int> &chordSet() const { return m_activeSet; }
    ChordSetShade *shade() const { return m_shade; }

signals:
    // Channel 1 now plays this General MIDI program (1..128).
    void programChanged(int program);
    // A series started with another personal set ("2,7"), or with none ("").
    void chordSetChanged(const QString &chordSet);

private:
    void restore(const FullSettings &settings);
    void seriesStarted(const TrainerState &state) override;
    void roundFinished(const TrainerState &state) override;
    FullSettings current() const;

    TrainerWindow &m_window;
    const TrainerState &m_state;
    OutputPort &m_port;
    SettingsFile &m_settingsFile;
    RandomSource &m_random;
    FullSettings m_kept; // as in the file, or as the file would hold it
    std::vector<int> m_activeSet; // the personal set of the series, empty for a family
    std::vector<int> m_announcedSet;
    ChordSetShade *m_shade = nullptr;
};

} // namespace accords
