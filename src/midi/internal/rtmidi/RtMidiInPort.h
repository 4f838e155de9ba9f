// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI input through RtMidi: an ALSA sequencer or JACK MIDI port that a keyboard plays into.
#pragma once

#include "midi/InputPort.h"
#include "midi/internal/PortKeeper.h"
#include "midi/internal/rtmidi/RtMidiTarget.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RtMidiIn;

namespace accords {

// Found by name and opened when made; the receiver is called on RtMidi's own thread. No
// RtMidi exception leaves this class, and no port is opened when the API lists none. A port
// that goes away once open (the keyboard unplugged, its JACK server stopped) is said lost
// once on standard error, isOpen() turns false, and it is taken back as soon as it is there
// again (PortKeeper), with the same receiver. Destroying it waits a bounded time for the
// keeper and for libjack (CloseBound), whatever the JACK server did.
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

    bool isOpen() const override;
    std::string portName() const override;
    // Messages dropped as malformed since the port opened.
    unsigned long malformedMessages() const;

    // How long closing waits for the keeper and then for the client (a JACK client closing
    // against a server that stopped or came back may never return).
    static constexpr std::chrono::milliseconds CloseBound{2000};

private:
    // The client, the receiver and what the keeper's steps use, shared with the keeper's
    // thread and with RtMidi's: a step left blocking in libjack when the port closes keeps it
    // alive until it returns, and no message reaches the receiver once the port is destroyed.
    struct Core;

    std::shared_ptr<Core> m_core;
    std::unique_ptr<PortKeeper> m_keeper;
};

} // namespace accords
