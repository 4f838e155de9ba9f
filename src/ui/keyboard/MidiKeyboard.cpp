// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard/MidiKeyboard.h"

#include "base/ShortText.h"
#include "ui/full/SettingsFile.h"
#include "ui/keyboard/KeyboardAnswers.h"
#include "ui/keyboard/ProgressionKeyboardAnswers.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/trainer/TrainerWindow.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace accords {

namespace {

// Links one named MIDI input to the window that its chords answer. The public constructors choose
// the chord receiver and hand it to the private one, which connects m_thru to it and prepares the
// timer. open replaces the port; each message then passes through receive to m_thru, whose key
// events are posted to m_chords. choose reaches open from the menu and saves the name.
const char *const NoKeyboard = "Aucun";

void reportOnStandardError(const std::string &text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace

MidiKeyboard::MidiKeyboard(TrainerWindow &trainer, const TrainerState &state, OutputPort &port, const Clock &clock)
    : MidiKeyboard(trainer, state, port, clock, System{})
{
}

MidiKeyboard::MidiKeyboard(TrainerWindow &trainer, const TrainerState &state, OutputPort &port, const Clock &clock,
                           System system)
    : MidiKeyboard(trainer.widget(), std::make_unique<KeyboardAnswers>(trainer, state), port, clock, std::move(system))
{
    // The cast holds because the constructor delegated to has just stored a KeyboardAnswers there;
    // m_chords keeps the ownership.
    m_answers = static_cast<KeyboardAnswers *>(m_chords.get());
    m_trainer = &trainer;
}

MidiKeyboard::MidiKeyboard(ProgressionWindow &window, OutputPort &port, const Clock &clock, System system)
    : MidiKeyboard(window, std::make_unique<ProgressionKeyboardAnswers>(window), port, clock, std::move(system))
{
}

// The lambda takes its pointer from m_chords, not from the parameter, which is already moved from.
// This needs m_chords declared before m_thru.
MidiKeyboard::MidiKeyboard(QWidget &window, std::unique_ptr<PlayedChords> chords, OutputPort &port,
                           const Clock &clock, System system)
    : QObject(&window), m_system(std::move(system)), m_chords(std::move(chords)),
      m_thru(port, clock, [chords = m_chords.get()](const KeyEvent &key) { chords->postKey(key); })
{
    if (!m_system.report)
        m_system.report = reportOnStandardError;
    m_followTimer = new QTimer(this);
    m_followTimer->setInterval(FollowIntervalMs);
    connect(m_followTimer, &QTimer::timeout, this, [this] { followInput(); });
}

void MidiKeyboard::followInput()
{
    const bool open = isOpen();
    // A release sent while the port was away never arrives, so a key still counted as held would
    // spoil the next chord.
    if (open != m_inputWasOpen)
        m_chords->forgetKeys();
    m_inputWasOpen = open;
}

MidiKeyboard::~MidiKeyboard()
{
    m_input.reset();
}

bool MidiKeyboard::open(const std::string &name)
{
    m_followTimer->stop();
    m_inputWasOpen = false;
    m_input.reset();
    m_chords->forgetKeys();
    m_name = name;
    if (name.empty())
        return true;
    m_input = m_system.open(name, [this](std::uint32_t message) { receive(message); });
    if (m_input && m_input->isOpen()) {
        // Set before the timer starts, or the first tick would see a change and drop keys already
        // held.
        m_inputWasOpen = true;
        m_followTimer->start();
        return true;
    }
    // The timer stays stopped here, so a port missing now is tried again only by another call to
    // open.
    m_input.reset();
    if (std::find(m_reported.begin(), m_reported.end(), name) == m_reported.end()) {
        m_reported.push_back(name);
        m_system.report("accords : le port d'entrée MIDI « " + shortForMessage(name)
                        + " » est introuvable ; l'entraînement continue sans clavier.");
    }
    return false;
}

void MidiKeyboard::addMenuEntry(SettingsFile &settingsFile)
{
    // Only the pointer is kept, so the settings file must outlive its use in choose. The next line
    // needs the trainer's constructor, since m_trainer is null for the progression window alone.
    m_settingsFile = &settingsFile;
    m_entry = m_trainer->addSettingsEntry(QString::fromUtf8("Clavier MIDI…"), QStringLiteral("ClavierMidi"));
    connect(m_entry, &QAction::triggered, this, [this] { choose(); });
}

void MidiKeyboard::choose()
{
    QStringList items{QString::fromUtf8(NoKeyboard)};
    std::vector<std::string> ports = m_system.list();
    // A named port that is unplugged is still listed, so accepting the dialog unchanged keeps it.
    if (!m_name.empty() && std::find(ports.begin(), ports.end(), m_name) == ports.end())
        ports.insert(ports.begin(), m_name);
    for (const std::string &port : ports)
        items << QString::fromStdString(port);
    const auto current = std::find(ports.begin(), ports.end(), m_name);
    // Row 0 is "Aucun", so ports shift by one: with ports A and B and B in use, the index is 1 + 1
    // = 2.
    const int currentIndex = m_name.empty() ? 0 : static_cast<int>(current - ports.begin()) + 1;

    bool chosen = false;
    const QString choice = QInputDialog::getItem(static_cast<QWidget *>(parent()), QString::fromUtf8("Clavier MIDI"),
                                                 QString::fromUtf8("Port d'entrée du clavier :"), items, currentIndex,
                                                 false, &chosen);
    if (!chosen)
        return;
    const std::string name = choice == QString::fromUtf8(NoKeyboard) ? std::string() : choice.toStdString();
    open(name);
    // Saved even when open returned false, so the choice survives a port that is absent for now.
    if (m_settingsFile)
        m_settingsFile->saveMidiInput(name);
}

} // namespace accords
