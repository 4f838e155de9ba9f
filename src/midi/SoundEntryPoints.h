// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound module (accords_sound.so) offers the program that opens it.
#pragma once

#include "midi/InputPort.h"
#include "midi/OutputPort.h"

#include <memory>
#include <string>
#include <vector>

namespace accords {

// The module and the program are built together, so C++ types cross between them; the
// version only guards against a module left over from another build of the program.
struct SoundEntryPoints {
    int version;
    // The output that the command line asks for (see internal/DefaultOutputPort.h).
    std::unique_ptr<OutputPort> (*makeOutputPort)(const std::string &midiPort, const std::string &soundfont);
    // The external MIDI ports, "alsa:NAME" or "jack:NAME" each.
    std::vector<std::string> (*listMidiPorts)();
    // The keyboard's input (see midi/InputPort.h).
    std::unique_ptr<InputPort> (*openInputPort)(const std::string &name, InputReceiver receiver);
    std::vector<std::string> (*listMidiInputPorts)();
};

constexpr int SoundEntryPointsVersion = 4; // 3: OutputPort::waitUntilReady, 4: sendNow
// The module's one exported symbol: a function returning its SoundEntryPoints.
constexpr const char *SoundEntryPointsSymbol = "accords_sound_entry_points";
using SoundEntryPointsFunction = const SoundEntryPoints *();

} // namespace accords
