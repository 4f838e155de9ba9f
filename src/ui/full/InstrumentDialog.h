// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/OutputPort.h"

#include <QDialog>

#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace accords {

// "Choix du timbre": the instruments that the sound output offers, the current one selected,
// each by its number, its French General MIDI name and the sound source's own name.
// "Écouter" plays a short chord in the selected one; "OK" (or a double click) chooses it.
class InstrumentDialog : public QDialog {
    Q_OBJECT
public:
    // instruments: by program number; when empty, the 128 General MIDI program numbers are
    // listed by their French names alone. listen(program) plays a short chord in that instrument.
    InstrumentDialog(std::vector<Instrument> instruments, int currentProgram, std::function<void(int)> listen,
                     QWidget *parent = nullptr);

    // The program of the selected row (the current one when nothing else was selected).
    int selectedProgram() const;
    // Whether "Écouter" played an instrument since the dialog opened.
    bool listened() const { return m_listened; }

    QListWidget *list() const { return m_list; }
    QPushButton *listenButton() const { return m_listenButton; }
    QPushButton *okButton() const { return m_okButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

private:
    std::vector<Instrument> m_instruments;
    int m_currentProgram;
    std::function<void(int)> m_listen;
    bool m_listened = false;
    QListWidget *m_list = nullptr;
    QPushButton *m_listenButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace accords
