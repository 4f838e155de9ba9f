// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown order: the MIDI output starts first, on a thread of its own, while
// Qt starts and the window is built; nothing is shown before the output has answered, so
// its "no device" box comes before the window. At the end the MIDI output is silenced and
// closed before the window is destroyed.
#include "base/Clock.h"
#include "app/CommandLine.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "midi/PacedSleep.h"
#include "base/RandomSource.h"
#include "results/ResultsLog.h"
#include "trainer/TrainerState.h"
#include "midi/DefaultOutputPort.h"
#include "midi/TMidi.h"
#include "ui/full/FullMode.h"
#include "ui/learning/LearningMode.h"
#include "ui/platform/LocaleRegionalSettings.h"
#include "ui/platform/NoDeviceBox.h"
#include "ui/platform/ScreenScaling.h"
#include "ui/full/SettingsFile.h"
#include "ui/statistics/StatisticsWindow.h"
#include "history/ProgressionHistory.h"
#include "ui/progressions/ProgressionHistoryRows.h"
#include "ui/progressions/ProgressionSettingsFile.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/progressions/ProgressionsEntry.h"
#include "ui/progressions/TMidiProgressionSound.h"
#include "midi/ShortMessage.h"
#include "ui/trainer/TForm1.h"
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

// --progressions: the exercise "Enchaînements" alone, in the trainer's instrument; its
// settings are kept in the settings file.
int runProgressions(std::future<std::unique_ptr<accords::OutputPort>> &outputStarting, const accords::Clock &clock,
                    accords::RandomSource &random, const accords::ProgressionWindow::ProgressionEnded &keep)
{
    using namespace accords;
    // Nothing shows before the output's answer: without a device its box comes first.
    std::unique_ptr<OutputPort> port = outputStarting.get();
    auto midi = std::make_unique<TMidi>(*port, PacedSleep(), random, showNoDeviceBox);
    Midi = midi.get();
    const int program = SettingsFile(SettingsFile::defaultPath()).load().program;
    if (program != 1)
        Midi->SendShort(ShortMessage::programChange(program));
    int exitCode = 0;
    {
        TMidiProgressionSound sound(*Midi);
        ProgressionSettingsFile settingsFile(SettingsFile::defaultPath());
        ProgressionWindow window(sound, clock, random, regionalSettingsFromLocale().decimalSeparator, &settingsFile);
        window.setProgressionEnded(keep);
        window.show();
        exitCode = QApplication::exec();
    }
    Midi->Close();
    Midi = nullptr;
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace accords;

    // Options are read before anything else so that a wrong one stops the program before
    // any window or sound.
    const CommandLine options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
    case CommandLine::Action::Error:
        std::fprintf(stderr, "accords : %s\nEssayez « accords --help ».\n", options.error.c_str());
        return BadCommandLineExitCode;
    case CommandLine::Action::Help:
        std::fputs(usageText("accords").c_str(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText(ACCORDS_VERSION).c_str(), stdout);
        return 0;
    case CommandLine::Action::ListMidiPorts:
        for (const std::string &name : listMidiPorts())
            std::printf("%s\n", name.c_str());
        return 0;
    case CommandLine::Action::Stats:
    case CommandLine::Action::Run:
    case CommandLine::Action::Progressions:
        break;
    }

    turnOffScreenScaling();

    // Once the environment is set, the trainer's sound output starts on a thread of its
    // own: the synth and its soundfont, most of the start-up's time, load while Qt starts.
    std::future<std::unique_ptr<OutputPort>> outputStarting;
    if (options.action != CommandLine::Action::Stats)
        outputStarting = startOutputPort(options.midiPort, options.soundfont);

    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawProgramIcon(32))));

    // The history of answers; a failure is said on standard error and changes nothing else.
    const HistoryClocks historyClocks = HistoryClocks::system();
    HistoryStore history(HistoryStore::defaultFile(), historyClocks.utcMilliseconds());
    if (options.action == CommandLine::Action::Stats) {
        StatisticsWindow statistics(history, regionalSettingsFromLocale().decimalSeparator,
                                    historyClocks.utcMilliseconds());
        statistics.show();
        return QApplication::exec();
    }
    HistoryRecorder recorder(history, historyClocks);

    SystemClock clock;
    RandomSource random(RandomSource::seedFromClock());
    // Every chord of the progression exercise goes into the history, a progression at a time.
    const ProgressionWindow::ProgressionEnded keepProgression = [&history, &historyClocks](
                                                                    const ProgressionExercise &exercise) {
        recordProgressionChords(history, historyClocks.utcMilliseconds(), progressionHistoryRows(exercise));
    };
    if (options.action == CommandLine::Action::Progressions)
        return runProgressions(outputStarting, clock, random, keepProgression);
    TrainerState state;
    ResultsLog resultsLog(ResultsLog::defaultFile());
    int exitCode = 0;
    {
        TForm1 Form1(state, clock, random, resultsLog, regionalSettingsFromLocale());
        Form1.setTrainerObserver(recorder);

        // Nothing shows before the output's answer: without a device its box comes first.
        std::unique_ptr<OutputPort> port = outputStarting.get();
        auto midi = std::make_unique<TMidi>(*port, PacedSleep(), random, showNoDeviceBox);
        Midi = midi.get();

        // The full trainer; without --full no settings file is read or written.
        std::unique_ptr<SettingsFile> settingsFile;
        std::unique_ptr<FullMode> fullMode;
        std::unique_ptr<StatisticsWindow> statistics;
        std::unique_ptr<LearningMode> learningMode;
        std::unique_ptr<TMidiProgressionSound> progressionSound;
        std::unique_ptr<ProgressionSettingsFile> progressionSettings;
        std::unique_ptr<ProgressionsEntry> progressions;
        if (options.full) {
            settingsFile = std::make_unique<SettingsFile>(SettingsFile::defaultPath());
            fullMode = std::make_unique<FullMode>(Form1, state, *port, *settingsFile);
            recorder.setInstrument(fullMode->program() - 1);
            QObject::connect(fullMode.get(), &FullMode::programChanged,
                             [&recorder](int program) { recorder.setInstrument(program - 1); });
            learningMode = std::make_unique<LearningMode>(Form1, state, history, recorder, random, [&] {
                if (!statistics) {
                    // A window of the trainer's: closing the trainer still ends the program.
                    statistics = std::make_unique<StatisticsWindow>(
                        history, regionalSettingsFromLocale().decimalSeparator, historyClocks.utcMilliseconds(), &Form1);
                    statistics->setWindowFlag(Qt::Window);
                } else {
                    statistics->refresh();
                }
                statistics->show();
                statistics->raise();
                statistics->activateWindow();
            });
            progressionSound = std::make_unique<TMidiProgressionSound>(*Midi);
            progressionSettings = std::make_unique<ProgressionSettingsFile>(SettingsFile::defaultPath());
            progressions = std::make_unique<ProgressionsEntry>(
                Form1, *progressionSound, clock, random, regionalSettingsFromLocale().decimalSeparator,
                progressionSettings.get(), keepProgression);
        }
        Form1.centreOnScreen();
        Form1.show();
        exitCode = QApplication::exec();
        recorder.programEnding(state);

        Midi->Close();
        Midi = nullptr;
        midi.reset();
        port.reset();
    }
    return exitCode;
}
