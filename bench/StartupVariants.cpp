// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's start-up, step by step, and the changes tried on it, to be timed against
// the program itself by run_bench.py (exec to window mapped):
//
//   accords_bench_startup_variant [--sequential] [--no-effects]
//
// By default it is the trainer's own order (src/app/main.cpp): the output starts on a
// thread of its own first thing, Qt starts and the window is built meanwhile, and the
// window shows once TMidi has opened the output.
// --sequential  the output is made on the main thread before QApplication, as the trainer
//               did before.
// --no-effects  the synth without its reverb and chorus.
//
// With ACCORDS_BENCH_TRACE set, each step goes to stderr as "<ms> <step>", the time on
// the monotonic clock (the map watcher prints the exec's on the same clock).
#include "base/Clock.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "midi/PacedSleep.h"
#include "base/RandomSource.h"
#include "results/ResultsLog.h"
#include "trainer/TrainerState.h"
#include "midi/TMidi.h"
#include "midi/internal/FluidSynthPort.h"
#include "ui/platform/LocaleRegionalSettings.h"
#include "ui/platform/NoDeviceBox.h"
#include "ui/platform/ScreenScaling.h"
#include "ui/trainer/TForm1.h"
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>

namespace {

void step(const char *what)
{
    static const bool trace = std::getenv("ACCORDS_BENCH_TRACE") != nullptr;
    if (!trace)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Microseconds as an integer: Qt sets the process locale, whose decimal separator may
    // be a comma.
    std::fprintf(stderr, "%lld.%03lld %s\n", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000,
                 static_cast<long long>(now.tv_nsec / 1000 % 1000), what);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace accords;
    step("main");
    bool sequential = false;
    bool noEffects = false;
    for (int i = 1; i < argc; ++i) {
        sequential = sequential || std::strcmp(argv[i], "--sequential") == 0;
        noEffects = noEffects || std::strcmp(argv[i], "--no-effects") == 0;
    }
    const auto makePort = [noEffects]() -> std::unique_ptr<OutputPort> {
        FluidSynthPort::Options options;
        if (noEffects) {
            options.intSettings["synth.reverb.active"] = 0;
            options.intSettings["synth.chorus.active"] = 0;
        }
        auto port = std::make_unique<FluidSynthPort>(options);
        step("output ready (synth, soundfont, audio driver)");
        return port;
    };

    turnOffScreenScaling();
    std::future<std::unique_ptr<OutputPort>> outputStarting;
    std::unique_ptr<OutputPort> port;
    if (sequential)
        port = makePort();
    else
        outputStarting = std::async(std::launch::async, makePort);

    QApplication application(argc, argv);
    step("QApplication made");
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawProgramIcon(32))));
    step("icon drawn");
    const HistoryClocks historyClocks = HistoryClocks::system();
    HistoryStore history(HistoryStore::defaultFile(), historyClocks.utcMilliseconds());
    HistoryRecorder recorder(history, historyClocks);
    step("history opened");

    SystemClock clock;
    RandomSource random(RandomSource::seedFromClock());
    TrainerState state;
    ResultsLog resultsLog(ResultsLog::defaultFile());
    auto form = std::make_unique<TForm1>(state, clock, random, resultsLog, regionalSettingsFromLocale());
    form->addTrainerObserver(recorder);
    form->centreOnScreen();
    step("window built (fonts, grid, glyphs)");
    if (!sequential)
        port = outputStarting.get();
    step("output's answer taken");
    auto midi = std::make_unique<TMidi>(*port, PacedSleep(), random, showNoDeviceBox);
    Midi = midi.get();
    step("output open");
    form->show();
    step("shown");
    QTimer::singleShot(0, [] { step("first event loop turn"); });
    const int exitCode = QApplication::exec();
    Midi->Close();
    Midi = nullptr;
    midi.reset();
    port.reset();
    form.reset();
    return exitCode;
}
