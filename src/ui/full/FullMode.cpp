// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/FullMode.h"

#include "trainer/TrainerState.h"
#include "midi/OutputPort.h"
#include "midi/ShortMessage.h"
#include "midi/TMidi.h"
#include "trainer/RoundOrder.h"
#include "ui/full/ChordSetDialog.h"
#include "ui/full/ChordSetShade.h"
#include "ui/full/InstrumentDialog.h"
#include "ui/full/SettingsFile.h"
#include "ui/trainer/PictureBox.h"
#include "ui/trainer/TrainerWindow.h"

#include <QAction>

#include <numeric>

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

FullMode::FullMode(TrainerWindow &window, const TrainerState &state, OutputPort &port, SettingsFile &settingsFile,
                   RandomSource &random)
    : m_window(window), m_state(state), m_port(port), m_settingsFile(settingsFile), m_random(random)
{
    m_shade = new ChordSetShade(&window.answerGrid());
    window.setRefusedCells([shade = m_shade](int cell) { return shade->greyed(cell); });
    window.enableFullSettings([this] { chooseInstrument(); });
    // Told of the series that the settings kept start: its order, its greyed cells.
    window.addTrainerObserver(*this);
    restore(m_settingsFile.load());
}

FullMode::~FullMode()
{
    m_window.removeTrainerObserver(*this);
}

void FullMode::restore(const FullSettings &settings)
{
    // Before the first question: no record to write.
    m_kept = settings;
    m_activeSet = settings.series.chordSet;
    m_window.applySettings(settings.series);
    if (settings.program != 1)
        sendProgram(settings.program);
}

FullSettings FullMode::current() const
{
    // Under a personal set the family kept is the one to come back to.
    const bool personal = m_state.Category == PersonalCategory;
    const SeriesSettings series{categoryOf(m_state.Category), voicingWidthOf(m_state.PositionMode),
                                playingStyleOf(m_state.Arpeggiated), personal ? m_activeSet : std::vector<int>{}};
    return FullSettings{series, personal ? m_kept.family : m_state.Category, m_kept.program};
}

void FullMode::seriesStarted(const TrainerState &)
{
    if (m_state.Category == DaySessionCategory) {
        // The day's session is no setting to keep (the family or the set come back after it),
        // and every cell of its rows answers.
        m_shade->setChordSet({}, m_state.ChordTypeCount);
        return;
    }
    if (m_state.Category != PersonalCategory)
        m_activeSet.clear(); // a family chosen from the menu leaves the personal set
    else
        m_window.setQuestionOrder(drawRoundOrder(m_activeSet, 0, m_random));
    m_shade->setChordSet(m_activeSet, m_state.ChordTypeCount);
    if (m_activeSet != m_announcedSet) {
        m_announcedSet = m_activeSet;
        emit chordSetChanged(QString::fromStdString(chordSetText(m_activeSet)));
    }
    const FullSettings now = current();
    if (now == m_kept)
        return;
    m_kept = now;
    m_settingsFile.save(m_kept);
}

void FullMode::roundFinished(const TrainerState &)
{
    // Every round a new order, which never opens on the type just asked.
    std::vector<int> types = m_activeSet;
    if (types.empty()) {
        types.resize(static_cast<std::size_t>(m_state.ChordTypeCount));
        std::iota(types.begin(), types.end(), 1);
    }
    m_window.setQuestionOrder(drawRoundOrder(types, m_state.AskedChord, m_random));
}

void FullMode::addChordSetEntry()
{
    QAction *entry = m_window.addSettingsEntry(QStringLiteral("Choix des accords…"), QStringLiteral("Choixdesaccords"),
                                              TrainerWindow::EntryRole::ChangesSeries);
    connect(entry, &QAction::triggered, this, [this] { chooseChordSet(); });
}

void FullMode::chooseChordSet()
{
    ChordSetDialog dialog(m_activeSet, m_state.ChordTypeCount, &m_window.widget());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<int> previous = m_activeSet;
    m_activeSet = dialog.chosen();
    // As every menu choice: the series is written, then a new one starts.
    if (!m_window.applySettings({Category::Personal, voicingWidthOf(m_state.PositionMode),
                                 playingStyleOf(m_state.Arpeggiated), m_activeSet}))
        m_activeSet = previous;
}

void FullMode::chooseInstrument()
{
    InstrumentDialog dialog(m_port.instruments(), m_kept.program, [](int program) {
        sendProgram(program);
        Midi->PlayBlock(ListenChord, ListenMilliseconds);
    }, &m_window.widget());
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
