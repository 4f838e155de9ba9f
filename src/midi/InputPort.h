// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI input that a keyboard plays into, and how one is found by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace accords {

// Receives each channel message of the input, packed as ShortMessage packs them (status in the
// low byte), on the input's own thread.
using InputReceiver = std::function<void(std::uint32_t message)>;

// An open MIDI input, or one that could not be opened. No message reaches the receiver once
// the port is destroyed.
class InputPort {
public:
    virtual ~InputPort() = default;

    // Whether the port was found and opened.
    virtual bool isOpen() const = 0;
    // The full name of the port that was opened, as listMidiInputPorts names it.
    virtual std::string portName() const = 0;
};

// The input named as --midi-input takes it ("jack:NAME" for JACK, "alsa:NAME" or NAME for the
// ALSA sequencer; the full name or a part that names one port only), opened at once with
// receiver. Never throws; a port that cannot be found or opened is returned closed.
std::unique_ptr<InputPort> openInputPort(const std::string &name, InputReceiver receiver);

// The MIDI inputs that the ALSA sequencer and a running JACK server list (the ports that
// others write to), each as "alsa:NAME" or "jack:NAME".
std::vector<std::string> listMidiInputPorts();

} // namespace accords
