// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/FullMode.h"

#include "trainer/TrainerState.h"
#include "midi/OutputPort.h"
#include "midi/ShortMessage.h"
#include "midi/TMidi.h"
#include "ui/full/InstrumentDialog.h"
#include "ui/full/SettingsFile.h"
#include "ui/trainer/TForm1.h"

#include <QAction>

namespace accords {

namespace {

// What "Écouter" plays: a C major chord in close position, short.
constexpr const char *ListenChord = "606467";
constexpr int ListenMilliseconds = 700;

void sendProgram(int program)
{
    Midi->SendShort(ShortMessage::programChange(program));
}

} // namespace

FullMode::FullMode(TForm1 &form, TrainerState &state, OutputPort &port, SettingsFile &settingsFile)
    : m_form(form), m_state(state), m_port(port), m_settingsFile(settingsFile)
{
    enableEntries();
    restore(m_settingsFile.load());
    form.addTrainerObserver(*this);
    connect(form.Choixdutimbre, &QAction::triggered, this, [this] { chooseInstrument(); });
}

FullMode::~FullMode()
{
    m_form.removeTrainerObserver(*this);
}

void FullMode::enableEntries()
{
    for (QAction *entry : {m_form.Descendants1, m_form.Ascendantsetdescendants1, m_form.Simultans1, m_form.N2,
                           m_form.N1, m_form.moyennes, m_form.Larges, m_form.plaques, m_form.Choixdutimbre})
        entry->setEnabled(true);
}

void FullMode::restore(const FullSettings &settings)
{
    // Before the first question: no record to write.
    m_form.applySettings(settings.series());
    if (settings.program != 1)
        sendProgram(settings.program);
    m_kept = settings;
}

FullSettings FullMode::current() const
{
    return FullSettings{m_state.Category, m_state.PositionMode, m_state.Arpeggiated, m_kept.program};
}

void FullMode::seriesStarted(const TrainerState &)
{
    const FullSettings now = current();
    if (now == m_kept)
        return;
    m_kept = now;
    m_settingsFile.save(m_kept);
}

void FullMode::chooseInstrument()
{
    InstrumentDialog dialog(m_port.instruments(), m_kept.program, [](int program) {
        sendProgram(program);
        Midi->PlayBlock(ListenChord, ListenMilliseconds);
    }, &m_form);
    const bool chosen = dialog.exec() == QDialog::Accepted;
    const int program = chosen ? dialog.selectedProgram() : m_kept.program;
    // After listening to others, channel 1 goes back to the instrument kept.
    if (chosen || dialog.listened())
        sendProgram(program);
    if (program != m_kept.program) {
        m_kept.program = program;
        m_settingsFile.save(m_kept);
        emit programChanged(program);
    }
}

} // namespace accords
