// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown order: once Qt has started, the MIDI output starts on a thread of
// its own that opens the sound module, while the window is built; nothing is shown before
// the output has answered whether it can sound, so its "no device" box comes before the
// window; the soundfont loads after that answer, on the output's thread, and the history
// opens after the window's first frame. At the end the MIDI output is silenced and closed
// before the window is destroyed. One function for each way of running.
#include "app/CommandLine.h"
#include "app/DeferredHistory.h"
#include "base/Clock.h"
#include "base/RandomSource.h"
#include "history/progression/DictationHistoryKeeper.h"
#include "history/progression/ProgressionHistory.h"
#include "history/progression/ProgressionHistoryKeeper.h"
#include "midi/InputPort.h"
#include "midi/OutputStart.h"
#include "midi/PacedSleep.h"
#include "midi/SharedOutputPort.h"
#include "midi/ShortMessage.h"
#include "midi/SoundModule.h"
#include "midi/TMidi.h"
#include "results/ResultsLog.h"
#include "trainer/FullSettings.h"
#include "trainer/progression/PlaybackScheduler.h"
#include "trainer/progression/ScheduledProgressionSound.h"
#include "trainer/TrainerState.h"
#include "ui/full/DayProgressions.h"
#include "ui/full/DaySessionMode.h"
#include "ui/full/DaySessionSettings.h"
#include "ui/full/FullMode.h"
#include "ui/full/SettingsFile.h"
#include "ui/keyboard/KeyboardAnswers.h"
#include "ui/keyboard/MidiKeyboard.h"
#include "ui/learning/LearningMode.h"
#include "ui/platform/LocaleRegionalSettings.h"
#include "ui/platform/NoDeviceBox.h"
#include "ui/platform/QtTranslation.h"
#include "ui/platform/ScreenScaling.h"
#include "ui/progressions/DictationPanel.h"
#include "ui/progressions/ProgressionsEntry.h"
#include "ui/progressions/ProgressionSettingsFile.h"
#include "ui/progressions/ProgressionWindow.h"
#include "ui/statistics/StatisticsWindow.h"
#include "ui/trainer/pictures/ProgramIcon.h"
#include "devoirs/DevoirFile.h"
#include "devoirs/DevoirSession.h"
#include "ui/devoirs/ClassWindow.h"
#include "ui/devoirs/DevoirDialog.h"
#include "ui/devoirs/DevoirExerciseRunner.h"
#include "ui/devoirs/DevoirWindow.h"
#include "ui/devoirs/DrillChoice.h"
#include "ui/trainer/TForm1.h"

#include <QApplication>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace accords {
namespace {

// --help, --version, --list-midi-ports and a wrong command line: no window, no sound.
int runWithoutWindow(const CommandLine &options)
{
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
        const std::vector<std::string> outputs = sound->listMidiPorts();
        const std::vector<std::string> inputs = listMidiInputPorts();
        for (const std::string &name : outputs)
            std::printf("%s\n", name.c_str());
        for (const std::string &name : inputs)
            std::printf("entrée %s\n", name.c_str());
        if (outputs.empty() && inputs.empty())
            std::printf("Aucun port MIDI\n");
        return 0;
    }
    case CommandLine::Action::Stats:
    case CommandLine::Action::Run:
    case CommandLine::Action::Progressions:
    case CommandLine::Action::Devoir:
    case CommandLine::Action::NewDevoir:
    case CommandLine::Action::Class:
        break;
    }
    return 0;
}

// --stats: the statistics window alone, without sound.
int runStatistics(HistoryStore &history, const HistoryClocks &historyClocks)
{
    StatisticsWindow statistics(history, regionalSettingsFromLocale().decimalSeparator,
                                historyClocks.utcMilliseconds());
    statistics.show();
    return QApplication::exec();
}

// Every chord of the progression exercise goes into the history as it is answered. The
// history opens at the first chord answered, if not before.
ProgressionHistoryKeeper keepProgressions(DeferredHistory &history, const HistoryClocks &historyClocks)
{
    return ProgressionHistoryKeeper([&history]() -> HistoryStore & { return history.store(); },
                                    [&historyClocks] { return historyClocks.utcMilliseconds(); });
}

// The progression exercise plays on the scheduler's thread, into the output shared with the
// window's thread.
PlaybackScheduler::Send sendNotes(OutputPort &port)
{
    return [&port](int note, bool on) {
        const auto number = static_cast<std::uint8_t>(note);
        port.sendShort(on ? ShortMessage::noteOn(number) : ShortMessage::noteOff(number));
    };
}

// The progressions' seed: ACCORDS_PROGRESSION_SEED (a number) when set, so that an end-to-end
// scenario hears the same progressions in two runs; else the clock.
std::uint32_t progressionSeed()
{
    const char *fixed = std::getenv("ACCORDS_PROGRESSION_SEED");
    std::uint32_t seed = 0;
    if (fixed && std::from_chars(fixed, fixed + std::strlen(fixed), seed).ec == std::errc())
        return seed;
    return RandomSource::seedFromClock();
}

// Every dictation goes into the history from its first note written, and again at each change.
std::unique_ptr<DictationHistoryKeeper> keepDictations(DeferredHistory &history, const HistoryClocks &historyClocks)
{
    return std::make_unique<DictationHistoryKeeper>([&history]() -> HistoryStore & { return history.store(); },
                                                    [&historyClocks] { return historyClocks.utcMilliseconds(); });
}

// The specified box first; then, on standard error, why nothing sounds (no audio output, the
// soundfont, the MIDI port named), in every run. A missing sound module has said so already.
std::function<void()> noDeviceReport(const OutputPort &port)
{
    return [&port] {
        showNoDeviceBox();
        if (const std::string why = port.silenceReason(); !why.empty())
            std::fprintf(stderr, "accords : %s\n", why.c_str());
    };
}

// --progressions: the exercise "Enchaînements" alone, in the trainer's instrument (the one
// the full trainer keeps); its settings are kept in the settings file. A MIDI keyboard
// (--midi-input, or the one the full trainer keeps) answers it.
int runProgressions(const CommandLine &options, OutputStart &output, DeferredHistory &history,
                    const HistoryClocks &historyClocks)
{
    SystemClock clock;
    RandomSource random(progressionSeed());
    const SettingsFile settings(SettingsFile::defaultPath());
    const std::string keyboardName = options.midiInput.empty() ? settings.midiInput() : options.midiInput;
    // Nothing shows before the output's answer: without a device its box comes first.
    OutputPort &port = output.port();
    // The progression's notes go to the output from the scheduler's thread, the keyboard's
    // from the input's own thread: through one lock.
    SharedOutputPort shared(port);
    auto midi = std::make_unique<TMidi>(shared, PacedSleep(), random, noDeviceReport(port));
    Midi = midi.get();
    const int program = settings.load().program;
    if (program != 1)
        Midi->SendShort(ShortMessage::programChange(program));
    int exitCode = 0;
    {
        PlaybackScheduler scheduler(sendNotes(shared));
        ScheduledProgressionSound sound(scheduler, random);
        ProgressionHistoryKeeper keeper = keepProgressions(history, historyClocks);
        const std::unique_ptr<DictationHistoryKeeper> dictationKeeper = keepDictations(history, historyClocks);
        ProgressionSettingsFile settingsFile(SettingsFile::defaultPath());
        ProgressionWindow window(sound, clock, random, regionalSettingsFromLocale().decimalSeparator, &settingsFile);
        window.addProgressionObserver(keeper);
        window.dictationPanel()->exercise().addObserver(*dictationKeeper);
        if (options.dictation)
            window.dictationPanel()->setDictationMode(true);
        // "Tonalités et formules…": one's own choice drilled, kept in the settings file.
        DrillChoice drill(window, random, SettingsFile::defaultPath());
        std::unique_ptr<MidiKeyboard> keyboard;
        if (!keyboardName.empty()) {
            keyboard = std::make_unique<MidiKeyboard>(window, shared, clock, MidiKeyboard::System{});
            keyboard->open(keyboardName);
        }
        window.show();
        history.openAfterFirstFrame(window);
        exitCode = QApplication::exec();
        // The keyboard's thread stops before the window and the output it plays into go.
        keyboard.reset();
    }
    Midi->Close();
    Midi = nullptr;
    midi.reset();
    return exitCode;
}

// --classe DOSSIER: the copies of one devoir in a folder, side by side; no sound.
int runClass(const CommandLine &options)
{
    ClassWindow window(ClassWindow::read(QString::fromStdString(options.classFolder)),
                       regionalSettingsFromLocale().decimalSeparator);
    window.show();
    return QApplication::exec();
}

// What a devoir's parts run in: the trainer's window (shown only for an Accords part), the
// window "Enchaînements" made for each of the others, and every answer in the history as usual.
struct DevoirStage {
    SystemClock clock;
    RandomSource random{RandomSource::seedFromClock()};
    TrainerState state;
    ResultsLog resultsLog{ResultsLog::defaultFile()};
    std::unique_ptr<TForm1> form;
    std::unique_ptr<SharedOutputPort> shared;
    std::unique_ptr<TMidi> midi;
    std::unique_ptr<PlaybackScheduler> scheduler;
    std::unique_ptr<ScheduledProgressionSound> sound;
    std::unique_ptr<ProgressionHistoryKeeper> progressionHistory;
    std::unique_ptr<DevoirExerciseRunner> runner;

    DevoirStage(OutputStart &output, DeferredHistory &history,
                const HistoryClocks &historyClocks)
    {
        form = std::make_unique<TForm1>(state, clock, random, resultsLog, regionalSettingsFromLocale());
        form->addTrainerObserver(history);
        OutputPort &port = output.port();
        shared = std::make_unique<SharedOutputPort>(port);
        midi = std::make_unique<TMidi>(*shared, PacedSleep(), random, noDeviceReport(port));
        Midi = midi.get();
        scheduler = std::make_unique<PlaybackScheduler>(sendNotes(*shared));
        sound = std::make_unique<ScheduledProgressionSound>(*scheduler, random);
        progressionHistory = std::make_unique<ProgressionHistoryKeeper>(keepProgressions(history, historyClocks));
        form->centreOnScreen();
        DevoirExerciseRunner::Services services;
        services.trainer = form.get();
        HistoryRecorder *recorder = &history.recorder();
        // The part's instrument on channel 1; its instrument and personal set in the history.
        services.chordsPartStarting = [recorder](const DevoirPart &part) {
            Midi->SendShort(ShortMessage::programChange(part.program));
            recorder->setInstrument(part.program - 1);
            recorder->setChordSet(chordSetText(part.series.chordSet));
        };
        services.progressionSound = sound.get();
        services.clock = &clock;
        services.random = &random;
        services.decimalSeparator = regionalSettingsFromLocale().decimalSeparator;
        ProgressionHistoryKeeper *keeper = progressionHistory.get();
        services.prepareProgressions = [keeper](ProgressionWindow &window) { window.addProgressionObserver(*keeper); };
        services.dictationHistory = keepDictations(history, historyClocks);
        runner = std::make_unique<DevoirExerciseRunner>(std::move(services));
    }

    ~DevoirStage()
    {
        runner.reset();
        form.reset();
        Midi->Close();
        Midi = nullptr;
        midi.reset();
    }
};

// --devoir FICHIER: the devoir's window; each part in its exercise's own window, the copy
// beside the results file.
int runDevoir(const CommandLine &options, OutputStart &output, DeferredHistory &history,
              const HistoryClocks &historyClocks)
{
    const DevoirFileReading reading = readDevoirFile(std::filesystem::path(options.devoirFile));
    if (!reading.devoir) {
        std::fprintf(stderr, "accords : %s\n", reading.error.c_str());
        QMessageBox::critical(nullptr, QStringLiteral("Devoir"), QString::fromStdString(reading.error));
        return 1;
    }
    DevoirStage stage(output, history, historyClocks);
    DevoirSession session(*reading.devoir, reading.digest, ResultsLog::defaultFile().parent_path() / "Devoirs",
                          stage.clock);
    DevoirWindow window(session, *stage.runner, regionalSettingsFromLocale().decimalSeparator,
                        SettingsFile::defaultPath(), reading.notes);
    window.show();
    history.openAfterFirstFrame(window);
    const int exitCode = QApplication::exec();
    history.recorder().programEnding(stage.state);
    return exitCode;
}

// A part previewed: one question of it in its exercise's window, its copy thrown away.
std::function<void(const DevoirPart &)> previewPart(DevoirPartRunner &runner)
{
    auto copyPart = std::make_shared<CopyPart>();
    return [&runner, copyPart](const DevoirPart &part) {
        runner.stopPart();
        *copyPart = CopyPart{};
        copyPart->kind = part.kind;
        runner.runPart(part, *copyPart, {}, {});
    };
}

// --devoir-nouveau: "Créer un devoir…" alone, its previews in the exercises' windows.
int runNewDevoir(OutputStart &output, DeferredHistory &history,
                 const HistoryClocks &historyClocks)
{
    DevoirStage stage(output, history, historyClocks);
    DevoirDialog dialog(previewPart(*stage.runner));
    dialog.show();
    const int exitCode = QApplication::exec();
    history.recorder().programEnding(stage.state);
    return exitCode;
}

// "Créer un devoir…" and "Corriger une classe…", the last entries of the full trainer's
// settings menu.
void addDevoirEntries(TForm1 &Form1, DevoirPartRunner &runner)
{
    QAction *create = Form1.addSettingsEntry(QStringLiteral("Créer un devoir…"), QStringLiteral("creerDevoir"));
    QObject::connect(create, &QAction::triggered, &Form1, [&Form1, &runner] {
        auto *dialog = new DevoirDialog(previewPart(runner), &Form1);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    QAction *correct = Form1.addSettingsEntry(QStringLiteral("Corriger une classe…"), QStringLiteral("corrigerClasse"));
    QObject::connect(correct, &QAction::triggered, &Form1, [&Form1] {
        const QString folder = QFileDialog::getExistingDirectory(&Form1, QStringLiteral("Corriger une classe"), QDir::homePath());
        if (folder.isEmpty())
            return;
        auto *window = new ClassWindow(ClassWindow::read(folder), regionalSettingsFromLocale().decimalSeparator, &Form1);
        window->setWindowFlag(Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    });
}

// The additions of --full, set beside the window; without --full no settings file is read
// or written.
struct FullTrainer {
    std::unique_ptr<SettingsFile> settingsFile;
    std::unique_ptr<FullMode> fullMode;
    std::unique_ptr<StatisticsWindow> statistics;
    std::unique_ptr<LearningMode> learningMode;
    std::unique_ptr<PlaybackScheduler> progressionScheduler;
    std::unique_ptr<ScheduledProgressionSound> progressionSound;
    std::unique_ptr<ProgressionHistoryKeeper> progressionHistory;
    std::unique_ptr<DictationHistoryKeeper> dictationHistory;
    std::unique_ptr<ProgressionSettingsFile> progressionSettings;
    // Before the entry: the window it observes goes first.
    std::unique_ptr<DayProgressions> dayProgressions;
    std::unique_ptr<ProgressionsEntry> progressions;
    std::unique_ptr<DaySessionMode> daySession;
    std::unique_ptr<DevoirExerciseRunner> devoirRunner; // the previews of "Créer un devoir…"
};

void startFullTrainer(FullTrainer &full, TForm1 &Form1, TrainerState &state, OutputPort &port,
                      DeferredHistory &deferredHistory, const HistoryClocks &historyClocks, const Clock &clock,
                      RandomSource &random)
{
    // Its learning aids read the history as they start: it opens here.
    HistoryStore &history = deferredHistory.store();
    HistoryRecorder &recorder = deferredHistory.recorder();
    full.settingsFile = std::make_unique<SettingsFile>(SettingsFile::defaultPath());
    full.fullMode = std::make_unique<FullMode>(Form1, state, port, *full.settingsFile, random);
    // The history hears of the instrument and of the personal set before their first question.
    recorder.setInstrument(full.fullMode->program() - 1);
    recorder.setChordSet(chordSetText(full.fullMode->chordSet()));
    QObject::connect(full.fullMode.get(), &FullMode::programChanged,
                     [&recorder](int program) { recorder.setInstrument(program - 1); });
    QObject::connect(full.fullMode.get(), &FullMode::chordSetChanged,
                     [&recorder](const QString &chordSet) { recorder.setChordSet(chordSet.toStdString()); });
    full.learningMode = std::make_unique<LearningMode>(Form1, state, history, recorder, random, [&] {
        if (!full.statistics) {
            // A window of the trainer's: closing the trainer still ends the program.
            full.statistics = std::make_unique<StatisticsWindow>(
                history, regionalSettingsFromLocale().decimalSeparator, historyClocks.utcMilliseconds(), &Form1);
            full.statistics->setWindowFlag(Qt::Window);
        } else {
            full.statistics->refresh();
        }
        full.statistics->show();
        full.statistics->raise();
        full.statistics->activateWindow();
    });
    // port is shared (SharedOutputPort): the trainer plays on this thread, the progressions on
    // their scheduler's.
    full.progressionScheduler = std::make_unique<PlaybackScheduler>(sendNotes(port));
    full.progressionSound = std::make_unique<ScheduledProgressionSound>(*full.progressionScheduler, random);
    full.progressionHistory =
        std::make_unique<ProgressionHistoryKeeper>(keepProgressions(deferredHistory, historyClocks));
    full.progressionSettings = std::make_unique<ProgressionSettingsFile>(SettingsFile::defaultPath());
    full.progressions = std::make_unique<ProgressionsEntry>(
        Form1, *full.progressionSound, clock, random, regionalSettingsFromLocale().decimalSeparator,
        full.progressionSettings.get(), full.progressionHistory.get());
    full.dictationHistory = keepDictations(deferredHistory, historyClocks);
    full.progressions->setDictationObserver(full.dictationHistory.get());
    // The round's new entries come after the 18 entries of the menu, in this order:
    // "Enchaînements…" (above), "Choix des accords…", "Clavier MIDI…" (startKeyboard), then
    // "Séance du jour" (startDaySession).
    full.fullMode->addChordSetEntry();
    // "Tonalités et formules…" in the window "Enchaînements" once it is made.
    ProgressionsEntry *entry = full.progressions.get();
    QObject::connect(entry->entry(), &QAction::triggered, entry, [entry, &random] {
        ProgressionWindow *window = entry->window();
        if (window && !window->findChild<DrillChoice *>())
            DrillChoice::attach(*window, random, SettingsFile::defaultPath());
    });
}

// --midi-input, or with --full the input kept: chords played answer; the entry "Clavier MIDI…"
// comes last in the settings menu of --full. The command line's input wins for this run.
std::unique_ptr<MidiKeyboard> startKeyboard(const CommandLine &options, TForm1 &Form1, TrainerState &state,
                                            OutputPort &output, const Clock &clock, SettingsFile *settingsFile,
                                            HistoryRecorder &recorder)
{
    auto keyboard = std::make_unique<MidiKeyboard>(Form1, state, output, clock);
    keyboard->answers().setNotesObserver([&recorder](const std::vector<int> &notes) { recorder.notesPlayed(notes); });
    if (settingsFile)
        keyboard->addMenuEntry(*settingsFile);
    keyboard->open(options.midiInput.empty() && settingsFile ? settingsFile->midiInput() : options.midiInput);
    return keyboard;
}

// "Séance du jour", the menu's 22nd entry, after "Clavier MIDI…".
void startDaySession(FullTrainer &full, TForm1 &Form1, DeferredHistory &deferredHistory,
                    const HistoryClocks &historyClocks, RandomSource &random)
{
    const auto later = [&Form1](int milliseconds, std::function<void()> task) {
        QTimer::singleShot(milliseconds, &Form1, std::move(task));
    };
    DayProgressions::Services progressions;
    progressions.nowUtcMs = historyClocks.utcMilliseconds;
    progressions.perSession = [&full] { return loadProgressionsPerSession(full.settingsFile->path()); };
    progressions.exercise = [&full] { return full.progressionSettings->load(); };
    progressions.openWindow = [&full] {
        full.progressions->open();
        return full.progressions->window();
    };
    progressions.later = later;
    full.dayProgressions = std::make_unique<DayProgressions>(deferredHistory.store(), random, std::move(progressions));

    DaySessionMode::Services services;
    services.planProgressions = [&full] { return full.dayProgressions->planToday(); };
    services.askProgressions = [&full] { full.dayProgressions->askPlanned(); };
    services.nowUtcMs = historyClocks.utcMilliseconds;
    services.settings = [&full] { return loadDaySessionSettings(full.settingsFile->path()); };
    services.shortDateFormat = regionalSettingsFromLocale().shortDateFormat;
    services.later = [&Form1](int milliseconds, std::function<void()> task) {
        QTimer::singleShot(milliseconds, &Form1, std::move(task));
    };
    services.personalSet = [&full] { return full.fullMode->chordSet(); };
    services.decimalSeparator = regionalSettingsFromLocale().decimalSeparator;
    full.daySession = std::make_unique<DaySessionMode>(Form1, deferredHistory.store(), std::move(services));
}

// The trainer: the one TrainerState, the window, the MIDI output, the history's recorder.
int runTrainer(const CommandLine &options, OutputStart &output, DeferredHistory &history,
               const HistoryClocks &historyClocks)
{
    SystemClock clock;
    RandomSource random(RandomSource::seedFromClock());
    TrainerState state;
    ResultsLog resultsLog(ResultsLog::defaultFile());

    TForm1 Form1(state, clock, random, resultsLog, regionalSettingsFromLocale());
    Form1.addTrainerObserver(history);

    // Nothing shows before the output's answer: without a device its box comes first.
    OutputPort &port = output.port();
    // A MIDI keyboard's notes are passed on to the output from the input's own thread, while
    // the trainer plays on this one: then both go through one lock.
    const bool keyboardPossible = options.full || !options.midiInput.empty();
    std::unique_ptr<SharedOutputPort> sharedPort;
    if (keyboardPossible)
        sharedPort = std::make_unique<SharedOutputPort>(port);
    OutputPort &shared = sharedPort ? *sharedPort : port;
    auto midi = std::make_unique<TMidi>(shared, PacedSleep(), random, noDeviceReport(port));
    Midi = midi.get();

    FullTrainer full;
    if (options.full)
        startFullTrainer(full, Form1, state, shared, history, historyClocks, clock, random);
    std::unique_ptr<MidiKeyboard> keyboard;
    if (keyboardPossible)
        keyboard = startKeyboard(options, Form1, state, shared, clock, full.settingsFile.get(), history.recorder());
    // While "Enchaînements" is the active window, the chords played answer it.
    if (keyboard && full.progressions)
        keyboard->answers().setProgressionWindow([&full] { return full.progressions->window(); });
    if (options.full) {
        startDaySession(full, Form1, history, historyClocks, random);
        DevoirExerciseRunner::Services services;
        services.progressionSound = full.progressionSound.get();
        services.clock = &clock;
        services.random = &random;
        services.decimalSeparator = regionalSettingsFromLocale().decimalSeparator;
        ProgressionHistoryKeeper *keeper = full.progressionHistory.get();
        services.prepareProgressions = [keeper](ProgressionWindow &window) { window.addProgressionObserver(*keeper); };
        services.dictationHistory = keepDictations(history, historyClocks);
        full.devoirRunner = std::make_unique<DevoirExerciseRunner>(std::move(services));
        addDevoirEntries(Form1, *full.devoirRunner);
    }
    Form1.centreOnScreen();
    Form1.show();
    history.openAfterFirstFrame(Form1);
    // --today: the day's session starts once the window shows.
    if (options.today)
        QTimer::singleShot(0, &Form1, [&full] { full.daySession->start(); });
    const int exitCode = QApplication::exec();
    history.recorder().programEnding(state);

    // The keyboard's thread stops before the output it plays into goes.
    keyboard.reset();
    Midi->Close();
    Midi = nullptr;
    midi.reset();
    return exitCode;
}

} // namespace
} // namespace accords

int main(int argc, char **argv)
{
    using namespace accords;

    // A pipe or socket whose reader went away (a JACK server stopping under its client) must
    // not end the program: each write then fails with EPIPE where it is made.
    std::signal(SIGPIPE, SIG_IGN);

    // Options are read before anything else so that a wrong one stops the program before
    // any window or sound.
    const CommandLine options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (options.action != CommandLine::Action::Run && options.action != CommandLine::Action::Stats
        && options.action != CommandLine::Action::Progressions && options.action != CommandLine::Action::Devoir
        && options.action != CommandLine::Action::NewDevoir && options.action != CommandLine::Action::Class)
        return runWithoutWindow(options);

    turnOffScreenScaling();
    // Before any thread, for the runs with sound: the sound libraries' writes to the
    // environment, made later on the output's thread, then only replace a value (OutputStart.h).
    if (options.action != CommandLine::Action::Stats)
        setSoundEnvironment();

    QApplication application(argc, argv);
    // Then the trainer's sound output starts on a thread of its own: the sound module and the
    // synth load while the window is built. Not before: the module's forty libraries would
    // load while Qt loads its platform plugin, and one waits for the other.
    std::optional<OutputStart> output;
    if (options.action != CommandLine::Action::Stats && options.action != CommandLine::Action::Class)
        output.emplace(options.midiPort, options.soundfont);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawProgramIcon(32))));
    // Qt's standard dialogs and buttons in the user's language (the file dialog of
    // "Exporter…"); the trainer's own texts are French whatever the locale.
    installQtTranslation();

    // The history of answers; a failure is said on standard error and changes nothing else.
    // The trainer opens it after its window's first frame, or at its first event if sooner.
    const HistoryClocks historyClocks = HistoryClocks::system();
    DeferredHistory history(historyClocks);
    if (options.action == CommandLine::Action::Stats)
        return runStatistics(history.store(), historyClocks);
    if (options.action == CommandLine::Action::Class)
        return runClass(options);
    if (options.action == CommandLine::Action::Devoir)
        return runDevoir(options, *output, history, historyClocks);
    if (options.action == CommandLine::Action::NewDevoir)
        return runNewDevoir(*output, history, historyClocks);
    if (options.action == CommandLine::Action::Progressions)
        return runProgressions(options, *output, history, historyClocks);
    return runTrainer(options, *output, history, historyClocks);
}
