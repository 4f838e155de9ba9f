// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/InputPort.h"

#include "midi/internal/RtMidiInPort.h"

namespace accords {

std::unique_ptr<InputPort> openInputPort(const std::string &name, InputReceiver receiver)
{
    return std::make_unique<RtMidiInPort>(name, std::move(receiver));
}

std::vector<std::string> listMidiInputPorts() { return RtMidiInPort::listPorts(); }

} // namespace accords
