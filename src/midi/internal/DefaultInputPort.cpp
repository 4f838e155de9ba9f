// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's input inside the sound module: an RtMidi input port.
#include "midi/internal/DefaultInputPort.h"

#include "midi/internal/rtmidi/RtMidiInPort.h"

namespace accords {

std::unique_ptr<InputPort> openRtMidiInputPort(const std::string &name, InputReceiver receiver)
{
    return std::make_unique<RtMidiInPort>(name, std::move(receiver));
}

std::vector<std::string> listRtMidiInputPorts() { return RtMidiInPort::listPorts(); }

} // namespace accords
