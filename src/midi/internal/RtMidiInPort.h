// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI input through RtMidi: an ALSA sequencer or JACK MIDI port that a keyboard plays into.
#pragma once

#include "midi/InputPort.h"
#include "midi/internal/RtMidiTarget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RtMidiIn;

namespace accords {

// Found by name and opened when made; the receiver is called on RtMidi's own thread. No
// RtMidi exception leaves this class, and no port is opened when the API lists none.
class RtMidiInPort final : public InputPort {
public:
    // The packed short message of the bytes RtMidi received: channel messages of two or
    // three bytes; 0 (no message) for anything else (system messages, a short read).
    static std::uint32_t packShortMessage(const std::vector<unsigned char> &bytes);

    // Every input port the ALSA sequencer and a running JACK server list, each as
    // "alsa:NAME" or "jack:NAME".
    static std::vector<std::string> listPorts();

    RtMidiInPort(const std::string &portName, InputReceiver receiver);
    ~RtMidiInPort() override;
    RtMidiInPort(const RtMidiInPort &) = delete;
    RtMidiInPort &operator=(const RtMidiInPort &) = delete;

    bool isOpen() const override { return m_open; }
    std::string portName() const override { return m_portName; }

private:
    static void received(double, std::vector<unsigned char> *bytes, void *self);

    InputReceiver m_receiver;
    // Set by RtMidi's error callback; cleared before each call into RtMidi.
    bool m_failed = false;
    std::unique_ptr<RtMidiIn> m_in;
    std::string m_portName;
    bool m_open = false;
};

} // namespace accords
