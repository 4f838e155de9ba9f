// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown order: the MIDI output first (its "no device" box comes before
// any window), then the window; at the end the MIDI output is silenced and closed before
// the window is destroyed.
#include "core/Clock.h"
#include "core/CommandLine.h"
#include "core/HistoryRecorder.h"
#include "core/HistoryStore.h"
#include "core/PacedSleep.h"
#include "core/RandomSource.h"
#include "core/ResultsLog.h"
#include "core/TrainerState.h"
#include "midi/DefaultOutputPort.h"
#include "midi/TMidi.h"
#include "ui/FullMode.h"
#include "ui/LearningMode.h"
#include "ui/LocaleRegionalSettings.h"
#include "ui/NoDeviceBox.h"
#include "ui/ScreenScaling.h"
#include "ui/SettingsFile.h"
#include "ui/StatisticsWindow.h"
#include "ui/TForm1.h"
#include "ui/pictures/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <cstdio>
#include <memory>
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
    case CommandLine::Action::ListMidiPorts:
        for (const std::string &name : listMidiPorts())
            std::printf("%s\n", name.c_str());
        return 0;
    case CommandLine::Action::Stats:
    case CommandLine::Action::Run:
        break;
    }

    turnOffScreenScaling();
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

    std::unique_ptr<OutputPort> port = makeOutputPort(options.midiPort, options.soundfont);
    auto midi = std::make_unique<TMidi>(*port, PacedSleep(), random, showNoDeviceBox);
    Midi = midi.get();

    TrainerState state;
    ResultsLog resultsLog(ResultsLog::defaultFile());
    int exitCode = 0;
    {
        TForm1 Form1(state, clock, random, resultsLog, regionalSettingsFromLocale());
        Form1.setTrainerObserver(recorder);
        // The full trainer; without --full no settings file is read or written.
        std::unique_ptr<SettingsFile> settingsFile;
        std::unique_ptr<FullMode> fullMode;
        std::unique_ptr<StatisticsWindow> statistics;
        std::unique_ptr<LearningMode> learningMode;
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
