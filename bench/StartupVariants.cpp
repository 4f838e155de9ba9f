// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's start-up with the changes tried for the start-up moonshot, to be timed
// against the program itself by run_bench.py (exec to window mapped):
//
//   accords_bench_startup_variant [--parallel] [--on-demand]
//
// --parallel   the synth is made and its soundfont loaded on a second thread, started
//              first thing, while Qt starts and the window is built (not shown); the
//              window shows only after TMidi has opened the output, so a "no MIDI device"
//              box still comes before it.
// --on-demand  FluidSynth loads a preset's samples only when a channel selects it
//              (synth.dynamic-sample-loading): at start-up the piano and the drum kit.
// Otherwise it is the trainer's own order. Everything else is as in src/app/main.cpp.
#include "core/Clock.h"
#include "core/RandomSource.h"
#include "core/ResultsLog.h"
#include "core/Sleep.h"
#include "core/TrainerState.h"
#include "midi/TMidi.h"
#include "midi/internal/FluidSynthPort.h"
#include "ui/LocaleRegionalSettings.h"
#include "ui/NoDeviceBox.h"
#include "ui/TForm1.h"
#include "ui/pictures/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>

namespace {

// With ACCORDS_BENCH_TRACE set, the milestones of the start-up go to stderr, in ms from
// the start of main.
const auto mainStarted = std::chrono::steady_clock::now();
void milestone(const char *what)
{
    static const bool trace = std::getenv("ACCORDS_BENCH_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "%8.2f %s\n",
                     std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mainStarted).count(),
                     what);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace accords;
    bool parallel = false;
    bool onDemand = false;
    for (int i = 1; i < argc; ++i) {
        parallel = parallel || std::strcmp(argv[i], "--parallel") == 0;
        onDemand = onDemand || std::strcmp(argv[i], "--on-demand") == 0;
    }
    const auto makePort = [onDemand]() -> std::unique_ptr<OutputPort> {
        FluidSynthPort::Options options;
        if (onDemand)
            options.intSettings["synth.dynamic-sample-loading"] = 1;
        milestone("port: start");
        auto port = std::make_unique<FluidSynthPort>(options);
        milestone("port: ready");
        return port;
    };
    std::future<std::unique_ptr<OutputPort>> portReady;
    if (parallel)
        portReady = std::async(std::launch::async, makePort);

    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    milestone("main");
    QApplication application(argc, argv);
    milestone("QApplication made");
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawProgramIcon(32))));

    SystemClock clock;
    RandomSource random(RandomSource::seedFromClock());
    TrainerState state;
    ResultsLog resultsLog(ResultsLog::defaultFile());

    std::unique_ptr<OutputPort> port;
    std::unique_ptr<TMidi> midi;
    std::unique_ptr<TForm1> form;
    if (parallel) {
        form = std::make_unique<TForm1>(state, clock, random, resultsLog, regionalSettingsFromLocale());
        milestone("window built");
        port = portReady.get();
        milestone("port taken");
        midi = std::make_unique<TMidi>(*port, sleepForReal, random, showNoDeviceBox);
    } else {
        port = makePort();
        midi = std::make_unique<TMidi>(*port, sleepForReal, random, showNoDeviceBox);
        form = std::make_unique<TForm1>(state, clock, random, resultsLog, regionalSettingsFromLocale());
        milestone("window built");
    }
    Midi = midi.get();
    form->centreOnScreen();
    form->show();
    milestone("shown");
    const int exitCode = QApplication::exec();
    Midi->Close();
    Midi = nullptr;
    midi.reset();
    port.reset();
    form.reset();
    return exitCode;
}
