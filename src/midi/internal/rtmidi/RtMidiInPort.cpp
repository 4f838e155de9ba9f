// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/internal/rtmidi/RtMidiInPort.h"

#include "midi/internal/BoundedRun.h"
#include "midi/internal/rtmidi/JackWatch.h"
#include "midi/internal/rtmidi/RtMidiClient.h"
#include "midi/ShortMessage.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cstdio>

namespace accords {

using namespace rtmidi;

namespace {

constexpr const char *InputName = "entrée";

} // namespace

namespace {

// Bytes of a system message with this status, the status included; 0 for system exclusive
// (any length up to its end byte) and for the undefined statuses.
std::size_t systemMessageSize(unsigned char status)
{
    switch (status) {
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    case 0xF2: // song position
        return 3;
    case 0xF6: // tune request
    case 0xF8: // clock
    case 0xFA: // start
    case 0xFB: // continue
    case 0xFC: // stop
    case 0xFE: // active sensing
    case 0xFF: // reset
        return 1;
    default:
        return 0;
    }
}

bool dataBytesOnly(const std::vector<unsigned char> &bytes, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}

} // namespace

RtMidiInPort::ReadBytes RtMidiInPort::readBytes(const std::vector<unsigned char> &bytes)
{
    if (bytes.empty() || bytes[0] < 0x80)
        return {};
    const unsigned char status = bytes[0];
    if (const std::size_t size = ShortMessage::channelMessageSize(status); size != 0) {
        if (bytes.size() != size || !dataBytesOnly(bytes, 1, size))
            return {};
        std::uint32_t message = status;
        for (std::size_t i = 1; i < size; ++i)
            message |= std::uint32_t{bytes[i]} << (8 * i);
        return {BytesKind::ChannelMessage, message};
    }
    if (status == 0xF0) {
        const bool ended = bytes.size() >= 2 && bytes.back() == 0xF7;
        return {ended && dataBytesOnly(bytes, 1, bytes.size() - 1) ? BytesKind::SystemMessage : BytesKind::Malformed};
    }
    const std::size_t size = systemMessageSize(status);
    if (size == 0 || bytes.size() != size || !dataBytesOnly(bytes, 1, size))
        return {};
    return {BytesKind::SystemMessage};
}

std::vector<std::string> RtMidiInPort::listPorts()
{
    return listClientPorts<RtMidiIn>();
}

struct RtMidiInPort::Core {
    // Guards receiver: cleared when the port is destroyed, while RtMidi's thread may be calling it.
    std::mutex receiverMutex;
    InputReceiver receiver;
    Api api = Api::AlsaSequencer;
    // Set by RtMidi's error callback; cleared before each call into RtMidi.
    bool failed = false;
    ClientPointer<RtMidiIn> in;
    std::string portName; // with its API's prefix
    std::string apiPortName; // as the API lists it
    std::atomic<bool> open{false};
    std::atomic<unsigned long> malformed{0};
    // While open: the JACK server watched; a client of our own that lists the ports.
    std::unique_ptr<JackWatch> watch;
    bool listerFailed = false;
    ClientPointer<RtMidiIn> lister;

    ~Core() { closeClients(); }

    static void received(double, std::vector<unsigned char> *bytes, void *self);
    // A client of the API with the named port open on it, or null.
    ClientPointer<RtMidiIn> openClient(const std::string &wanted, bool &openFailed);
    // Closing the port stops RtMidi's thread, so the receiver is not called afterwards.
    void closeClients();
    // The PortKeeper's steps, on its thread.
    bool present();
    void drop();
    bool reopen();
};

ClientPointer<RtMidiIn> RtMidiInPort::Core::openClient(const std::string &wanted, bool &openFailed)
{
    ClientPointer<RtMidiIn> client = makeClient<RtMidiIn>(api, openFailed);
    if (!client)
        return nullptr;
    // RtMidi must never open a port when it lists none: its JACK back end then crashes.
    const std::vector<std::string> names = portNames(*client, openFailed);
    const std::optional<std::size_t> index = matchPort(names, wanted);
    if (!index)
        return nullptr;
    try {
        openFailed = false;
        client->ignoreTypes(true, true, true);
        client->setCallback(&Core::received, this);
        const std::lock_guard jackLock(jackClientsLock());
        client->openPort(static_cast<unsigned>(*index), InputName);
    } catch (...) {
        return nullptr;
    }
    if (openFailed || !client->isPortOpen())
        return nullptr;
    apiPortName = names[*index];
    return client;
}

void RtMidiInPort::Core::closeClients()
{
    try {
        if (in) {
            const std::lock_guard jackLock(jackClientsLock());
            in->closePort();
            in->cancelCallback();
        }
        in.reset();
        lister.reset();
    } catch (...) {
    }
    watch.reset();
}

RtMidiInPort::RtMidiInPort(const std::string &portName, InputReceiver receiver) : m_core(std::make_shared<Core>())
{
    Core &core = *m_core;
    core.receiver = std::move(receiver);
    const Target target = parseTarget(portName);
    core.api = target.api;
    core.in = core.openClient(target.name, core.failed);
    if (!core.in)
        return;
    core.portName = prefix(target.api) + core.apiPortName;
    core.open = true;
    if (core.api == Api::Jack)
        core.watch = std::make_unique<JackWatch>();
    core.lister = makeClient<RtMidiIn>(core.api, core.listerFailed);
    PortKeeper::Steps steps;
    steps.present = [shared = m_core] { return shared->present(); };
    steps.drop = [shared = m_core] { shared->drop(); };
    steps.reopen = [shared = m_core] { return shared->reopen(); };
    m_keeper = std::make_unique<PortKeeper>(
        std::move(steps),
        "le clavier MIDI « " + core.portName + " » est perdu ; l'entraînement continue sans lui jusqu'à son retour",
        "le clavier MIDI « " + core.portName + " » est repris", PortKeeper::DefaultInterval, CloseBound);
}

bool RtMidiInPort::isOpen() const { return m_core->open.load(); }
std::string RtMidiInPort::portName() const { return m_core->portName; }
unsigned long RtMidiInPort::malformedMessages() const { return m_core->malformed.load(); }

bool RtMidiInPort::Core::present()
{
    if (watch && watch->serverGone())
        return false;
    if (!lister)
        return true;
    const std::vector<std::string> names = portNames(*lister, listerFailed);
    return listerFailed || std::find(names.begin(), names.end(), apiPortName) != names.end();
}

void RtMidiInPort::Core::drop()
{
    open = false;
    closeClients();
}

bool RtMidiInPort::Core::reopen()
{
    const std::string wanted = apiPortName;
    bool openFailed = false;
    ClientPointer<RtMidiIn> client = openClient(wanted, openFailed);
    if (!client)
        return false;
    client->setErrorCallback(recordError, &failed);
    in = std::move(client);
    if (api == Api::Jack)
        watch = std::make_unique<JackWatch>();
    lister = makeClient<RtMidiIn>(api, listerFailed);
    open = true;
    return true;
}

RtMidiInPort::~RtMidiInPort()
{
    {
        // From here on no message reaches the receiver, whatever the threads below still do.
        const std::lock_guard lock(m_core->receiverMutex);
        m_core->receiver = nullptr;
    }
    if (m_keeper)
        m_keeper->stop();
    if (const unsigned long malformed = m_core->malformed.load(); malformed > 0)
        std::fprintf(stderr, "accords : %lu message%s MIDI mal formé%s ignoré%s sur l'entrée %s\n", malformed,
                     malformed > 1 ? "s" : "", malformed > 1 ? "s" : "", malformed > 1 ? "s" : "",
                     m_core->portName.c_str());
    // The clients close on a thread of their own, waited for a bounded time: if the keeper's
    // thread still holds the core, the core closes when that thread lets it go.
    runWithin(CloseBound, [core = std::move(m_core)]() mutable { core.reset(); });
}

void RtMidiInPort::Core::received(double, std::vector<unsigned char> *bytes, void *self)
{
    if (!bytes)
        return;
    auto &core = *static_cast<Core *>(self);
    const ReadBytes read = readBytes(*bytes);
    if (read.kind == BytesKind::ChannelMessage) {
        const std::lock_guard lock(core.receiverMutex);
        if (core.receiver)
            core.receiver(read.message);
    } else if (read.kind == BytesKind::Malformed) {
        ++core.malformed;
    }
}

} // namespace accords
