// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI input through RtMidi: an ALSA sequencer or JACK MIDI port that a keyboard plays into.
#pragma once

#include "midi/InputPort.h"
#include "midi/internal/RtMidiTarget.h"

#include <atomic>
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
    // What the bytes of one message RtMidi received are: a channel message, packed; a
    // well-formed system message, which the trainer has no use for; or malformed bytes (a
    // data byte of 0x80 or above, too few or too many bytes, no status first, an undefined
    // status), which are dropped and counted, never read as a note.
    enum class BytesKind { ChannelMessage, SystemMessage, Malformed };
    struct ReadBytes {
        BytesKind kind = BytesKind::Malformed;
        std::uint32_t message = 0; // with ChannelMessage only
    };
    static ReadBytes readBytes(const std::vector<unsigned char> &bytes);

    // Every input port the ALSA sequencer and a running JACK server list, each as
    // "alsa:NAME" or "jack:NAME".
    static std::vector<std::string> listPorts();

    RtMidiInPort(const std::string &portName, InputReceiver receiver);
    ~RtMidiInPort() override;
    RtMidiInPort(const RtMidiInPort &) = delete;
    RtMidiInPort &operator=(const RtMidiInPort &) = delete;

    bool isOpen() const override { return m_open; }
    std::string portName() const override { return m_portName; }
    // Messages dropped as malformed since the port opened.
    unsigned long malformedMessages() const { return m_malformed.load(); }

private:
    static void received(double, std::vector<unsigned char> *bytes, void *self);

    InputReceiver m_receiver;
    // Set by RtMidi's error callback; cleared before each call into RtMidi.
    bool m_failed = false;
    std::unique_ptr<RtMidiIn> m_in;
    std::string m_portName;
    bool m_open = false;
    std::atomic<unsigned long> m_malformed{0};
};

} // namespace accords
