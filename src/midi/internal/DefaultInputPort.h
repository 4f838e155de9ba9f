// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's input as the sound module makes it (RtMidi); tests link it directly.
#pragma once

#include "midi/InputPort.h"

namespace accords {

// openInputPort and listMidiInputPorts (midi/InputPort.h) without the module: RtMidiInPort.
std::unique_ptr<InputPort> openRtMidiInputPort(const std::string &name, InputReceiver receiver);
std::vector<std::string> listRtMidiInputPorts();

} // namespace accords
