// SPDX-License-Identifier: GPL-3.0-or-later
// Plays chords through TMidi and the FluidSynth port, with real waits, for the sound tests.
//
//   accords_midi_play [--driver NAME]... [--soundfont PATH] [--set NAME=TEXT]
//                     [--setint NAME=N] [--setnum NAME=X] [--idle-stop MS] ACTION...
//   ACTION: block NOTES MS | arpeggio NOTES MS | keys NOTES MS | wait MS | program N
//
// Prints "driver NAME" once the output is open, then its period and real-time priority,
// and "start ACTION SECONDS running|stopped" on the monotonic clock just before each play
// action, with the state of the audio output; at the end the dropouts and late messages that
// the synth's clock counted, and the period then.
// The audio output keeps running unless --idle-stop gives the quiet time after which it
// stops, as in the trainer. Exits with 3 when there is no output.

#include "PlayActions.h"

#include "base/RandomSource.h"
#include "midi/PacedSleep.h"
#include "midi/TMidi.h"
#include "midi/internal/FluidSynthPort.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: accords_midi_play [--driver NAME]... [--soundfont PATH] [--set NAME=TEXT] "
                         "[--setint NAME=N] [--setnum NAME=X] [--idle-stop MS] "
                         "(block NOTES MS | arpeggio NOTES MS | keys NOTES MS | wait MS | program N)...\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace accords;
    FluidSynthPort::Options options;
    options.idle.quiet = std::chrono::milliseconds(0);
    std::vector<std::string> drivers;
    std::vector<std::string> actions;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        auto split = [](const std::string &text) {
            const auto equals = text.find('=');
            return std::pair{text.substr(0, equals), equals == std::string::npos ? std::string{} : text.substr(equals + 1)};
        };
        if (argument == "--driver" && hasValue) {
            drivers.emplace_back(argv[++i]);
        } else if (argument == "--soundfont" && hasValue) {
            options.soundfont = argv[++i];
        } else if (argument == "--set" && hasValue) {
            auto [name, value] = split(argv[++i]);
            options.stringSettings[name] = value;
        } else if (argument == "--setint" && hasValue) {
            auto [name, value] = split(argv[++i]);
            options.intSettings[name] = std::atoi(value.c_str());
        } else if (argument == "--setnum" && hasValue) {
            auto [name, value] = split(argv[++i]);
            double number = 0;
            std::from_chars(value.data(), value.data() + value.size(), number);
            options.numberSettings[name] = number;
        } else if (argument == "--idle-stop" && hasValue) {
            options.idle.quiet = std::chrono::milliseconds(std::atoi(argv[++i]));
        } else if (argument.rfind("--", 0) == 0) {
            return usage();
        } else {
            actions.push_back(argument);
        }
    }
    if (!drivers.empty())
        options.audioDrivers = drivers;

    FluidSynthPort port(options);
    RandomSource random(1);
    bool noDevice = false;
    // The program's own wait: an arpeggio's notes keep their deadlines.
    TMidi midi(port, PacedSleep(), random, [&noDevice] { noDevice = true; });
    if (noDevice || midi.OpenResult != 0) {
        std::fprintf(stderr, "accords_midi_play: no output (open result %d)\n", static_cast<int>(midi.OpenResult));
        midi.Close();
        return 3;
    }
    std::printf("driver %s\nperiod %d frames, real-time priority %d\n", port.audioDriver().c_str(), port.periodSize(),
                port.realtimePriority());
    std::fflush(stdout);

    const auto outputState = [&port] { return std::string(port.audioRunning() ? "running" : "stopped"); };
    const int status = sound::playActions(midi, actions, true, outputState, &port) ? 0 : usage();
    midi.Close();
    std::printf("dropouts %d, late messages %d, period %d frames\n", port.dropouts(), port.lateMessages(),
                port.periodSize());
    return status;
}
