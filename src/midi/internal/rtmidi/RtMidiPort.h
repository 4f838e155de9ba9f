// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/internal/PortKeeper.h"
#include "midi/internal/rtmidi/RtMidiTarget.h"
#include "midi/OutputPort.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RtMidiOut;

namespace accords {

// An external MIDI port through RtMidi: an ALSA sequencer port or a JACK MIDI port, found
// by name when the port is made. No RtMidi exception leaves this class: failures become
// result codes, and a port that cannot be found or reached has no outputs. Once open, a port
// that goes away (its JACK server stops, its ALSA client leaves) is said lost once on
// standard error; meanwhile messages go nowhere, and the port is taken back as soon as it is
// there again (PortKeeper). Closing and destroying it wait a bounded time for the keeper and
// for libjack, whatever the JACK server did.
class RtMidiPort final : public OutputPort {
public:
    using Api = rtmidi::Api;
    using Target = rtmidi::Target;
    // See rtmidi::parseTarget and rtmidi::matchPort.
    static Target parseTarget(const std::string &text) { return rtmidi::parseTarget(text); }
    static std::optional<std::size_t> matchPort(const std::vector<std::string> &names, const std::string &wanted)
    {
        return rtmidi::matchPort(names, wanted);
    }

    // The bytes of a packed short message (status in the low byte, data bytes cut to
    // 7 bits, the top byte ignored): three for the channel messages with two data bytes,
    // two for program change and channel pressure. Empty for anything that is not a
    // channel message.
    static std::vector<unsigned char> unpackShortMessage(std::uint32_t message);

    // Every output port that the ALSA sequencer and a running JACK server list, each as
    // "alsa:NAME" or "jack:NAME", the form that the constructor takes.
    static std::vector<std::string> listPorts();

    // Looks for the port; it is opened by openDefault.
    explicit RtMidiPort(const std::string &portName);
    ~RtMidiPort() override;
    RtMidiPort(const RtMidiPort &) = delete;
    RtMidiPort &operator=(const RtMidiPort &) = delete;

    // 1 when the named port was found, otherwise 0 (also when the API has no ports at all
    // or cannot be reached).
    unsigned outputCount() override;
    std::int32_t openDefault() override;
    // Sends the message's bytes at once.
    std::int32_t sendShort(std::uint32_t message) override;
    // Stops the keeper and closes the client, waiting a bounded time for each (CloseBound):
    // closing never hangs on a JACK server that stopped or came back.
    std::int32_t close() override;
    static constexpr std::chrono::milliseconds CloseBound{2000};

    // The full name of the port that was found, empty when none was.
    const std::string &portName() const { return m_portName; }
    std::string silenceReason() const override { return m_silenceReason; }

private:
    // The client and what the keeper's steps use, shared with the keeper's thread: a step
    // left blocking in libjack when the port closes keeps it alive until it returns.
    struct Core;

    std::shared_ptr<Core> m_core;
    std::optional<std::size_t> m_portIndex;
    std::string m_portName;
    std::string m_silenceReason;
    std::unique_ptr<PortKeeper> m_keeper;
};

} // namespace accords
