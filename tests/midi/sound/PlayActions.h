// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The actions that the sound tests' helper programs take from their command line:
// block NOTES MS | arpeggio NOTES MS | wait MS | program N (1..128, channel 1), played
// through TMidi with real waits; keys NOTES MS, the notes struck together as a keyboard's
// keys are (sent at once to the port, outside TMidi's timed messages), held, and released.

#include "midi/OutputPort.h"
#include "midi/Sleep.h"
#include "midi/ShortMessage.h"
#include "midi/TMidi.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace accords::sound {

inline double monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Plays the actions in order; with `printStarts`, prints "start ACTION SECONDS" on the
// monotonic clock just before each play, followed by what `outputState` says when given.
// False, after naming it on stderr, at the first action that cannot be read.
inline bool playActions(TMidi &midi, const std::vector<std::string> &actions, bool printStarts,
                        const std::function<std::string()> &outputState = {}, OutputPort *keys = nullptr)
{
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const std::string &action = actions[i];
        if ((action == "block" || action == "arpeggio" || (action == "keys" && keys)) && i + 2 < actions.size()) {
            const std::string notes = actions[i + 1];
            const int milliseconds = std::atoi(actions[i + 2].c_str());
            i += 2;
            if (printStarts) {
                const double now = monotonicSeconds();
                std::printf("start %s %.6f%s\n", action.c_str(), now,
                            outputState ? (" " + outputState()).c_str() : "");
                std::fflush(stdout);
            }
            if (action == "keys") {
                for (std::size_t n = 0; n + 1 < notes.size(); n += 2)
                    keys->sendNow(ShortMessage::noteOn(static_cast<std::uint8_t>(std::atoi(notes.substr(n, 2).c_str()))));
                sleepForReal(milliseconds);
                for (std::size_t n = 0; n + 1 < notes.size(); n += 2)
                    keys->sendNow(ShortMessage::noteOff(static_cast<std::uint8_t>(std::atoi(notes.substr(n, 2).c_str()))));
            } else if (action == "block")
                midi.PlayBlock(notes, milliseconds);
            else
                midi.PlayArpeggio(notes, milliseconds);
        } else if (action == "wait" && i + 1 < actions.size()) {
            sleepForReal(std::atoi(actions[++i].c_str()));
        } else if (action == "program" && i + 1 < actions.size()) {
            midi.SendShort(ShortMessage::programChange(std::atoi(actions[++i].c_str())));
        } else {
            std::fprintf(stderr, "cannot read the action %s\n", action.c_str());
            return false;
        }
    }
    return true;
}

} // namespace accords::sound
