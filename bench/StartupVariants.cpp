// SPDX-License-Identifier: GPL-3.0-or-later
// The trainer's start-up, step by step, and the changes tried on it, to be timed against
// the program itself by run_bench.py (exec to window mapped):
//
//   accords_bench_startup_variant [--history-first]
//
// By default it is the trainer's own order (src/app/main.cpp): the output starts on a
// thread of its own once QApplication is made (it opens the sound module, $ACCORDS_SOUND_MODULE or the
// one beside the program, then the synth and its audio driver; the soundfont after the
// answer), Qt starts and the window is built meanwhile, the window shows once TMidi has
// opened the output, and the history opens after the first frame.
// --history-first  the history is opened before the window is built, as the trainer did
//                  before.
// --output-before-qt  the output's thread starts first thing in main, before QApplication,
//                  as the trainer did before: its module's libraries load while Qt loads
//                  its platform plugin.
// --no-sound-stack  no module and no synth: a port that answers at once, to tell what the
//                  window costs from what the sound costs.
// --window-parts   before the window, its fonts are resolved, its pictures drawn and a
//                  popup menu like its settings menu built, as steps of their own, so that
//                  the trace shows what building it costs.
//
// With ACCORDS_BENCH_TRACE set, each step goes to stderr as "<ms> <step>", the time on
// the monotonic clock (the map watcher prints the exec's on the same clock); steps of the
// output's thread are marked so.
#include "base/Clock.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "midi/PacedSleep.h"
#include "base/RandomSource.h"
#include "results/ResultsLog.h"
#include "trainer/TrainerState.h"
#include "midi/TMidi.h"
#include "midi/OutputStart.h"
#include "midi/SoundModule.h"
#include "ui/platform/LocaleRegionalSettings.h"
#include "ui/platform/NoDeviceBox.h"
#include "ui/platform/ScreenScaling.h"
#include "ui/trainer/TForm1.h"
#include "ui/platform/Fonts.h"
#include "ui/trainer/pictures/AnswerGridPicture.h"
#include "ui/trainer/pictures/ButtonGlyphs.h"
#include "ui/trainer/pictures/ProgramIcon.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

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

// The module's port, with a step once its soundfont has loaded.
class TracedPort final : public accords::OutputPort {
public:
    explicit TracedPort(std::unique_ptr<accords::OutputPort> port) : m_port(std::move(port)) {}
    unsigned outputCount() override { return m_port->outputCount(); }
    std::int32_t openDefault() override { return m_port->openDefault(); }
    std::int32_t sendShort(std::uint32_t message) override { return m_port->sendShort(message); }
    std::int32_t close() override { return m_port->close(); }
    std::vector<accords::Instrument> instruments() override { return m_port->instruments(); }
    void finishStarting() override
    {
        m_port->finishStarting();
        step("[output thread] soundfont loaded");
    }

private:
    std::unique_ptr<accords::OutputPort> m_port;
};

// A port with one output that takes every message and sounds nothing.
class AnsweringPort final : public accords::OutputPort {
public:
    unsigned outputCount() override { return 1; }
    std::int32_t openDefault() override { return 0; }
    std::int32_t sendShort(std::uint32_t) override { return 0; }
    std::int32_t close() override { return 0; }
};

} // namespace

int main(int argc, char **argv)
{
    using namespace accords;
    step("main");
    bool historyFirst = false;
    bool windowParts = false;
    bool outputBeforeQt = false;
    bool noSoundStack = false;
    for (int i = 1; i < argc; ++i) {
        historyFirst = historyFirst || std::strcmp(argv[i], "--history-first") == 0;
        windowParts = windowParts || std::strcmp(argv[i], "--window-parts") == 0;
        outputBeforeQt = outputBeforeQt || std::strcmp(argv[i], "--output-before-qt") == 0;
        noSoundStack = noSoundStack || std::strcmp(argv[i], "--no-sound-stack") == 0;
    }

    turnOffScreenScaling();
    const auto startOutput = [noSoundStack](std::optional<OutputStart> &output) {
        if (noSoundStack) {
            output.emplace([] { return std::make_unique<AnsweringPort>(); });
            return;
        }
        output.emplace([]() -> std::unique_ptr<OutputPort> {
            const SoundModule *module = SoundModule::open();
            step("[output thread] sound module opened");
            if (!module)
                return nullptr;
            auto port = std::make_unique<TracedPort>(module->makeOutputPort("", ""));
            step("[output thread] answer (synth, audio driver)");
            return port;
        });
    };
    std::optional<OutputStart> output;
    if (outputBeforeQt)
        startOutput(output);

    QApplication application(argc, argv);
    step("QApplication made");
    if (!outputBeforeQt)
        startOutput(output);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawProgramIcon(32))));
    step("icon drawn");
    const HistoryClocks historyClocks = HistoryClocks::system();
    std::unique_ptr<HistoryStore> history;
    std::unique_ptr<HistoryRecorder> recorder;
    const auto openHistory = [&] {
        history = std::make_unique<HistoryStore>(HistoryStore::defaultFile(), historyClocks.utcMilliseconds());
        recorder = std::make_unique<HistoryRecorder>(*history, historyClocks);
        step("history opened");
    };
    if (historyFirst)
        openHistory();

    SystemClock clock;
    RandomSource random(RandomSource::seedFromClock());
    TrainerState state;
    ResultsLog resultsLog(ResultsLog::defaultFile());
    if (windowParts) {
        // The three fonts, down to a text's glyphs: what fontconfig and FreeType do first.
        for (const QFont &font : {windowFont(), labelFont(), titleFont()})
            QFontMetrics(font).horizontalAdvance(QStringLiteral("Questions: 0, Justes: 0"));
        step("window part: fonts resolved, glyphs rasterised");
        drawAnswerGridPicture();
        glyphPixmap(drawQuestionGlyph());
        glyphPixmap(drawStopGlyph());
        glyphPixmap(drawLoudspeakerGlyph());
        glyphPixmap(drawCloseGlyph());
        step("window part: grid picture and button glyphs drawn");
        {
            // What the first frame does not show: a popup menu like the settings menu.
            QMenu menu;
            for (int i = 0; i < 16; ++i)
                menu.addAction(QStringLiteral("Accords parfaits et renversements"))->setCheckable(true);
            menu.ensurePolished();
        }
        step("window part: a popup menu of 16 entries built");
    }
    auto form = std::make_unique<TForm1>(state, clock, random, resultsLog, regionalSettingsFromLocale());
    form->centreOnScreen();
    step("window built (fonts, grid, glyphs)");
    OutputPort &port = output->port();
    step("output's answer taken");
    auto midi = std::make_unique<TMidi>(port, PacedSleep(), random, showNoDeviceBox);
    Midi = midi.get();
    step("output open");
    form->show();
    step("shown");
    QTimer::singleShot(0, [] { step("first event loop turn"); });
    // As the trainer's DeferredHistory: after the expose event that paints the first frame.
    struct ExposeFilter : QObject {
        std::function<void()> exposed;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() && exposed) {
                step("first frame (exposed)");
                QTimer::singleShot(0, exposed);
                exposed = nullptr;
            }
            return false;
        }
    } filter;
    if (!historyFirst) {
        filter.exposed = openHistory;
        form->windowHandle()->installEventFilter(&filter);
    }
    const int exitCode = QApplication::exec();
    Midi->Close();
    Midi = nullptr;
    midi.reset();
    form.reset();
    return exitCode;
}
