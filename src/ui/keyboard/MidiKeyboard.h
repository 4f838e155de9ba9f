// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI keyboard of the trainer: its input port, its notes heard at once, its chords as answers.
#pragma once

#include "midi/InputPort.h"
#include "midi/KeyboardThru.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QTimer;

namespace accords {

class Clock;
class KeyboardAnswers;
class OutputPort;
class PlayedChords;
class ProgressionWindow;
class SettingsFile;
class TrainerWindow;
struct TrainerState;

// Opens the input port that the command line or "Clavier MIDI…" names. What the keyboard
// plays sounds at once on the trainer's output (KeyboardThru, on the input's own thread, also
// while the window is busy playing) and goes on to the window's thread: to KeyboardAnswers
// for the trainer's window, or to ProgressionKeyboardAnswers for the progression window alone
// (--progressions). A
// port that cannot be found is said once on standard error and the trainer goes on without
// it; a port that goes away while open falls silent until it comes back (the port takes it
// back by itself), and the keys held when it went or came are let go. Made on the window's
// thread; the window and the output port must outlive it.
class MidiKeyboard : public QObject {
    Q_OBJECT
public:
    // How ports are opened and listed (the real MIDI system by default) and where a port
    // not found is reported.
    struct System {
        std::function<std::unique_ptr<InputPort>(const std::string &, InputReceiver)> open = openInputPort;
        std::function<std::vector<std::string>()> list = listMidiInputPorts;
        std::function<void(const std::string &)> report;
    };

    // port: the trainer's output, safe to use from two threads (SharedOutputPort).
    MidiKeyboard(TrainerWindow &trainer, const TrainerState &state, OutputPort &port, const Clock &clock);
    MidiKeyboard(TrainerWindow &trainer, const TrainerState &state, OutputPort &port, const Clock &clock, System system);
    // The progression window alone: every chord played answers it.
    MidiKeyboard(ProgressionWindow &window, OutputPort &port, const Clock &clock, System system);
    ~MidiKeyboard() override;

    // Opens the named input in place of the one open (empty: none). False when a port was
    // named and could not be opened; it is then reported, once for each name.
    bool open(const std::string &name);
    // The name given to open, kept even when the port could not be opened.
    const std::string &inputName() const { return m_name; }
    bool isOpen() const { return m_input && m_input->isOpen(); }

    // With --full: the entry "Clavier MIDI…" at the end of the trainer's settings menu, which
    // lists the inputs and keeps the choice in the settings file (SettingsFile::midiInput).
    void addMenuEntry(SettingsFile &settingsFile);
    QAction *menuEntry() const { return m_entry; }
    // "Clavier MIDI…": the list of inputs ("Aucun" first); the choice is opened and kept.
    void choose();

    // The trainer's window's answers (not for the progression window alone).
    KeyboardAnswers &answers() const { return *m_answers; }
    // What a message from the input does, as the input's thread calls it.
    void receive(std::uint32_t message) { m_thru.receive(message); }
    // Whether the input went or came back since the last look: the keys held are then let
    // go. A timer looks every FollowIntervalMs while an input is named.
    void followInput();
    static constexpr int FollowIntervalMs = 250;

private:
    MidiKeyboard(QWidget &window, std::unique_ptr<PlayedChords> chords, OutputPort &port, const Clock &clock,
                 System system);

    System m_system;
    std::unique_ptr<PlayedChords> m_chords;
    KeyboardAnswers *m_answers = nullptr; // m_chords, for the trainer's window
    TrainerWindow *m_trainer = nullptr;
    KeyboardThru m_thru;
    std::string m_name;
    std::vector<std::string> m_reported;
    SettingsFile *m_settingsFile = nullptr;
    QAction *m_entry = nullptr;
    QTimer *m_followTimer = nullptr;
    bool m_inputWasOpen = false;
    std::unique_ptr<InputPort> m_input; // last: closed first, while the rest still stands
};

} // namespace accords
