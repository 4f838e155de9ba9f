// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown order: the MIDI output starts first, on a thread of its own that
// opens the sound module, while Qt starts and the window is built; nothing is shown before
// the output has answered whether it can sound, so its "no device" box comes before the
// window; the soundfont loads after that answer, on the output's thread, while the window
// shows. At the end the MIDI output is silenced and closed before the window is destroyed.
#include "base/Clock.h"
#include "app/CommandLine.h"
#include "app/DeferredHistory.h"
#include "midi/PacedSleep.h"
#include "base/RandomSource.h"
#include "results/ResultsLog.h"
#include "trainer/TrainerState.h"
#include "midi/OutputStart.h"
#include "midi/SoundModule.h"
#include "midi/TMidi.h"
#include "ui/full/FullMode.h"
#include "ui/learning/LearningMode.h"
#include "ui/platform/LocaleRegionalSettings.h"
#include "ui/platform/NoDeviceBox.h"
#include "ui/platform/ScreenScaling.h"
#include "ui/full/SettingsFile.h"
#include "ui/statistics/StatisticsWindow.h"
#include "ui/trainer/TForm1.h"
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    case CommandLine::Action::ListMidiPorts: {
        const SoundModule *sound = SoundModule::open();
        if (!sound)
            return 1;
        for (const std::string &name : sound->listMidiPorts())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    case CommandLine::Action::Stats:
    case CommandLine::Action::Run:
        break;
    }

    turnOffScreenScaling();

    // Once the environment is set, the trainer's sound output starts on a thread of its
    // own: the sound module and the synth load while Qt starts.
    std::optional<OutputStart> output;
    if (options.action == CommandLine::Action::Run)
        output.emplace(options.midiPort, options.soundfont);

    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawProgramIcon(32))));

    // The history of answers; a failure is said on standard error and changes nothing else.
    // The trainer opens it after its window's first frame, or at its first answer if sooner.
    const HistoryClocks historyClocks = HistoryClocks::system();
    DeferredHistory history(historyClocks);
    if (options.action == CommandLine::Action::Stats) {
        StatisticsWindow statistics(history.store(), regionalSettingsFromLocale().decimalSeparator,
                                    historyClocks.utcMilliseconds());
        statistics.show();
        return QApplication::exec();
    }

    SystemClock clock;
    RandomSource random(RandomSource::seedFromClock());
    TrainerState state;
    ResultsLog resultsLog(ResultsLog::defaultFile());
    int exitCode = 0;
    {
        TForm1 Form1(state, clock, random, resultsLog, regionalSettingsFromLocale());
        Form1.setTrainerObserver(history);

        // Nothing shows before the output's answer: without a device its box comes first.
        OutputPort &port = output->port();
        auto midi = std::make_unique<TMidi>(port, PacedSleep(), random, showNoDeviceBox);
        Midi = midi.get();

        // The full trainer; without --full no settings file is read or written.
        std::unique_ptr<SettingsFile> settingsFile;
        std::unique_ptr<FullMode> fullMode;
        std::unique_ptr<StatisticsWindow> statistics;
        std::unique_ptr<LearningMode> learningMode;
        if (options.full) {
            // The full trainer's learning aids read the history as they start.
            HistoryRecorder &recorder = history.recorder();
            settingsFile = std::make_unique<SettingsFile>(SettingsFile::defaultPath());
            fullMode = std::make_unique<FullMode>(Form1, state, port, *settingsFile);
            recorder.setInstrument(fullMode->program() - 1);
            QObject::connect(fullMode.get(), &FullMode::programChanged,
                             [&history](int program) { history.recorder().setInstrument(program - 1); });
            learningMode = std::make_unique<LearningMode>(Form1, state, history.store(), recorder, random, [&] {
                if (!statistics) {
                    // A window of the trainer's: closing the trainer still ends the program.
                    statistics = std::make_unique<StatisticsWindow>(
                        history.store(), regionalSettingsFromLocale().decimalSeparator, historyClocks.utcMilliseconds(), &Form1);
                    statistics->setWindowFlag(Qt::Window);
                } else {
                    statistics->refresh();
                }
                statistics->show();
                statistics->raise();
                statistics->activateWindow();
            });
        }
        Form1.centreOnScreen();
        Form1.show();
        history.openAfterFirstFrame(Form1);
        exitCode = QApplication::exec();
        history.recorder().programEnding(state);

        Midi->Close();
        Midi = nullptr;
        midi.reset();
        output.reset();
    }
    return exitCode;
}
