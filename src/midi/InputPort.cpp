// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard's input through the sound module, which links RtMidi.
#include "midi/InputPort.h"

#include "midi/SoundModule.h"

namespace accords {

namespace {

// Where the sound module cannot be opened (which it has said): no input.
class ClosedInputPort final : public InputPort {
public:
    bool isOpen() const override { return false; }
    std::string portName() const override { return {}; }
};

} // namespace

std::unique_ptr<InputPort> openInputPort(const std::string &name, InputReceiver receiver)
{
    if (const SoundModule *module = SoundModule::open())
        return module->openInputPort(name, std::move(receiver));
    return std::make_unique<ClosedInputPort>();
}

std::vector<std::string> listMidiInputPorts()
{
    if (const SoundModule *module = SoundModule::open())
        return module->listMidiInputPorts();
    return {};
}

} // namespace accords
