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

using Handler = void (TForm1::*)();
// By Category (1..6), PositionMode (1..3) and Arpeggiated.
constexpr Handler CategoryHandlers[] = {&TForm1::Ascendants1Click, &TForm1::Descendants1Click,
                                        &TForm1::Ascendantsetdescendants1Click, &TForm1::Simultans1Click,
                                        &TForm1::N2Click, &TForm1::N1Click};
constexpr Handler PositionHandlers[] = {&TForm1::reduitesClick, &TForm1::moyennesClick, &TForm1::LargesClick};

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

    // Connected after the window's own handlers, so these run once a choice has been applied
    // (or refused because the results file failed, when nothing changed).
    for (QAction *entry : {form.Ascendants1, form.Descendants1, form.Ascendantsetdescendants1, form.Simultans1,
                           form.N2, form.N1, form.reduites, form.moyennes, form.Larges, form.plaques, form.arpeg})
        connect(entry, &QAction::triggered, this, [this] { saveIfChanged(); });
    connect(form.Choixdutimbre, &QAction::triggered, this, [this] { chooseInstrument(); });
}

void FullMode::enableEntries()
{
    for (QAction *entry : {m_form.Descendants1, m_form.Ascendantsetdescendants1, m_form.Simultans1, m_form.N2,
                           m_form.N1, m_form.moyennes, m_form.Larges, m_form.plaques, m_form.Choixdutimbre})
        entry->setEnabled(true);
}

void FullMode::restore(const FullSettings &settings)
{
    // The entries' own handlers: before the first question they write no record.
    (m_form.*CategoryHandlers[settings.category - 1])();
    (m_form.*PositionHandlers[settings.positionMode - 1])();
    if (settings.arpeggiated)
        m_form.arpegClick();
    else
        m_form.plaquesClick();
    if (settings.program != 1)
        sendProgram(settings.program);
    m_kept = settings;
}

FullSettings FullMode::current() const
{
    return FullSettings{m_state.Category, m_state.PositionMode, m_state.Arpeggiated, m_kept.program, m_kept.chordSet};
}

void FullMode::saveIfChanged()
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
