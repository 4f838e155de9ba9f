// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module's one exported symbol, over the ports that it links in.
#include "midi/SoundEntryPoints.h"
#include "midi/internal/DefaultInputPort.h"
#include "midi/internal/DefaultOutputPort.h"

namespace {

const accords::SoundEntryPoints entryPoints{
    accords::SoundEntryPointsVersion,
    [](const std::string &midiPort, const std::string &soundfont) { return accords::makeOutputPort(midiPort, soundfont); },
    [] { return accords::listMidiPorts(); },
    [](const std::string &name, accords::InputReceiver receiver) {
        return accords::openRtMidiInputPort(name, std::move(receiver));
    },
    [] { return accords::listRtMidiInputPorts(); },
};

} // namespace

extern "C" __attribute__((visibility("default"))) const accords::SoundEntryPoints *accords_sound_entry_points()
{
    return &entryPoints;
}
