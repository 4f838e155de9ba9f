// SPDX-License-Identifier: GPL-3.0-or-later
// A MIDI input through RtMidi: an ALSA sequencer or JACK MIDI port that a keyboard plays into.
#pragma once

#include "midi/InputPort.h"
#include "midi/internal/JackWatch.h"
#include "midi/internal/PortKeeper.h"
#include "midi/internal/RtMidiTarget.h"

#include <atomic>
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
// again (PortKeeper), with the same receiver.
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

    bool isOpen() const override { return m_open.load(); }
    std::string portName() const override { return m_portName; }
    // Messages dropped as malformed since the port opened.
    unsigned long malformedMessages() const { return m_malformed.load(); }

private:
    static void received(double, std::vector<unsigned char> *bytes, void *self);
    // A client of the API with the named port open on it, or null.
    std::unique_ptr<RtMidiIn> openClient(const std::string &wanted, bool &failed);
    // The PortKeeper's steps, on its thread.
    PortKeeper::Steps keeperSteps();
    bool present();
    void drop();
    bool reopen();

    InputReceiver m_receiver;
    rtmidi::Api m_api = rtmidi::Api::AlsaSequencer;
    // Set by RtMidi's error callback; cleared before each call into RtMidi.
    bool m_failed = false;
    std::unique_ptr<RtMidiIn> m_in;
    std::string m_portName; // with its API's prefix
    std::string m_apiPortName; // as the API lists it
    std::atomic<bool> m_open{false};
    std::atomic<unsigned long> m_malformed{0};
    // While open: the JACK server watched; a client of our own that lists the ports.
    std::unique_ptr<rtmidi::JackWatch> m_watch;
    bool m_listerFailed = false;
    std::unique_ptr<RtMidiIn> m_lister;
    std::unique_ptr<PortKeeper> m_keeper; // last: stopped first
};

} // namespace accords
